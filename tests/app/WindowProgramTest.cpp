// The tervane program's own options, as a process.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include "support/ChildProcess.h"

namespace {

struct Case {
  std::vector<std::string> arguments;
  int status;
  std::string outputStart;
  std::string errorStart;
};

// Help and version print without a display: on the X11 platform with no X server, making the
// application object would abort.
TEST(WindowProgramTest, HelpAndVersionNeedNoDisplay) {
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  const Case cases[] = {
      {{"--version"}, 0, "tervane (Tervane) 1.21\n", ""},
      {{"--help"}, 0, "Usage: tervane [options]", ""},
      {{"--service-host", "127.0.0.1:1", "--help"}, 0, "Usage: tervane [options]", ""},
  };
  for (const Case& c : cases) {
    test::ChildProcess process(TERVANE_WINDOW_PATH, c.arguments);
    EXPECT_EQ(process.Finish(), c.status) << c.arguments[0];
    EXPECT_TRUE(process.output().starts_with(c.outputStart)) << process.output();
    EXPECT_EQ(process.errors(), "");
  }
}

// Options are read before the display is needed: a bad one gives one line and status 2, a
// missing display one line and status 1, never Qt's abort.
TEST(WindowProgramTest, NoDisplayGivesOneLine) {
  ::unsetenv("QT_QPA_PLATFORM");
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  const std::string noDisplay = "tervane: no display: DISPLAY and WAYLAND_DISPLAY are not set";
  const Case cases[] = {
      {{"--bogus"}, 2, "", "tervane: unknown option --bogus (see tervane --help)\n"},
      {{"-platform", "xcb", "--settings"}, 2, "", "tervane: --settings needs a value"},
      {{}, 1, "", noDisplay},
      {{"--service-host", "h:1", "-style", "fusion", "--reverse"}, 1, "", noDisplay},
      {{"-platform", "wayland;xcb"}, 1, "", noDisplay},
  };
  for (const Case& c : cases) {
    test::ChildProcess process(TERVANE_WINDOW_PATH, c.arguments);
    EXPECT_EQ(process.Finish(), c.status) << process.errors();
    EXPECT_EQ(process.output(), "");
    EXPECT_TRUE(process.errors().starts_with(c.errorStart)) << process.errors();
    EXPECT_EQ(std::count(process.errors().begin(), process.errors().end(), '\n'), 1)
        << process.errors();
  }
  // No X server answers at :97, named by the variable or by Qt's -display option.
  const std::pair<const char*, std::vector<std::string>> unanswered[] = {
      {":97", {}}, {nullptr, {"-display", ":97"}}, {":0", {"--display=:97"}}};
  for (const auto& [variable, arguments] : unanswered) {
    if (variable) ::setenv("DISPLAY", variable, 1);
    test::ChildProcess process(TERVANE_WINDOW_PATH, arguments);
    EXPECT_EQ(process.Finish(), 1);
    EXPECT_TRUE(process.errors().starts_with("tervane: cannot open the display :97 ("))
        << process.errors();
    ::unsetenv("DISPLAY");
  }
}

TEST(WindowProgramTest, OptionsAndTheirErrors) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const Case cases[] = {
      {{"--bogus"}, 2, "", "tervane: unknown option --bogus"},
      {{"-style=fusion", "--qwindowtitle", "t", "-x"}, 2, "", "tervane: unknown option -x"},
      {{"--service-host", "-x"}, 2, "", "tervane: --service-host needs HOST or HOST:PORT"},
      {{"--service-host=h:0"}, 2, "", "tervane: --service-host needs HOST or HOST:PORT"},
      {{"--settings"}, 2, "", "tervane: --settings needs a value"},
      {{"--settings="}, 2, "", "tervane: --settings needs a file name"},
  };
  for (const Case& c : cases) {
    test::ChildProcess process(TERVANE_WINDOW_PATH, c.arguments);
    EXPECT_EQ(process.Finish(), c.status) << c.arguments[0];
    EXPECT_TRUE(process.output().starts_with(c.outputStart)) << process.output();
    // One line, whatever Qt may have said before it.
    const std::string& errors = process.errors();
    const std::size_t ours = errors.find("tervane: ");
    if (c.errorStart.empty()) continue;
    ASSERT_NE(ours, std::string::npos) << errors;
    EXPECT_TRUE(errors.substr(ours).starts_with(c.errorStart)) << errors;
    EXPECT_EQ(errors.find('\n', ours), errors.size() - 1) << errors;
  }
}

}  // namespace
