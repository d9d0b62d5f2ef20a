#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <iostream>
#include <thread>

#include "platform/env.h"
#include "platform/process.h"
#include "platform/shell.h"

namespace talverine::platform {

// xdg-open ends with status 0 once the desktop took the target, and with
// another status when nothing could open it. On desktops where it runs the
// chosen program in the foreground it is still there after the wait: it took
// the target, and it is left running, since ending it would end that program.
Status shellOpen(const std::string& target) {
  const std::string opener = findOnPath("xdg-open");
  if (opener.empty()) return Error{"xdg-open introuvable"};
  const Expected<DetachedOutcome> run = startDetachedAndWait(opener, {target}, std::chrono::seconds(5));
  if (!run) return Error{"xdg-open: " + run.error()};
  if (run->exitCode && *run->exitCode != 0) return Error{"xdg-open: sortie " + std::to_string(*run->exitCode)};
  return {};
}

void showMessage(const std::string& title, const std::string& text) {
  std::cerr << title << ": " << text << std::endl;
  if (envOrEmpty("DISPLAY").empty() && envOrEmpty("WAYLAND_DISPLAY").empty()) return;
  // The message is already on the standard error; a dialog that cannot be
  // shown leaves it there.
  const auto hour = std::chrono::hours(1);
  if (auto zenity = findOnPath("zenity"); !zenity.empty()) {
    (void)runHidden(zenity, {"--info", "--no-wrap", "--title=" + title, "--text=" + text}, hour);
  } else if (auto kdialog = findOnPath("kdialog"); !kdialog.empty()) {
    (void)runHidden(kdialog, {"--title", title, "--msgbox", text}, hour);
  } else if (auto xmessage = findOnPath("xmessage"); !xmessage.empty()) {
    (void)runHidden(xmessage, {"-center", "-title", title, text}, hour);
  }
}

std::vector<std::string> appModeBrowsers() {
  std::vector<std::string> found;
  for (const char* name : {"microsoft-edge", "microsoft-edge-stable", "chromium", "chromium-browser", "google-chrome",
                           "google-chrome-stable"}) {
    if (auto path = findOnPath(name); !path.empty()) found.push_back(path);
  }
  return found;
}

}  // namespace talverine::platform
