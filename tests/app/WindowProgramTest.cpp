// The tervane program's own options, as a process.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <thread>

#include "support/ChildProcess.h"
#include "support/TestText.h"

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

// The browser engine's own messages (the block of its start-up parameters, its note on the
// sandbox) reach standard error with --verbose only, which --help tells of.
TEST(WindowProgramTest, EngineMessagesOnlyWhenVerbose) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const test::TempDir folder;
  std::filesystem::create_directory(folder.path() / "runtime");
  std::filesystem::permissions(folder.path() / "runtime", std::filesystem::perms::owner_all);
  ::setenv("XDG_RUNTIME_DIR", (folder.path() / "runtime").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (folder.path() / "cache").c_str(), 1);
  // Each run in data of its own; the engine writes its history file after it has started, so
  // its start-up block is out by then.
  const auto start = [&](const std::string& name, std::vector<std::string> arguments) {
    ::setenv("XDG_DATA_HOME", (folder.path() / name).c_str(), 1);
    arguments.insert(arguments.end(), {"--service-host", "127.0.0.1:1", "--settings",
                                       (folder.path() / (name + ".ini")).string()});
    return std::make_unique<test::ChildProcess>(TERVANE_WINDOW_PATH, arguments);
  };
  const auto started = [&](const std::string& name) {
    const std::filesystem::path history = folder.path() / name / "tervane" / "browser" / "History";
    for (int tries = 0; tries < 1200 && !std::filesystem::exists(history); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::filesystem::exists(history);
  };

  const auto verbose = start("verbose", {"--verbose"});
  EXPECT_TRUE(verbose->WaitForErrors("Init Parameters:")) << verbose->errors();
  ASSERT_TRUE(started("verbose"));
  verbose->Signal(SIGTERM);
  verbose->Finish();

  const auto quiet = start("quiet", {});
  ASSERT_TRUE(started("quiet"));
  quiet->Signal(SIGTERM);
  quiet->Finish();
  for (const char* message : {"qt.webenginecontext", "Init Parameters", "Sandboxing disabled"}) {
    EXPECT_EQ(quiet->errors().find(message), std::string::npos) << quiet->errors();
  }

  test::ChildProcess help(TERVANE_WINDOW_PATH, {"--help"});
  EXPECT_EQ(help.Finish(), 0);
  EXPECT_NE(help.output().find("\n  --verbose "), std::string::npos) << help.output();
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
