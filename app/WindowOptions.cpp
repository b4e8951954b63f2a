#include "app/WindowOptions.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "collector/ServiceAddresses.h"

namespace app {
namespace {

// Qt's own options (QGuiApplication, QApplication and the X11 platform's), by whether they take
// the next argument as their value. Qt reads them with one dash or two.
constexpr std::array<std::string_view, 26> kQtOptionsWithValue = {"platform",
                                                                  "platformpluginpath",
                                                                  "platformtheme",
                                                                  "plugin",
                                                                  "qwindowgeometry",
                                                                  "qwindowicon",
                                                                  "qwindowtitle",
                                                                  "session",
                                                                  "display",
                                                                  "geometry",
                                                                  "style",
                                                                  "stylesheet",
                                                                  "name",
                                                                  "title",
                                                                  "visual",
                                                                  "im",
                                                                  "inputstyle",
                                                                  "fn",
                                                                  "font",
                                                                  "bg",
                                                                  "background",
                                                                  "fg",
                                                                  "foreground",
                                                                  "btn",
                                                                  "button",
                                                                  "qmljsdebugger"};
constexpr std::array<std::string_view, 6> kQtFlags = {"reverse", "widgetcount", "nograb",
                                                      "dograb",  "sync",        "testability"};

// The name of a Qt option in `argument` ("-style", "--style=fusion" give "style"), with
// `inlineValue` set when it carries its value after "="; empty when it is none of Qt's.
std::string_view QtOption(std::string_view argument, bool& inlineValue) {
  if (!argument.starts_with('-')) return {};
  argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
  const std::size_t equals = argument.find('=');
  inlineValue = equals != std::string_view::npos;
  const std::string_view name = argument.substr(0, equals);
  const auto is = [&](std::string_view known) { return known == name; };
  if (std::any_of(kQtOptionsWithValue.begin(), kQtOptionsWithValue.end(), is)) return name;
  if (!inlineValue && std::any_of(kQtFlags.begin(), kQtFlags.end(), is)) return name;
  return {};
}

bool TakesValue(std::string_view qtOption) {
  return std::find(kQtOptionsWithValue.begin(), kQtOptionsWithValue.end(), qtOption) !=
         kQtOptionsWithValue.end();
}

// The platform Qt is told to use, if any: the last -platform option, else QT_QPA_PLATFORM.
std::string RequestedPlatform(const std::vector<std::string>& arguments) {
  std::string platform;
  if (const char* variable = std::getenv("QT_QPA_PLATFORM")) platform = variable;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    bool inlineValue = false;
    if (QtOption(arguments[i], inlineValue) != "platform") continue;
    if (inlineValue) {
      platform = arguments[i].substr(arguments[i].find('=') + 1);
    } else if (i + 1 < arguments.size()) {
      platform = arguments[++i];
    }
  }
  return platform;
}

bool XServerAnswers(const char* display) {
  struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
  };
  const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(display, nullptr));
  return connection && xcb_connection_has_error(connection.get()) == 0;
}

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

std::optional<std::string> ParseWindowOptions(const std::vector<std::string>& arguments,
                                              WindowOptions& options) {
  options.serviceHost = std::string(collector::kDefaultServiceHost);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view arg = arguments[i];
    bool inlineValue = false;
    if (const std::string_view qt = QtOption(arg, inlineValue); !qt.empty()) {
      if (!inlineValue && TakesValue(qt)) ++i;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    std::optional<std::string_view> value;
    if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
    }
    if (arg != "--service-host" && arg != "--settings") return "unknown option " + std::string(arg);
    if (!value) {
      if (i + 1 >= arguments.size()) return std::string(arg) + " needs a value";
      value = arguments[++i];
    }
    if (arg == "--service-host") {
      if (!collector::IsValidServiceHost(*value)) {
        return "--service-host needs HOST or HOST:PORT (port 1 to 65535), not " +
               std::string(*value);
      }
      options.serviceHost = *value;
    } else {
      if (value->empty()) return "--settings needs a file name";
      options.settingsFile = std::filesystem::path(*value);
    }
  }
  return std::nullopt;
}

std::optional<std::string> MissingDisplay(const std::vector<std::string>& arguments) {
  const std::string platform = RequestedPlatform(arguments);
  // Qt tries a list such as "wayland;xcb" in turn; a platform of another kind needs no display.
  const bool x11 = platform.empty() || platform.find("xcb") != std::string::npos;
  const bool wayland = platform.empty() || platform.find("wayland") != std::string::npos;
  if (!x11 && !wayland) return std::nullopt;
  if (wayland && Set("WAYLAND_DISPLAY")) return std::nullopt;
  if (x11 && Set("DISPLAY")) {
    if (XServerAnswers(nullptr)) return std::nullopt;
    return std::string("cannot open the display ") + std::getenv("DISPLAY") +
           " (is the X server running, and may this user connect to it?)";
  }
  return std::string(
      "no display: DISPLAY and WAYLAND_DISPLAY are not set; run it in a desktop session, under "
      "xvfb-run, or collect without a window with tervane-collect");
}

}  // namespace app
