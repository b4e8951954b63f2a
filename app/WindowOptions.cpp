/*
 * Reads the window program's command line before any Qt object exists, passing over Qt's own
 * options, and decides whether a display can be reached. ReadQtOption recognises an argument as a
 * Qt option by matching its name against two tables. ParseWindowOptions uses it to skip Qt
 * arguments and their values, and QtOptionValue uses it to find the -platform and -display values.
 * MissingDisplay combines those values with environment variables and a real xcb connection
 * attempt.
 */
#include "app/WindowOptions.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "collector/service/ServiceAddresses.h"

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
// Flags take no value and are recognised only without "=".
constexpr std::array<std::string_view, 6> kQtFlags = {"reverse", "widgetcount", "nograb",
                                                      "dograb",  "sync",        "testability"};

struct QtOption {
  // The option name with its leading dashes removed.
  std::string_view name;
  std::optional<std::string_view> inlineValue;  // what follows "=" in "--style=fusion"
  bool valueFollows;                            // the next argument is its value ("-style fusion")
};

// The Qt option `argument` is ("-style", "--style=fusion", "-reverse"), if it is one.
std::optional<QtOption> ReadQtOption(std::string_view argument) {
  // One or two leading dashes are stripped. A lone "-" leaves an empty name, which matches no
  // table entry.
  if (!argument.starts_with('-')) return std::nullopt;
  argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
  const std::size_t equals = argument.find('=');
  const std::string_view name = argument.substr(0, equals);
  const auto is = [&](std::string_view known) { return known == name; };
  if (std::any_of(kQtOptionsWithValue.begin(), kQtOptionsWithValue.end(), is)) {
    // "-style" gives valueFollows true; "--style=fusion" gives name "style" with inline value
    // "fusion".
    if (equals == std::string_view::npos) return QtOption{name, std::nullopt, true};
    return QtOption{name, argument.substr(equals + 1), false};
  }
  // "-reverse=1" is no flag here. It yields nullopt, so ParseWindowOptions reports it as an
  // unknown option.
  if (equals == std::string_view::npos && std::any_of(kQtFlags.begin(), kQtFlags.end(), is)) {
    return QtOption{name, std::nullopt, false};
  }
  // Every other dash argument, including this program's own options, is not a Qt option.
  return std::nullopt;
}

// The value of the last Qt option `name` among `arguments`, if one is given.
std::optional<std::string> QtOptionValue(const std::vector<std::string>& arguments,
                                         std::string_view name) {
  std::optional<std::string> value;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::optional<QtOption> option = ReadQtOption(arguments[i]);
    if (!option) continue;
    std::optional<std::string_view> given = option->inlineValue;
    // A following value is consumed even when it starts with a dash. A trailing "-platform" with
    // nothing after it gives no value.
    if (option->valueFollows && i + 1 < arguments.size()) given = arguments[++i];
    // A later occurrence replaces an earlier one: "-platform xcb --platform=wayland" gives
    // "wayland".
    if (option->name == name && given) value = std::string(*given);
  }
  return value;
}

// The variable's value, when it is set and not empty.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable counts as unset.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

bool XServerAnswers(const char* display) {
  struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
  };
  // The deleter disconnects on every path, including a connection that reports an error.
  const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(display, nullptr));
  return connection && xcb_connection_has_error(connection.get()) == 0;
}

}  // namespace

std::optional<std::string> ParseWindowOptions(const std::vector<std::string>& arguments,
                                              WindowOptions& options) {
  // The default is set first, so it stays unless --service-host is given; a later --service-host
  // overrides an earlier one.
  options.serviceHost = std::string(collector::kDefaultServiceHost);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view arg = arguments[i];
    if (const std::optional<QtOption> qt = ReadQtOption(arg)) {
      // "-display :0" skips both arguments, so Qt's values are never mistaken for our options.
      if (qt->valueFollows) ++i;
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
    if (arg == "--verbose") {
      options.verbose = true;
      continue;
    }
    std::optional<std::string_view> value;
    // Only double-dash arguments split at "=". For example, "--help=x" becomes "--help" with a
    // value and is then rejected as unknown.
    if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
    }
    // Parsing stops at the first unknown argument, so later arguments, even --help, are never
    // seen.
    if (arg != "--service-host" && arg != "--settings") return "unknown option " + std::string(arg);
    if (!value) {
      if (i + 1 >= arguments.size()) return std::string(arg) + " needs a value";
      // The next argument is taken as the value even if it looks like an option.
      value = arguments[++i];
    }
    if (arg == "--service-host") {
      if (!collector::IsValidServiceHost(*value)) {
        return "--service-host needs HOST or HOST:PORT (port 1 to 65535), not " +
               std::string(*value);
      }
      options.serviceHost = *value;
    } else {
      // "--settings=" leaves an empty value, which is rejected.
      if (value->empty()) return "--settings needs a file name";
      options.settingsFile = std::filesystem::path(*value);
    }
  }
  return std::nullopt;
}

std::optional<std::string> MissingDisplay(const std::vector<std::string>& arguments) {
  // The -platform option wins over QT_QPA_PLATFORM; with neither, the platform is empty.
  const std::string platform =
      QtOptionValue(arguments, "platform").value_or(Variable("QT_QPA_PLATFORM").value_or(""));
  // Qt tries a list such as "wayland;xcb" in turn; a platform of another kind needs no display.
  const bool x11 = platform.empty() || platform.find("xcb") != std::string::npos;
  const bool wayland = platform.empty() || platform.find("wayland") != std::string::npos;
  // A platform naming neither, such as "offscreen", needs no display.
  if (!x11 && !wayland) return std::nullopt;
  // A set WAYLAND_DISPLAY is accepted without connecting to it.
  if (wayland && Variable("WAYLAND_DISPLAY")) return std::nullopt;
  // The X11 platform takes the display from its -display option, else from DISPLAY.
  std::optional<std::string> display = QtOptionValue(arguments, "display");
  if (!display) display = Variable("DISPLAY");
  if (x11 && display) {
    // An X display is accepted only if an xcb connection to it actually succeeds.
    if (XServerAnswers(display->c_str())) return std::nullopt;
    return "cannot open the display " + *display +
           " (is the X server running, and may this user connect to it?)";
  }
  // Reached when no display name is known, or when X11 is not among the platforms and Wayland has
  // no display.
  return std::string(
      "no display: DISPLAY and WAYLAND_DISPLAY are not set; run it in a desktop session, under "
      "xvfb-run, or collect without a window with tervane-collect");
}

}  // namespace app
