// The only file that speaks to the desktop's notification service.
#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "base/log.h"
#include "vendors/notifications.h"

namespace qf::vendors {
namespace {

/// Without a session bus, reaching the service would try to start one.
bool HasSessionBus() {
  // Either a bus address in the environment or a "bus" entry in the runtime folder will do. The
  // error code overload makes a failed lookup count as no bus instead of throwing.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  return runtime != nullptr && *runtime != '\0' &&
         std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

class LibNotifyNotifier final : public IDesktopNotifier {
 public:
  ~LibNotifyNotifier() override {
    // The references held in the map are released before the library is shut down.
    for (const auto& [id, shown] : m_shown) g_object_unref(shown.notification);
    notify_uninit();
  }

  bool Show(int id, const std::string& title, const std::string& text, std::function<void()> onClicked) override {
    // An id stands for one notice at most, so an earlier one is closed and its entry erased before
    // the new one is made.
    Close(id);
    NotifyNotification* notification = notify_notification_new(title.c_str(), text.c_str(), nullptr);
    auto& shown = m_shown[id];
    shown = {notification, std::move(onClicked), false};
    // The library keeps the address of the clicked flag. Entries of a std::map do not move when
    // others are added or erased, so it stays valid for as long as the entry does; a container
    // that relocates its elements would break this.
    notify_notification_add_action(notification, "default", "Open", &LibNotifyNotifier::OnAction, &shown.clicked,
                                   nullptr);
    GError* error = nullptr;
    if (notify_notification_show(notification, &error) == FALSE) {
      LogInfo("The desktop shows no notices: {0}", error ? error->message : "no reason given");
      if (error) g_error_free(error);
      // Takes the entry out again and releases the notification, so a failed show leaves nothing
      // behind.
      Close(id);
      return false;
    }
    return true;
  }

  void Close(int id) override {
    const auto found = m_shown.find(id);
    if (found == m_shown.end()) return;
    GError* error = nullptr;
    // A failed close is not reported: the entry is dropped in either case, and only the error
    // object needs freeing.
    if (notify_notification_close(found->second.notification, &error) == FALSE && error) g_error_free(error);
    g_object_unref(found->second.notification);
    m_shown.erase(found);
  }

  void Poll() override {
    // Handles what is pending on the default GLib context without blocking. Clicks arrive through
    // OnAction in this loop, so they go unnoticed unless Poll is called.
    while (g_main_context_iteration(nullptr, FALSE) == TRUE) {
    }
    for (auto& [id, shown] : m_shown) {
      if (!std::exchange(shown.clicked, false)) continue;
      // The click may close this very notice.
      const auto onClicked = shown.onClicked;
      if (onClicked) onClicked();
      // At most one click is handled in each call, because the callback may show or close notices
      // and so invalidate the loop's iterator. Other clicked notices keep their flag for the next
      // call.
      return;
    }
  }

 private:
  struct Shown {
    NotifyNotification* notification = nullptr;
    std::function<void()> onClicked;
    bool clicked = false;
  };

  // Only marks the click; Poll runs the callback later, outside the library's own dispatch.
  static void OnAction(NotifyNotification* /*notification*/, char* /*action*/, gpointer clicked) {
    *static_cast<bool*>(clicked) = true;
  }

  std::map<int, Shown> m_shown;
};

}  // namespace

// Gives null when there is no session bus or the library cannot start, so the caller must allow
// for having no notifier. The bus is tested first, and without one the library is not initialised
// at all.
std::unique_ptr<IDesktopNotifier> MakeDesktopNotifier(const std::string& applicationName) {
  if (!HasSessionBus() || notify_init(applicationName.c_str()) == FALSE) return nullptr;
  return std::make_unique<LibNotifyNotifier>();
}

}  // namespace qf::vendors
