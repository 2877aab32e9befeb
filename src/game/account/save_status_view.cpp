/*
 * Picks one save status per frame and shows it as a text and an icon. A refusing disk comes first,
 * then a running request, a long or recent failure, and last the age of the latest save. Because
 * it runs each frame, the helpers skip icon and spin changes that would alter nothing.
 */
#include "game/account/save_status_view.h"

#include "cranwork/runtime/saved_data_manager.h"
#include "engine/application.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "game/save/save_game_listener.h"
#include "game/services/asset_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"

namespace qf::game {

void SaveStatusView::Describe(Fields& f) {
  f("m_icon", m_icon);
  f("m_text", m_text);
}

void SaveStatusView::UpdateSyncIcons() {
  if (m_savedDataManager->isDiskRefusing()) {
    SetSpinning(false);
    return Show(m_i18n->Get("screen.settings.save_status.not_on_device"), FAILED_SAVE_SUFFIX);
  }
  const SaveRequestStatus status = m_saveGameListener->RequestStatus();
  if (status == SaveRequestStatus::REQUESTING) {
    // A retry after a failure leaves the failure text in place; the flag changes only once a
    // status other than `REQUESTING` arrives.
    if (m_hasConnectionProblem) return;
    Show(m_i18n->Get("screen.settings.save_status.requesting"), REQUESTING_SAVE_SUFFIX);
    return SetSpinning(true);
  }
  SetSpinning(false);
  m_hasConnectionProblem = status == SaveRequestStatus::FAILED;
  // Checked whatever the last status was. After a failed request, 59 minutes behind shows the
  // plain failure below, and 60 minutes shows this one with the duration.
  if (const Millis behind = m_saveGameListener->CloudBehindBy(); behind >= LONG_FAILURE) {
    return Show(m_i18n->Get("screen.settings.save_status.failing", ToDisplayableDateTimeRelevantParts(behind, 2)),
                FAILED_SAVE_SUFFIX);
  }
  if (m_hasConnectionProblem) return Show(m_i18n->Get("screen.settings.save_status.failed"), FAILED_SAVE_SUFFIX);
  ShowAge();
}

void SaveStatusView::ShowAge() {
  const Millis age = app().clock().UtcNow() - m_saveGameListener->LastSaveTime();
  // The interval is in seconds and the age in milliseconds. With an interval of 60, an age of
  // 60000 or more leaves the previous text standing.
  if (age >= m_saveGameListener->TimeIntervalToSave() * kSecond) return;
  // The first second borrows a plain "Success!".
  Show(age < kSecond ? m_i18n->Get("screen.settings.apple_sign_in.success_title")
                     : m_i18n->Get("screen.settings.save_status.succeeded", ToDisplayableDateTimeRelevantParts(age, 2)),
       SUCCEEDED_SAVE_SUFFIX);
}

void SaveStatusView::Show(std::string text, std::string_view iconSuffix) {
  m_text->SetText(std::move(text));
  if (std::exchange(m_iconSuffix, iconSuffix) != iconSuffix) {
    m_icon->SetSprite(m_assetService->GetSaveStatusIcon(iconSuffix));
  }
}

void SaveStatusView::SetSpinning(bool spinning) {
  // Restarting the tween on each frame would keep the icon near its starting angle.
  if (spinning == m_spin.isActive()) return;
  m_spin.Kill();
  // Killing the tween can leave the icon part way round, so it is set upright.
  m_icon->node().SetRotation(0);
  if (spinning) m_spin = TweenRotation(m_icon->node(), -180, 1).SetLoops(Tween::kForever);
}

}  // namespace qf::game
