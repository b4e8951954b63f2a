#pragma once

// The command line of the window program, read before any Qt object exists, and whether there
// is a display to open the window on.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct WindowOptions {
  std::string serviceHost;  // the default service host unless given
  std::optional<std::filesystem::path> settingsFile;
  bool help = false;
  bool version = false;
  bool verbose = false;  // the browser engine's own messages on standard error too
};

// Reads our options and passes over Qt's own (such as -platform NAME, -style=NAME, -reverse),
// which the application object takes later. An error message when they are wrong.
std::optional<std::string> ParseWindowOptions(const std::vector<std::string>& arguments,
                                              WindowOptions& options);

// Why the window could not be shown on the platform Qt would use (its -platform option, else
// QT_QPA_PLATFORM, else X11 or Wayland): no X server to connect to and no Wayland display.
// Nullopt when there is a display, or a platform that needs none (offscreen, for instance).
std::optional<std::string> MissingDisplay(const std::vector<std::string>& arguments);

}  // namespace app
