/*
 * Shows a generator's unit count and a bar that fills towards its next target. NextUnitTarget
 * picks the target by the number already hit, and UnitTargetProgress measures the way from the
 * previous target to that one. Init stores the generator and must come first, since UpdateSlider
 * works from it. UpdateSlider then runs two tweens, one for the number and one for the bar.
 */
#include "game/world/panel/units_slider.h"

#include "base/format.h"
#include "cranwork/economy/generator.h"
#include "engine/application.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/slider.h"

namespace qf::game {
namespace {

constexpr float kTweenSeconds = 0.33f;

}  // namespace

std::optional<int> NextUnitTarget(const cranwork::GeneratorEntity& generator) {
  const auto& targets = generator.generatorUnitTargetSequence();
  const int reached = generator.generatorEntitySavedData().generatorUnitTargetHit();
  // The count of targets hit is also the index of the next one: with targets 10, 25 and 50, one
  // hit gives 25 and three hits give none.
  return reached < targets.size() ? std::optional(targets.GetGeneratorUnitTargetAmount(reached)) : std::nullopt;
}

float UnitTargetProgress(const cranwork::GeneratorEntity& generator, int moreUnits) {
  const auto next = NextUnitTarget(generator);
  if (!next) return 1;
  const auto& saved = generator.generatorEntitySavedData();
  // Before the first target, the bar counts from no units.
  const int hit = saved.generatorUnitTargetHit();
  const int last = hit > 0 ? generator.generatorUnitTargetSequence().GetGeneratorUnitTargetAmount(hit - 1) : 0;
  // With targets 10 and 25, one of them hit and 16 units, this is (16 - 10) / (25 - 10) = 0.4. The
  // result is not clamped, so a large moreUnits can bring it above 1.
  return static_cast<float>(saved.generatorUnit() + moreUnits - last) / static_cast<float>(*next - last);
}

void UIGeneratorPanelUnitsSlider::Describe(Fields& f) {
  f("m_generatorUnitsTargetSlider", m_generatorUnitsTargetSlider);
  f("m_generatorUnitsText", m_generatorUnitsText);
  f("m_nextTargetText", m_nextTargetText);
  f("m_fillImage", m_fillImage);
  f("m_completeFillSprite", m_completeFillSprite);
  f("m_backgroundMax", m_backgroundMax);
}

void UIGeneratorPanelUnitsSlider::Init(GeneratorPtr generator) {
  m_generator = std::move(generator);
  // Starting from the current number makes the first count begin and end at the same value, so the
  // panel does not count up from 0.
  m_oldGeneratorUnits = m_generator->generatorEntitySavedData().generatorUnit();
  UpdateSlider();
}

void UIGeneratorPanelUnitsSlider::UpdateSlider() {
  if (!m_generator) return;
  const auto showUnits = [this](double units) {
    // Keeping the number on show lets an update that comes in mid-count go on from there instead
    // of jumping.
    m_oldGeneratorUnits = static_cast<int>(std::lround(units));
    m_generatorUnitsText->SetText(ToText(m_oldGeneratorUnits));
  };
  m_counting.Kill();
  m_counting =
      app().tweens().Between<double>(lifetime(), m_oldGeneratorUnits,
                                     m_generator->generatorEntitySavedData().generatorUnit(), kTweenSeconds, showUnits);
  m_counting.SetEase(Ease::Linear);

  const auto target = NextUnitTarget(*m_generator);
  m_nextTargetText->SetText(target ? Format("/{0}", *target) : "");
  m_backgroundMax->SetActive(!target);
  // The old fill must stop in both cases: after the last target it would otherwise go on moving
  // the bar away from the full value set below.
  m_filling.Kill();
  if (target) {
    m_filling = m_generatorUnitsTargetSlider->TweenValue(UnitTargetProgress(*m_generator), kTweenSeconds);
  } else {
    m_generatorUnitsTargetSlider->SetValue(1);
    m_fillImage->SetSprite(m_completeFillSprite);
  }
}

}  // namespace qf::game
