/*
 * Turns the names used in the game's data into sprites and templates, by filling a path pattern
 * and asking the asset manager for the result. The lookups all end in `GetAssetAtPath`, which puts
 * the dynamic folder in front, so the patterns stay relative to it. The getters differ in how they
 * meet a missing asset: some log it, some try a fallback, and some return null silently for the
 * caller to handle. The current content influences some results, through event variants and the
 * currencies in use.
 */
#include "game/services/asset_service.h"

#include "base/log.h"
#include "base/text.h"
#include "cranwork/progression/currency_goals.h"
#include "cranwork/progression/reward_kinds.h"
#include "cranwork/runtime/static_data_manager.h"
#include "game/model/active_content.h"
#include "game/model/collectors.h"
#include "game/model/currencies.h"
#include "game/model/orvik_gacha_reward_data.h"
#include "game/model/time_skip.h"
#include "game/services/assets/asset_manager.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/goal_icons.h"
#include "game/services/own_art.h"

namespace qf::game {

using namespace cranwork;

namespace {

constexpr std::string_view kGeneratorCharacter = "Sprites/GeneratorCharacters/{0}.png";
constexpr std::string_view kIcon = "Sprites/UI/Icons/{0}.png";
constexpr std::string_view kStoreFrame = "Sprites/UI/Cards/store_frame_{0}.png";
constexpr std::string_view kSpecialOffer = "Templates/Screens/SpecialOfferScreen/special_offer_{0}.template";
constexpr std::string_view kEnemy = "Enemy";
constexpr std::string_view kPlayer = "Player";

// `GetAssetAtPath` applies this prefix itself. Elsewhere it serves log messages only; a path that
// was already full would get the folder twice.
std::string FullPath(std::string_view path) { return Format("{0}/{1}", AssetService::DYNAMIC_PATH, path); }

// Hands on the address of the currency's own data, not a copy, because `GetStoreFrameCurrency`
// compares by address. A missing currency gives null.
const CurrencyData* DataOf(const std::shared_ptr<Currency>& currency) {
  return currency ? &currency->currencyData() : nullptr;
}

// Logs at each call, unlike `NoteMissingSprite`, and returns the sprite unchanged, so a null still
// reaches the caller.
SpriteRef OrError(SpriteRef sprite, const char* getter, const char* kind, std::string_view name) {
  if (!sprite) LogError("[AssetService.{0}]: The asset for the {1} '{2}' was not found", getter, kind, name);
  return sprite;
}

template <class Asset>
Asset OrWarning(Asset asset, std::string_view warning, const auto&... args) {
  if (!asset) LogWarning(warning, args...);
  return asset;
}

}  // namespace

template <class T>
std::shared_ptr<const T> AssetService::GetAssetAtPath(Name path) const {
  return m_assetManager->GetAsset<T>(FullPath(path));
}

// The template's body is in this source file, so other sources can link only against the kinds
// instantiated here. A new kind of asset needs its own line.
template SpriteRef AssetService::GetAssetAtPath<Sprite>(Name) const;
template TemplateRef AssetService::GetAssetAtPath<Template>(Name) const;

// For sprites that are expected to exist: a miss is logged once per path and null is returned. Use
// `FindSpriteAt` where a miss is normal or the caller reports it.
SpriteRef AssetService::SpriteAt(Name pattern, const auto&... names) const {
  std::string path = Format(pattern, names...);
  SpriteRef sprite = GetAssetAtPath<Sprite>(path);
  if (!sprite) NoteMissingSprite(path);
  return sprite;
}

void AssetService::NoteMissingSprite(const std::string& path) const {
  // `insert` reports true only the first time, so a screen that asks again and again logs one
  // error. The path is lowercased for this test, so spellings that differ only in case count as
  // one, while the message shows the path as requested.
  if (m_missingSprites.insert(ToLower(path)).second) LogError("[AssetService]: No sprite at '{0}'", FullPath(path));
}

SpriteRef AssetService::FindSpriteAt(Name pattern, const auto&... names) const {
  return GetAssetAtPath<Sprite>(Format(pattern, names...));
}

TemplateRef AssetService::TemplateAt(Name pattern, const auto&... names) const {
  return GetAssetAtPath<Template>(Format(pattern, names...));
}

// Neither attempt is logged, and the result is null if the fallback is missing too. With the title
// pattern, the name "gold" tries "title_gold.png" and then "title_default.png".
template <class T>
std::shared_ptr<const T> AssetService::FirstOf(Name pattern, Name name, Name fallback) const {
  if (auto asset = GetAssetAtPath<T>(Format(pattern, name))) return asset;
  return GetAssetAtPath<T>(Format(pattern, fallback));
}

SpriteRef AssetService::FindEventSpriteAt(Name pattern, Name name, bool toEvent) const {
  const auto eventId = m_activeContent->CurrentEventContentId();
  // The event's variant is optional. During an event with id "e5", the name "baker" is looked up
  // as "baker_e5" and then as "baker". Without an event, or with `toEvent` false, only the plain
  // name is tried.
  if (eventId && toEvent) {
    if (auto sprite = FindSpriteAt(pattern, Format("{0}_{1}", name, *eventId))) return sprite;
  }
  return FindSpriteAt(pattern, name);
}

SpriteRef AssetService::EventSpriteAt(Name pattern, Name name, bool toEvent) const {
  SpriteRef sprite = FindEventSpriteAt(pattern, name, toEvent);
  // The plain path is the one noted, as it is the last one tried; a missing event variant alone is
  // no error.
  if (!sprite) NoteMissingSprite(Format(pattern, name));
  return sprite;
}

// The three words are joined without separators: "CityBlock", "Single" and "Park" give
// "CityBlocks/CityBlock/CityBlockSinglePark.template". An unknown category falls back to
// "CityBlockSingleGeneric". If that is missing too, the result is null and nothing is logged here.
TemplateRef AssetService::CityBlock(Name primaryType, Name secondaryType, Name category) const {
  constexpr Name kBlock = "Templates/CityBlocks/{0}/{0}{1}{2}.template";
  if (auto block = TemplateAt(kBlock, primaryType, secondaryType, category)) return block;
  return TemplateAt(kBlock, primaryType, secondaryType, "Generic");
}

// An unknown fighter is replaced by the default one of its side in the same pose: the enemy "rex"
// with "idle" tries "rex_idle.png", then "velvina_idle.png". The warning comes on each call, but a
// missing default is logged once, by `SpriteAt`.
SpriteRef AssetService::Fighter(Name side, Name characterId, Name type) const {
  constexpr Name kFighter = "Sprites/UI/BossFight/{0}_{1}.png";
  if (auto sprite = FindSpriteAt(kFighter, characterId, type)) return sprite;
  LogWarning("[AssetService.GetBossFight{0}Sprite]: {0} sprite for '{1}' of type '{2}' not found", side, characterId,
             type);
  return SpriteAt(kFighter, side == kEnemy ? "velvina" : "tobin", type);
}

// Currencies and cards.

SpriteRef AssetService::GetCurrencySprite(const CurrencyData& currency) const {
  const std::string resource = GetResourceFromCurrencyData(currency);
  return OrError(FindSpriteAt("Sprites/Currencies/{0}.png", resource), "GetCurrencySprite", "currency", resource);
}

// Accepts null so that the result of a lookup can be passed straight in. A null currency gives a
// null sprite without a log entry.
SpriteRef AssetService::GetCurrencySprite(const CurrencyData* currency) const {
  return currency ? GetCurrencySprite(*currency) : nullptr;
}

SpriteRef AssetService::GetCurrencyIcon(const CurrencyData& currency) const {
  const auto* card = dynamic_cast<const OrvikUpgradeableCurrencyData*>(&currency);
  if (!card) return GetCurrencySprite(currency);
  // A card with the resource "tobin.pirate" tries "tobin.pirate_icon.png" first, then
  // "tobin.standard_icon.png", so a costume without an icon of its own shows the standard look. A
  // resource without a dot is its own first part.
  if (auto icon = FindSpriteAt("Sprites/Currencies/{0}_icon.png", card->_resource)) return icon;
  return SpriteAt("Sprites/Currencies/{0}.standard_icon.png", Split(card->_resource, '.').front());
}

SpriteRef AssetService::GetGenericCurrencyIcon() const { return SpriteAt(kGenericGoalIcon); }

SpriteRef AssetService::GetRewardIcon(Name resource) const {
  return OrError(FindSpriteAt("Sprites/Currencies/{0}.png", resource), "GetRewardIcon", "reward", resource);
}

SpriteRef AssetService::GetGachaIcon(Name resource) const {
  return OrError(FindSpriteAt("Sprites/Gachas/{0}.png", resource), "GetGachaIcon", "gacha", resource);
}

SpriteRef AssetService::GetGachaBgIcon(Name resource) const {
  return OrError(FindSpriteAt("Sprites/Gachas/{0}_bg.png", resource), "GetGachaBgIcon", "gacha", resource);
}

// A missing frame is not logged, so the caller has to expect null.
SpriteRef AssetService::GetFrameRarity(Name rarityId) const {
  return FindSpriteAt("Sprites/UI/Cards/card_frame_{0}.png", rarityId);
}

SpriteRef AssetService::GetDefaultCardFrame() const { return SpriteAt(kStoreFrame, "card_pack"); }

SpriteRef AssetService::GetFacebookFrameTheme() const { return SpriteAt(kStoreFrame, "idle_currency"); }

SpriteRef AssetService::GetCostumeIcon(Name state) const {
  return SpriteAt("Sprites/UI/Cards/costume_icon_{0}.png", state);
}

// Time skips are recognised by type and share the idle currency's frame. The others are matched by
// address, so `currency` must be the very object that the current content's currency refers to; an
// equal copy would fall through to the frame named by its id. That last lookup does not log a
// miss.
SpriteRef AssetService::GetStoreFrameCurrency(const CurrencyData& currency) const {
  if (dynamic_cast<const OrvikTimeSkipCurrencyData*>(&currency)) return SpriteAt(kStoreFrame, "idle_currency");
  for (const Name kind : {"idle_currency", "soft_currency", "hard_currency"}) {
    if (DataOf(m_currencyService->GetCurrentContentCurrency(kind)) == &currency) return SpriteAt(kStoreFrame, kind);
  }
  return FindSpriteAt(kStoreFrame, currency.id());
}

// The order of the tests matters: the payout kinds show a currency of the current content and must
// be caught before the id is used as a file name. Any other id that contains "speed" shares one
// picture, so "walk_speed" gives "generator_speed.png".
SpriteRef AssetService::GetModifierCategoryIcon(Name id) const {
  if (Contains(id, "collector_payout")) return GetCurrencySprite(DataOf(m_currencyService->SoftCurrency()));
  if (Contains(id, "generator_payout")) return GetCurrencySprite(DataOf(m_currencyService->IdleCurrency()));
  return SpriteAt("Sprites/Modifier/{0}.png", Contains(id, "speed") ? "generator_speed" : id);
}

// Close to `GetModifierCategoryIcon`, but not interchangeable: collector payouts have no case of
// their own, the files come from the general icon folder, and only ids with the whole of
// "generator_speed" share its icon. Here "walk_speed" looks for "walk_speed.png".
SpriteRef AssetService::GetCategoryModifierIcon(Name id) const {
  if (Contains(id, "generator_payout")) return GetCurrencySprite(DataOf(m_currencyService->IdleCurrency()));
  return SpriteAt(kIcon, Contains(id, "generator_speed") ? "generator_speed" : id);
}

SpriteRef AssetService::GetModifiableIcon(const Currency& card) const {
  const auto* upgradeable = dynamic_cast<const UpgradeableCurrency*>(&card);
  // The cast gives null for a currency that cannot be upgraded. Testing for an empty list as well
  // is what allows `front()` below.
  if (!upgradeable || upgradeable->modifierDatas().empty()) {
    LogWarning("Icon not found for '{0}", card.instanceId());
    return nullptr;
  }
  // Only the first modifier decides the icon, even if the card has several. One that affects
  // everything shows its category, any other the producer that it names.
  const ModifierData& first = upgradeable->modifierDatas().front();
  if (first._affectAll) return GetCategoryModifierIcon(first._modifierCategoryId);
  return GetAssetAtPath<Sprite>(GetProducerIconPath(first._modifiableId, *m_staticDataManager));
}

// Goals.

SpriteRef AssetService::GetGoalIcon(const Goal* goal) const {
  if (!goal) return GetGenericCurrencyIcon();
  const GoalData& data = goal->goalData();
  // This kind of goal shows the card to be upgraded and never consults the goal's own icon path.
  // If the catalogue does not know the card, the null is returned without the log entry that the
  // other goals get at the end.
  if (const auto* upgrades = dynamic_cast<const GetUpgradesForCurrencyTypeGoalData*>(&data)) {
    const auto card = m_staticDataManager->GetData<UpgradeableCurrencyData>(upgrades->currencyId());
    return card ? GetCurrencyIcon(*card) : nullptr;
  }
  SpriteRef icon = GetAssetAtPath<Sprite>(GetGoalIconPaths(data, *m_staticDataManager).goal);
  // The card's icon is only a substitute here: a goal that has its own icon keeps it. The error
  // below is logged only when both have failed.
  if (const auto* cards = dynamic_cast<const CollectUpgradeableCurrencyTypeGoalData*>(&data); cards && !icon) {
    if (const auto card = m_staticDataManager->GetData<CurrencyData>(cards->currencyId()))
      icon = GetCurrencyIcon(*card);
  }
  return OrError(icon, "GetGoalIcon", "goal", data.id());
}

// Unlike `GetGoalIcon`, this does not fall back to a card, so a goal without progression art gives
// null and an error.
SpriteRef AssetService::GetGoalProgressionIcon(const Goal* goal) const {
  if (!goal) return GetGenericCurrencyIcon();
  const std::string path = GetGoalIconPaths(goal->goalData(), *m_staticDataManager).progression;
  return OrError(GetAssetAtPath<Sprite>(path), "GetGoalProgressionIcon", "goal", goal->goalData().id());
}

// Generators and collectors.

TemplateRef AssetService::GetGeneratorTemplate(Name resource) const {
  return TemplateAt("Generators/{0}/Templates/{0}.template", resource);
}

SpriteRef AssetService::GetGeneratorMiniatureSprite(const CurrencyData& card) const {
  const std::string resource = GetResourceFromCurrencyData(card);
  return OrError(FindSpriteAt("sprites/generatorMiniatures/{0}_miniature.png", resource), "GetGeneratorMiniatureSprite",
                 "generator miniature", resource);
}

// For callers that can do without the picture, as a miss is not logged.
// `GetGeneratorCharacterSprite` makes the same search, but notes the missing path.
SpriteRef AssetService::FindGeneratorCharacterSprite(Name charactersKey, bool toEvent) const {
  return FindEventSpriteAt(kGeneratorCharacter, charactersKey, toEvent);
}

SpriteRef AssetService::GetGeneratorCharacterSprite(Name charactersKey, bool toEvent) const {
  return EventSpriteAt(kGeneratorCharacter, charactersKey, toEvent);
}

SpriteRef AssetService::GetLockedGeneratorImage(Name resource, bool toEvent) const {
  return EventSpriteAt("sprites/generatorMiniatures/{0}.png", resource, toEvent);
}

SpriteRef AssetService::FindLockedGeneratorImage(Name resource, bool toEvent) const {
  return FindEventSpriteAt("sprites/generatorMiniatures/{0}.png", resource, toEvent);
}

SpriteRef AssetService::GetVipCollectorUISprite(Name resource) const {
  return OrError(FindSpriteAt("Sprites/Currencies/{0}.png", resource), "GetVipCollectorUISprite", "collector",
                 resource);
}

SpriteRef AssetService::GetCollectorPayoutIcon(const CollectorEntity& collector) const {
  const auto* balance = dynamic_cast<const OrvikCollectorBalanceData*>(&collector.collectorBalanceData());
  // Each step may come up empty: another kind of balance, or a reward that the catalogue does not
  // know. `reward` is then null, the casts below yield null as well, and the function ends in the
  // logged error.
  const auto reward = balance ? m_staticDataManager->GetData<RewardData>(balance->_payoutRewardId) : nullptr;
  SpriteRef icon;
  // The first matching kind wins, so a reward that brings its own icon is drawn with it even if it
  // is also a trunk or a currency.
  if (const auto* drawn = dynamic_cast<const IRewardDataWithIcon*>(reward.get())) {
    icon = GetIcon(drawn->resource());
  } else if (const auto* trunk = dynamic_cast<const OrvikGachaRewardData*>(reward.get())) {
    icon = GetRewardIcon(trunk->_resource);
  } else if (const auto* plain = dynamic_cast<const CurrencyRewardData*>(reward.get())) {
    // An unknown currency is passed on as null, which the pointer overload accepts. The temporary
    // from `GetData` lives until the call is done, so the raw pointer stays valid for its
    // duration.
    icon = GetCurrencySprite(m_staticDataManager->GetData<CurrencyData>(plain->_currencyId).get());
  }
  return OrError(icon, "GetCollectorPayoutIcon", "Collector", collector.collectorBalanceData().id());
}

// The town.

TemplateRef AssetService::GetCityBlockSingle(Name category) const { return CityBlock("CityBlock", "Single", category); }

TemplateRef AssetService::GetCityBlockDual(Name category) const { return CityBlock("CityBlock", "Dual", category); }

// With no secondary type, the file name is the primary type followed directly by the category,
// such as "DivisorPark".
TemplateRef AssetService::GetCityBlockDivisor(Name category) const { return CityBlock("Divisor", "", category); }

TemplateRef AssetService::GetCityBlockEmpty(Name category) const { return CityBlock("Empty", "", category); }

TemplateRef AssetService::GetCityBlockFront(Name category) const { return CityBlock("Front", "", category); }

TemplateRef AssetService::GetBottomMap(Name name) const {
  return FirstOf<Template>("Templates/MapResources/BottomMaps/{0}.template", name, "bmap_default");
}

TemplateRef AssetService::GetTopMap(Name name) const {
  return FirstOf<Template>("Templates/MapResources/TopMaps/{0}.template", name, "tmap_default");
}

TemplateRef AssetService::GetVideoAdsCharacters(Name templateName) const {
  // The path is kept in a variable because the warning needs it again, there with the dynamic
  // folder in front.
  const std::string path = Format("Templates/MapResources/WorldBottomPointers/{0}.template", templateName);
  return OrWarning(GetAssetAtPath<Template>(path), "Video ADs template not found in: '{0}'", FullPath(path));
}

// The interface's sprites.

SpriteRef AssetService::GetIcon(Name resource) const {
  return OrError(FindSpriteAt(kIcon, resource), "GetIcon", "icon", resource);
}

SpriteRef AssetService::GetUiIcon(Name iconName) const { return SpriteAt("Sprites/UI/Icons/icon_{0}.png", iconName); }

SpriteRef AssetService::GetSaveStatusIcon(Name suffix) const {
  return SpriteAt("Sprites/UI/Icons/icon_save_{0}.png", suffix);
}

SpriteRef AssetService::GetHUDSprite(Name name) const { return SpriteAt("Sprites/UI/HUD/bottom_hud_{0}.png", name); }

SpriteRef AssetService::GetDropdownSprite(Name resource) const {
  return SpriteAt("Sprites/UI/Dropdown/{0}.png", resource);
}

// A trunk of a look without its own base, such as an event's, stands on the default one.
SpriteRef AssetService::GetBaseBackground(Name type) const {
  return FirstOf<Sprite>("Sprites/UI/Bases/base_{0}.png", type, "chance_default");
}

SpriteRef AssetService::GetStoreItemSprite(Name storePackName) const {
  return SpriteAt("Sprites/UI/Store/{0}.png", storePackName);
}

SpriteRef AssetService::GetInGameLoadingSprite(Name fileName) const {
  // The pattern has no extension, so `fileName` must include it, as in "wheel.png".
  // `GetInGameLoadingBackground` reads the same folder but adds ".png" itself.
  return SpriteAt("Sprites/UI/InGameLoading/{0}", fileName);
}

SpriteRef AssetService::GetGeneralSprite(Name spriteName) const {
  return SpriteAt("Sprites/General/{0}.png", spriteName);
}

SpriteRef AssetService::GetTutorialSprite(Name resource) const {
  return SpriteAt("Sprites/Tutorial/{0}.png", resource);
}

// A memento without a picture gives null and no log entry.
SpriteRef AssetService::GetMementoSprite(Name resource) const {
  return FindSpriteAt("Sprites/Mementos/{0}.png", resource);
}

SpriteRef AssetService::GetBonusVideoAdIcon() const {
  return SpriteAt("Sprites/UI/BonusVideoAd/bonus_video_ad_icon.png");
}

SpriteRef AssetService::GetScreenBackground(Name screenName, Name backgroundName) const {
  return SpriteAt("Sprites/UI/Screen{0}/{1}.png", screenName, backgroundName);
}

SpriteRef AssetService::GetInGameLoadingBackground(Name name) const {
  // The default stands in for an empty name only. A name that is given but has no file gives null
  // and a logged path.
  return SpriteAt("Sprites/UI/InGameLoading/{0}.png", name.empty() ? "loading_background" : name);
}

SpriteRef AssetService::GetTitleBackground(Name type) const {
  return FirstOf<Sprite>("Sprites/UI/Titles/title_{0}.png", type, "default");
}

SpriteRef AssetService::GetItemContainerBackground(Name type) const {
  return FirstOf<Sprite>("Sprites/UI/Backgrounds/background_{0}.png", type, "default");
}

SpriteRef AssetService::GetButtonSprite(Name resource) const {
  constexpr Name kButton = "Sprites/UI/Buttons/button_{0}.png";
  const SpriteRef sprite = OrError(FindSpriteAt(kButton, resource), "GetButtonSprite", "button", resource);
  // An unknown button is logged and drawn in blue, so the result is null only if the blue one is
  // missing too.
  return sprite ? sprite : SpriteAt(kButton, "blue");
}

SpriteRef AssetService::GetBoostAdIcon(bool active) const {
  SpriteRef icon = GetHUDSprite(active ? "ads" : "ads_blocked");
  // `GetHUDSprite` notes the missing path once; this message repeats on each call and adds which
  // state was wanted.
  if (!icon)
    LogError("[GetBoostAdIcon]: The asset for the boost ad '{0}' was not found", active ? "active" : "inactive");
  return icon;
}

SpriteRef AssetService::GetLoadingWheelSprite(Name id) const {
  SpriteRef wheel = FindSpriteAt("Sprites/UI/Loading/{0}.png", id);
  if (!wheel) LogError("AssetService.GetLoadingWheelSprite: The asset for the loading wheel '{0}' was not found", id);
  return wheel;
}

// The interface's templates.

TemplateRef AssetService::GetGachaView() const { return TemplateAt("Templates/Gacha/GachaView.template"); }

TemplateRef AssetService::GetCardView() const { return TemplateAt("Templates/Cards/CardView.template"); }

TemplateRef AssetService::GetCostumeView() const { return TemplateAt("Templates/Costumes/CostumeView.template"); }

TemplateRef AssetService::GetCoolKidsRewardRanking() const {
  return TemplateAt("Templates/Screens/CoolKidsScreen/CoolKidsRewardRanking.template");
}

TemplateRef AssetService::GetInfoContainer() const {
  return TemplateAt("Templates/Screens/UpgradeCharacterScreen/CharacterInfoContainerItem.template");
}

TemplateRef AssetService::GetCardView(CardViewType type) const {
  return TemplateAt("Templates/Cards/{0}CardView.template", NameOf(type));
}

TemplateRef AssetService::GetSmallCardView() const { return GetCardView(CardViewType::Small); }

TemplateRef AssetService::GetSpecialOffer(Name resource) const {
  // An offer without a template of its own uses "special_offer_default.template", and the switch
  // is not logged.
  return FirstOf<Template>(kSpecialOffer, resource, "default");
}

TemplateRef AssetService::GetSpecialOfferButton(Name resource) const {
  // Buttons share the pattern of the offers, so both kinds of name live in one folder. Only an
  // empty name becomes "red_button"; an unknown one is not replaced, but gives a warning and null.
  const std::string path = Format(kSpecialOffer, resource.empty() ? "red_button" : resource);
  return OrWarning(GetAssetAtPath<Template>(path), "Special offer button in path: '{0}', not found!", FullPath(path));
}

// Boss fights.

SpriteRef AssetService::GetBossFightEnemyIdleSprite(Name id) const { return Fighter(kEnemy, id, "idle"); }

SpriteRef AssetService::GetBossFightEnemyAttackSprite(Name id) const { return Fighter(kEnemy, id, "attack"); }

SpriteRef AssetService::GetBossFightEnemyProjectileSprite(Name id) const { return Fighter(kEnemy, id, "projectile"); }

SpriteRef AssetService::GetBossFightPlayerIdleSprite(Name id) const { return Fighter(kPlayer, id, "idle"); }

SpriteRef AssetService::GetBossFightPlayerJumpSprite(Name id) const { return Fighter(kPlayer, id, "jump"); }

SpriteRef AssetService::GetBossFightPlayerDuckSprite(Name id) const { return Fighter(kPlayer, id, "duck"); }

// Story scenes.

TemplateRef AssetService::GetPlotPointSkeldaActor(Name actorKey) const {
  return OrWarning(TemplateAt("PlotPoints/Actors/{0}/{0}.template", actorKey),
                   "Skelda object from plot point actor with key equals to '{0}' not found!", actorKey);
}

TemplateRef AssetService::GetPlotPointStaticActor(Name actorKey, Name costume, Name animation) const {
  // The key and the costume occur both as folders and in the file name: "tobin", "pirate" and
  // "neutral" give "Actors/tobin/pirate/tobin.pirate.neutral.template". `GetPlotPointActorSprite`
  // follows the same scheme for images.
  return OrWarning(TemplateAt("PlotPoints/Actors/{0}/{1}/{0}.{1}.{2}.template", actorKey, costume, animation),
                   "Static image from plot point actor with key equals to '{0}.{1}.{2}' not found!", actorKey, costume,
                   animation);
}

SpriteRef AssetService::GetPlotPointActorSprite(Name actorKey, Name costume, Name animation) const {
  return OrWarning(FindSpriteAt("PlotPoints/Actors/{0}/{1}/{0}.{1}.{2}.png", actorKey, costume, animation),
                   "Plot point actor sprite with key equals to '{0}.{1}.{2}' not found!", actorKey, costume, animation);
}

TemplateRef AssetService::GetBasePlotPointActor() const {
  return TemplateAt("PlotPoints/Actors/plot_point_actor_base.template");
}

TemplateRef AssetService::GetPlotPointBackground(Name backgroundKey) const {
  return OrWarning(TemplateAt("PlotPoints/Backgrounds/{0}/{0}.template", backgroundKey),
                   "Plot point background with key equals to '{0}' not found!", backgroundKey);
}

SpriteRef AssetService::GetCharacterPlotPointImage(const Currency& card) const {
  // The resource has to hold at least a key and a costume, as in "tobin.pirate"; further parts are
  // ignored. With fewer parts, or when the neutral pose is missing, the card's currency sprite is
  // used. The missing pose also leaves a warning, from `GetPlotPointActorSprite`.
  if (const auto look = Split(GetCharacterPlotPointResource(card), '.'); look.size() >= 2) {
    if (auto sprite = GetPlotPointActorSprite(look[0], look[1], "neutral")) return sprite;
  }
  return GetCurrencySprite(card.currencyData());
}

TemplateRef AssetService::GetCharacterPlotPointSkeldaTemplate(const Currency& card) const {
  const std::string look = GetCharacterPlotPointResource(card);
  // A card without a plot point resource gives null silently. Only the part before the first dot
  // counts, so "tobin.pirate" and "tobin.standard" use the same template.
  return look.empty() ? nullptr : GetPlotPointSkeldaActor(Split(look, '.').front());
}

}  // namespace qf::game
