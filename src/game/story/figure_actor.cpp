/*
 * Stands a character at a point of the background, as a skeleton or a still picture. Set moves the
 * node under its point and has LoadArt run only when the look has changed or there is no art yet.
 * LoadArt leads to Dress for a skeleton and to LoadStaticArt otherwise; both pass costumes and
 * expressions through the approval checks and fall back to the standard costume and the neutral
 * expression. Bubbles read the result through ActorReady, speechAnchor and height.
 */
#include "game/story/figure_actor.h"

#include <cmath>

#include "base/log.h"
#include "base/text.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/loader_service.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/motion/skeleton_visual.h"
#include "engine/motion/tween.h"
#include "engine/render/image.h"
#include "game/model/characters.h"
#include "game/services/asset_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/skelda.h"
#include "game/story/background.h"
#include "game/story/pp_controller.h"
#include "game/story/scene_files.h"

namespace qf::game {
namespace {

constexpr std::string_view kStandard = "standard";
constexpr std::string_view kNeutral = "neutral";

}  // namespace

void PlotPointActorRenderer::Describe(Fields& f) {
  f("m_speechBubbleContainer", m_speechBubbleContainer);
  f("m_baseActorImage", m_baseActorImage);
}

void OrvikPlotPointImageActor::Set(const std::shared_ptr<const cranwork::IPlotPointActorData>& data) {
  // The earlier data is kept for the comparison further down, which decides whether the art can
  // stay.
  const auto previous = std::exchange(m_data, {data, &dynamic_cast<const Data&>(*data)});
  node().SetActive(true);
  // Also without art, or its lines would never be shown.
  ActorReady = true;
  // Nobody's figure keeps no art, so that whoever takes it next gets their own.
  if (m_data->_name.empty()) {
    if (m_skeletonVisual) std::exchange(m_skeletonVisual, {})->node().Destroy();
    if (m_actorRenderer) std::exchange(m_actorRenderer, {})->node().Destroy();
  }

  const OrvikPlotPointBackground* background = m_controller->background();
  const bool isPlaced = !m_data->_name.empty() && m_data->isOnStage();
  Node* point = isPlaced && background ? background->GetPoint(m_data->_position) : nullptr;
  if (isPlaced && !point) LogError("Invalid position defined on the spreadsheets");
  if (point) {
    node().SetParent(*point);
    node().SetSiblingIndex(0);
  }
  // Reset after the change of parent, so that the figure stands exactly on its point.
  node().SetPosition({});
  const bool isShown = point && !m_data->isNarrator();
  // A narrator or an unplaced figure is scaled to 0 and stays active. speechAnchor and height read
  // this scale to answer none and 0.
  node().SetScale(isShown ? 1 : 0);
  if (!isShown) return;

  // A change of flip alone loads nothing. A figure left without art tries again even for the same
  // look.
  const bool looksTheSame = previous && (m_skeletonVisual || m_actorRenderer) && previous->_name == m_data->_name &&
                            previous->_costume == m_data->_costume && previous->_animation == m_data->_animation;
  if (!looksTheSame) LoadArt();
  if (m_skeletonVisual) m_skeletonVisual->SetFlipX(m_data->_flip);
  if (m_actorRenderer) {
    const float mirror = m_data->_flip ? -1.f : 1.f;
    m_actorRenderer->node().SetScale({mirror, 1});
    // The offset is mirrored along with the picture: (20, 5) becomes (-20, 5). It starts from the
    // stored offset each time, so repeated flips don't add up.
    m_actorRenderer->node().SetPosition({m_rendererOffset.x * mirror, m_rendererOffset.y});
  }
}

// The art and the data stay, so the same look can return without loading.
void OrvikPlotPointImageActor::Clear() {
  node().SetActive(false);
  app().tweens().KillAll(node().lifetime());
  ActorReady = false;
}

// A nameless figure can become anyone, and any figure can become nameless. Set must have run
// before, since the current data is read here.
bool OrvikPlotPointImageActor::ShouldReuse(const cranwork::IPlotPointActorData& data) const {
  const std::string& name = dynamic_cast<const Data&>(data)._name;
  return name.empty() || m_data->_name.empty() || m_data->_name == name;
}

float OrvikPlotPointImageActor::height() const {
  const Node* art = m_skeletonVisual ? &m_skeletonVisual->node() : m_actorRenderer ? &m_actorRenderer->node() : nullptr;
  return art ? art->size().y * std::abs(node().scale().y) : 0;
}

Node* OrvikPlotPointImageActor::speechAnchor() const {
  if (node().scale().x == 0) return nullptr;
  if (m_skeletonVisual) return m_skeletonVisual->node().Find("speech");
  return m_actorRenderer ? m_actorRenderer->m_speechBubbleContainer.get() : nullptr;
}

// A skeleton is looked for only while the figure has no art at all, so one that began with a still
// picture goes on with still pictures.
void OrvikPlotPointImageActor::LoadArt() {
  if (!m_skeletonVisual && !m_actorRenderer) {
    m_skeletonVisual =
        InstantiateSkeletonVisualFromTemplate(m_assetService->GetPlotPointSkeldaActor(m_data->_name), node());
  }
  m_skeletonVisual ? Dress() : LoadStaticArt();
}

void OrvikPlotPointImageActor::Dress() {
  SkeletonVisual& figure = *m_skeletonVisual;
  const auto wear = [&](std::string_view costume) { return IsCostumeApproved(costume) && figure.SetSkin(costume); };
  const auto show = [&](std::string_view expression) {
    return IsExpressionApproved(expression) && figure.SetAnimation(expression, /*loop=*/true);
  };

  const auto parts = Split(m_data->_costume, '.');
  std::string costume(parts.empty() ? kStandard : parts.front());
  // A plain "standard" means whatever the player has put on the character, while "standard.forced"
  // keeps the standard costume itself. "summer" is taken as it is.
  if (costume == kStandard && (parts.size() < 2 || parts[1] != "forced")) costume = WornCostume();

  // Hidden until both a costume and an animation have been accepted; if either fails with its
  // fallback, the figure stays hidden.
  figure.node().SetActive(false);
  // The standard costume is tried as a fallback only if it wasn't the one just refused.
  if (!wear(costume) && (costume == kStandard || !wear(kStandard))) {
    LogError("Standard skelda costume for the character {0} is not approved", m_data->_name);
  } else if (!show(m_data->_animation) && !show(kNeutral)) {
    LogError("Standard skelda animation for the character {0} is not approved", m_data->_name);
  } else {
    figure.node().SetActive(true);
  }
}

std::string OrvikPlotPointImageActor::WornCostume() const {
  const auto lookOf = [this](const std::string& cardId) {
    const auto card = cardId.empty() ? nullptr : m_currencyManager->GetCurrency(cardId);
    return card ? GetCharacterPlotPointResource(*card) : std::string();
  };
  for (const auto& character : m_loaderService->LoadAllEntitiesOfType<cranwork::Character, cranwork::CharacterData>()) {
    const auto* data = dynamic_cast<const OrvikCharacterData*>(&character->characterData());
    if (!data || data->_contentId != m_content->staticDataId()) continue;
    // The character is recognised by its default costume's resource. The dot keeps "fox" from
    // matching "foxglove.standard".
    if (!lookOf(data->defaultCostume()).starts_with(m_data->_name + ".")) continue;
    const std::string worn = lookOf(dynamic_cast<OrvikCharacterSavedData&>(character->characterSavedData()).costume());
    // "fox.summer" gives "summer". Without a dot, rfind's npos plus one wraps to 0 and the whole
    // text is returned.
    if (!worn.empty()) return worn.substr(worn.rfind('.') + 1);
  }
  return std::string(kStandard);
}

void OrvikPlotPointImageActor::LoadStaticArt() {
  // The old picture must go first, because TryLoadStaticArt reports success by whether a renderer
  // exists.
  if (m_actorRenderer) std::exchange(m_actorRenderer, {})->node().Destroy();
  const std::string& costume = m_data->_costume;
  const std::string& expression = m_data->_animation;
  if (TryLoadStaticArt(costume, expression)) return;
  // For "summer" and "angry" the order is summer angry, summer neutral, standard angry, then
  // standard neutral below. A standard costume skips straight to the last.
  if (costume != kStandard && (TryLoadStaticArt(costume, kNeutral) || TryLoadStaticArt(kStandard, expression))) return;
  if (TryLoadStaticArt(kStandard, kNeutral)) return;
  LogError("Couldn't find a static object related to the character {0}", m_data->_name);
}

bool OrvikPlotPointImageActor::TryLoadStaticArt(std::string_view costume, std::string_view expression) {
  if (!IsCostumeApproved(costume) || !IsExpressionApproved(expression)) return false;
  // A template made for this look wins over a bare sprite, which is put into the base template at
  // its native size.
  if (const auto art = m_assetService->GetPlotPointStaticActor(m_data->_name, costume, expression)) {
    m_actorRenderer = &art->Instantiate<PlotPointActorRenderer>(node());
  } else if (const auto sprite = m_assetService->GetPlotPointActorSprite(m_data->_name, costume, expression)) {
    m_actorRenderer = &m_assetService->GetBasePlotPointActor()->Instantiate<PlotPointActorRenderer>(node());
    m_actorRenderer->m_baseActorImage->SetSprite(sprite);
    m_actorRenderer->m_baseActorImage->SetNativeSize();
  }
  // Taken before Set mirrors the node, so it holds the template's own position.
  if (m_actorRenderer) m_rendererOffset = m_actorRenderer->node().position();
  return static_cast<bool>(m_actorRenderer);
}

// The controller must have a sequence by now, since approval is asked for its id.
bool OrvikPlotPointImageActor::IsCostumeApproved(std::string_view costume) const {
  return Accept(m_approvedActors->CheckCostume(m_data->_name, costume, m_controller->sequence()->id()));
}

bool OrvikPlotPointImageActor::IsExpressionApproved(std::string_view expression) const {
  return Accept(m_approvedActors->CheckExpression(m_data->_name, expression, m_controller->sequence()->id()));
}

// No refusal means approval. With the preference at 1 a refusal is let through without being
// logged.
bool OrvikPlotPointImageActor::Accept(const std::optional<std::string>& refusal) const {
  if (!refusal || app().preferences().GetInt("plot_points_live_simulation") == 1) return true;
  LogError("{0}", *refusal);
  return false;
}

}  // namespace qf::game
