#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/world/character_view.h"

namespace qf::cranwork {
class Content;
class Currency;
class CurrencyManager;
class GeneratorEntity;
class IEventManager;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class AudioManager;
class ContentResourcesManager;
class GeneratorAutomate;
class SettingsManager;

/// The people of a building: its generator's characters, and a crowd of friends that grows with its units.
/// A building whose generator is not in the stage stays empty.
class GeneratorActorWorld : public Component {
 public:
  static constexpr int FRIENDS_CREATION_RATIO_FALLBACK = 3;
  static constexpr int ANIMATION_DELAY_FALLBACK = 1;
  static constexpr std::string_view AVATAR_ANIMATION_DELAY_KEY = "generator_avatar_animation_delay";
  static constexpr std::string_view AVATAR_CREATION_RATION_KEY = "generator_avatar_creation_ratio";
  static constexpr std::string_view CHARACTER_SILHOUETE_ID = "character_silhouette";
  static constexpr std::string_view ARCADE_SILHOUETE_ID = "character_silhouette_arcade";
  static constexpr std::string_view SILHOUETE_GENERIC_FALLBACK_ID = "character_generic_world_01";
  static constexpr std::string_view MORE_PEOPLE_AUDIO_ID = "Play_more_people";

  void Describe(Fields& f) override;

  /// Both in the order of their coming.
  [[nodiscard]] std::span<const Handle<CharacterView>> ActorViews() const { return m_actorViews; }
  [[nodiscard]] std::span<const Handle<CharacterView>> FriendViews() const { return m_friendViews; }
  [[nodiscard]] GeneratorAutomate* automate() const { return m_generatorAutomate.get(); }

 protected:
  /// Loads the pictures of the friends.
  virtual void SetActorsSprites();
  /// Fills one of the free spots, of which there is at least one. False when nobody is left to come.
  virtual bool CreateFriend();

  /// The prefix followed by 01, 02 and so on, up to the first that is missing.
  [[nodiscard]] std::vector<SpriteRef> LoadFamily(std::string_view prefix) const;
  [[nodiscard]] int RandomIndex(std::size_t count) const;
  [[nodiscard]] std::span<const Handle<Node>> freeSpots() const { return m_friendsTransforms; }
  CharacterView& Seat(int spotIndex, const SpriteRef& sprite, float depth, bool flip);

 private:
  void OnCreated() override;
  void OnEnabled() override;

  void Listen();
  void CreateActors();
  [[nodiscard]] SpriteRef Silhouette() const;
  [[nodiscard]] SpriteRef PictureOf(const cranwork::Currency& card, std::string_view fallback) const;
  [[nodiscard]] CharacterView* ViewOf(std::string_view cardId) const;
  void PlaceAutomateButton();
  void CreateFriends();
  Routine AnimateFriends();
  Routine AnimateForever();

  /// A spot leaves the list when it is taken.
  std::vector<Handle<Node>> m_friendsTransforms;
  std::vector<Handle<Node>> m_actorTransforms;
  Handle<GeneratorAutomate> m_generatorAutomate;
  float m_yoffsetAutomateButton = 0;
  TemplateRef m_characterView;

  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<ContentResourcesManager> m_contentResourcesManager{this};
  Injected<SettingsManager> m_settingsReader{this};

  std::shared_ptr<cranwork::GeneratorEntity> m_generator;
  std::vector<Handle<CharacterView>> m_actorViews;
  /// The card that each of `m_actorViews` shows.
  std::vector<std::string> m_actorViewIds;
  std::vector<Handle<CharacterView>> m_friendViews;
  std::vector<SpriteRef> m_randomCharactersSprites;
  std::vector<SpriteRef> m_unusedFriends;
  int m_avatarAnimationDelay = ANIMATION_DELAY_FALLBACK;
  int m_avatarCreationRatio = FRIENDS_CREATION_RATIO_FALLBACK;
  RoutineHandle m_wave;
  Lifetime m_untilAutomated;
};

/// The crowd of an arcade: one player, and onlookers who fill the spots in order. Its template puts the spots below
/// a `Mask`, since the pictures end at the waist.
class GeneratorActorWorldArcade final : public GeneratorActorWorld {
 private:
  void SetActorsSprites() override;
  bool CreateFriend() override;

  std::vector<SpriteRef> m_playCharactersSprites;
  std::vector<SpriteRef> m_genericCharactersSprites;
};

}  // namespace qf::game
