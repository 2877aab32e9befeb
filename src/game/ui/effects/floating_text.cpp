/*
 * Shows short messages that rise and destroy themselves, either at once or in a series. The
 * service makes a text from its template and fills it through SetData; OnStart then reads that
 * data to time the text's end and to start the flight of its currency. Requests on the signal bus
 * are shown at once, while DoFloatingFeedback queues its texts for a single routine that shows
 * them in turn.
 */
#include "game/ui/effects/floating_text.h"

#include "cranwork/economy/currency_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/motion/animator.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/layout.h"
#include "game/services/asset_service.h"
#include "game/services/formats.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/ui/widgets/link_buttons.h"

namespace qf::game {

void FloatingText::Describe(Fields& f) {
  f("m_descriptionText", m_descriptionText);
  f("m_iconContainer", m_iconContainer);
  f("m_icon", m_icon);
  f("m_amountText", m_amountText);
  f("m_animator", m_animator);
}

void FloatingText::SetData(FloatingData data) {
  m_data = std::move(data);
  m_descriptionText->node().SetActive(!m_data.text.empty());
  m_descriptionText->SetText(m_data.text);
  m_animator->SetSpeed(m_data.speed);
  if (m_data.screenPosition) PlaceMessageAt(*m_data.screenPosition);

  const auto currency = m_data.currencyId.empty() ? nullptr : m_currencyManager->GetCurrency(m_data.currencyId);
  m_iconContainer->SetActive(currency != nullptr);
  if (!currency) return;
  m_amountText->node().SetActive(m_data.amount > 0);
  m_amountText->SetText(ToDisplayableStringCeil(m_data.amount));
  m_icon->SetSprite(m_assetService->GetCurrencyIcon(currency->currencyData()));
}

void FloatingText::PlaceMessageAt(Vec2 screenPosition) {
  Node& message = m_descriptionText->node();
  // The text has just changed, so the layout is brought up to date before the message is moved and
  // measured.
  RebuildLayout(node());
  message.SetWorldPosition(screenPosition);
  // At its full size, with what is drawn behind it, wholly on the screen; it grows to that size as it rises.
  const Vec2 scale = message.scale();
  message.SetScale(Vec2{1, 1});
  Rect shown = message.worldRect();
  for (const Node* child : message.children()) shown = shown.Union(child->worldRect());
  message.SetScale(scale);
  const Rect screen = node().worldRect();
  // The shift that brings a span inside the limits, zero if it fits. On a screen from 0 to 1080, a
  // span from -30 to 170 gives 30 and one from 1000 to 1120 gives -40. If both edges stick out,
  // the low one decides.
  const auto into = [](float low, float high, float min, float max) {
    if (low < min) return min - low;
    return high > max ? max - high : 0.0f;
  };
  const Vec2 nudge{into(shown.min.x, shown.max.x, screen.min.x, screen.max.x),
                   into(shown.min.y, shown.max.y, screen.min.y, screen.max.y)};
  if (nudge.x != 0 || nudge.y != 0) message.SetWorldPosition(screenPosition + nudge);
}

float FloatingText::AnimationClipLength() const { return m_animator->stateLength(); }

void FloatingText::OnStart() {
  // A clip of 3 seconds at speed 2 is over after 1.5, and the text goes with it.
  StartRoutine(After(Seconds(AnimationClipLength() / m_data.speed), [this] { node().Destroy(); }));
  if (!m_data.isToExplode) return;
  // By then the layout has put the icon in its place.
  StartRoutine(After(NextFrame(), [this] {
    m_explosionService->DoCurrencyExplosion(m_data.currencyId, m_icon->node(), m_data.amount);
  }));
}

void FloatingTextService::InstallBindings(Container& container) { container.BindInstance(*this); }

void FloatingTextService::OnCreated() {
  lifetime() += app().signalBus().Subscribe<FloatingTextRequest>(
      [this](const FloatingTextRequest& request) { Create({request.text}); });
}

FloatingText& FloatingTextService::Create(FloatingData data) {
  auto& text = m_floatingTextTemplate->Instantiate<FloatingText>(node());
  text.SetData(std::move(data));
  return text;
}

void FloatingTextService::DoFloatingFeedback(FloatingData data, float delayToBegin) {
  m_waiting.push_back(std::move(data));
  // A running series reaches the new entry in its own loop; a second routine would show texts over
  // each other.
  if (m_series.isDone()) m_series = StartRoutine(PlaySeries(delayToBegin));
}

Routine FloatingTextService::PlaySeries(float delayToBegin) {
  co_await Seconds(delayToBegin);
  while (!m_waiting.empty()) {
    FloatingData next = std::move(m_waiting.front());
    m_waiting.pop_front();
    // A quick text does not hurry the series.
    const float clipLength = Create(std::move(next)).AnimationClipLength();
    // Only the length is kept across the waits, since the text destroys itself meanwhile.
    co_await NextFrame();
    co_await Seconds(clipLength);
  }
}

}  // namespace qf::game
