/*
 * Keeps a list of targets in the town and, late in every frame, chooses at most one above the view
 * and one below it for the two edge arrows. Targets put themselves on the list and take themselves
 * off it as they are enabled and disabled, and each answers through CanNotificate whether it
 * counts at the moment. The frame's choice is kept in m_upEntity and m_downEntity, which the tap
 * handlers read later, so a tap flies the camera to the target chosen last.
 */
#include "game/tutorials/notification_arrows.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "cranwork/economy/generator.h"
#include "engine/render/camera.h"
#include "engine/render/screen_space.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/services/audio_manager.h"
#include "game/world/camera/pardel_camera.h"
#include "game/world/generator_panel.h"

namespace qf::game {

void NotifierEntityData::Describe(Fields& f) {
  f("m_priority", m_priority);
  f("m_autoRegister", m_autoRegister);
}

// Without a manager to inject there is no list to join, and the call does nothing.
void NotifierEntityData::Register() {
  if (m_notificationArrowManager) m_notificationArrowManager->AddNotificaterEntity(*this);
}

void NotifierEntityData::Unregister() {
  if (m_notificationArrowManager) m_notificationArrowManager->RemoveNotificaterEntity(*this);
}

void NotifierEntityData::OnEnabled() {
  m_button = node().Get<Button>();
  // Remembered apart from the handle: should the button go away later, CanNotificate answers no
  // instead of falling back to the node's own test.
  m_isButton = m_button != nullptr;
  if (m_autoRegister) Register();
}

void NotifierEntityData::OnDisabled() {
  if (m_autoRegister) Unregister();
}

bool NotifierEntityData::CanNotificate() const {
  if (m_isButton) return m_button && m_button->node().isActive() && m_button->enabled() && m_button->interactable();
  return node().isActive();
}

void GeneratorStateButtonNotificationArrowListener::OnCreated() {
  m_generatorPanel = node().FindInParents<IGeneratorPanel>();
  if (!m_generatorPanel) {
    // The panel stays null after this, so generator() gives null and the target never counts.
    LogError("[{0}.{1}]: A Generator Button object doesn't have a generator panel as parent",
             "GeneratorStateButtonNotificationArrowListener", "OnCreated");
  }
}

const cranwork::GeneratorEntity* GeneratorStateButtonNotificationArrowListener::generator() const {
  return m_generatorPanel ? m_generatorPanel->GeneratorEntity().get() : nullptr;
}

bool GeneratorStateButtonNotificationArrowListener::CanNotificate() const {
  const cranwork::GeneratorEntity* entity = generator();
  return NotifierEntityData::CanNotificate() && entity && entity->generatorState() != nullptr;
}

bool AutomateButtonNotificationArrowListener::CanNotificate() const {
  // The base test comes first and fails on a null generator, which is why generator() can be
  // dereferenced here unchecked.
  return GeneratorStateButtonNotificationArrowListener::CanNotificate() && generator()->CanAutomate();
}

bool BuyGeneratorButtonNotificationArrowListener::CanNotificate() const {
  return GeneratorStateButtonNotificationArrowListener::CanNotificate() && generator()->CanBuy();
}

void NotificationArrowManager::Describe(Fields& f) {
  f("m_notificationArrowUp", m_notificationArrowUp);
  f("m_notificationArrowDown", m_notificationArrowDown);
  f("m_minVisibilityThreshold", m_minVisibilityThreshold);
  f("m_maxVisibilityThreshold", m_maxVisibilityThreshold);
  f("m_notificationEventSound", m_notificationEventSound);
  f("m_punchStrength", m_punchStrength);
  f("m_punchDuration", m_punchDuration);
  f("m_punchVibrato", m_punchVibrato);
}

void NotificationArrowManager::AddNotificaterEntity(NotifierEntityData& target) {
  // The search keeps one entry per target, so a target that is registered both on its own and by
  // hand still goes with one removal.
  if (std::ranges::find(m_allEntities, &target) == m_allEntities.end()) m_allEntities.emplace_back(&target);
}

void NotificationArrowManager::RemoveNotificaterEntity(NotifierEntityData& target) {
  std::erase(m_allEntities, Handle<NotifierEntityData>(&target));
}

void NotificationArrowManager::OnCreated() {
  // Room for a usual town only; the lists grow beyond it when more targets register.
  m_allEntities.reserve(12);
  m_upEntities.reserve(4);
  m_downEntities.reserve(4);
}

namespace {

/// The arrows stand in the layout of the goal area and the dock, which places them: their picture, drawn last, swings.
Node& Swinging(Button& arrow) {
  Node& node = arrow.node();
  return node.children().empty() ? node : *node.children().back();
}

}  // namespace

void NotificationArrowManager::OnStart() {
  if (m_notificationArrowUp) {
    // The handler reads m_upEntity at the time of the tap, not of the subscription, so it follows
    // each frame's choice. The arrow then starts hidden until OnLateFrame finds a target.
    lifetime() += m_notificationArrowUp->onClick().Subscribe([this] { OnArrowTapped(m_upEntity); });
    m_notificationArrowUp->node().SetActive(false);
  }
  if (m_notificationArrowDown) {
    lifetime() += m_notificationArrowDown->onClick().Subscribe([this] { OnArrowTapped(m_downEntity); });
    m_notificationArrowDown->node().SetActive(false);
  }
}

void NotificationArrowManager::StartPunches() {
  m_punchesStarted = true;
  m_punchAmount = PunchAmount();
  const float p = m_punchAmount;
  const Punch punch{m_punchDuration, m_punchVibrato, 1};
  if (m_notificationArrowUp) {
    m_upPunch = PunchPosition(Swinging(*m_notificationArrowUp), {0, p}, punch).SetLoops(-1);
  }
  if (m_notificationArrowDown) {
    m_downPunch = PunchPosition(Swinging(*m_notificationArrowDown), {0, -p}, punch).SetLoops(-1);
  }
}

// The lower arrow's height in the world that the main camera shows, and the strength beyond it.
float NotificationArrowManager::PunchAmount() const {
  // With no lower arrow there is no height to measure, and the strength alone is used, 50 by
  // default.
  if (!m_notificationArrowDown) return m_punchStrength;
  return m_pardelCamera->camera().ScreenToWorld(ScreenPoint(m_notificationArrowDown->node())).y + m_punchStrength;
}

void NotificationArrowManager::OnLateFrame() {
  // These two lists hold raw pointers and are valid for this pass only; they are refilled from the
  // handles each frame.
  m_upEntities.clear();
  m_downEntities.clear();
  // Must come before the loop, which dereferences every handle without a check.
  std::erase_if(m_allEntities, [](const Handle<NotifierEntityData>& target) { return !target; });
  for (const Handle<NotifierEntityData>& target : m_allEntities) {
    const float y = ViewportY(*target);
    // Both comparisons are strict: with the default thresholds 0 and 1, a target at exactly 0 or 1
    // is in view, one at 1.2 goes to the upper list and one at -0.1 to the lower.
    if ((y < m_minVisibilityThreshold || y > m_maxVisibilityThreshold) && target->CanNotificate()) {
      (y > m_maxVisibilityThreshold ? m_upEntities : m_downEntities).push_back(target.get());
    }
  }
  const auto priority = [](const NotifierEntityData& target) { return target.Priority(); };
  // Measured from viewport 0 for both lists. At equal priority 1.2 beats 1.5 above, and -0.1 beats
  // -0.4 below, so the target nearest its edge wins.
  const auto distance = [this](const NotifierEntityData& target) { return std::abs(ViewportY(target)); };
  m_upEntity = Pick(m_upEntities, priority, distance);
  m_downEntity = Pick(m_downEntities, priority, distance);
  // They swing from the first time that one shows, in a town laid out and in view by then.
  if (!m_punchesStarted && (m_upEntity || m_downEntity)) StartPunches();
  // An empty list makes Pick return null, which hides the arrow again.
  if (m_notificationArrowUp) m_notificationArrowUp->node().SetActive(m_upEntity != nullptr);
  if (m_notificationArrowDown) m_notificationArrowDown->node().SetActive(m_downEntity != nullptr);
}

void NotificationArrowManager::OnArrowTapped(const Handle<NotifierEntityData>& target) {
  if (!m_notificationEventSound.empty()) m_audioManager->PostEvent(m_notificationEventSound);
  // The target may have gone since it was chosen; the sound is still posted, but the camera stays.
  if (target) m_pardelCamera->MoveToObject(target->node(), 0, 1);
}

float NotificationArrowManager::ViewportY(const NotifierEntityData& target) const {
  return m_pardelCamera->camera().WorldToViewport(target.node().worldPosition()).y;
}

}  // namespace qf::game
