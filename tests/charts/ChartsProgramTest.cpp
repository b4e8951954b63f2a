// tervane-charts run as a process on a small journal: the eight files it writes are pictures of
// the asked size whose text holds each chart's title, and what it cannot use is refused in one
// line before anything is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "statistics/JournalFixture.h"
#include "support/ChildProcess.h"
#include "support/TestText.h"

namespace {

namespace fs = std::filesystem;
using collector::CollectType;

// Each chart's files, title and the title of its count axis (drawn whole, not cut to "...").
struct Chart {
  std::string name;
  std::string title;
  std::string countAxis;
};
const std::vector<Chart> kCharts{{"activity", "参与时间分布", "条数"},
                                 {"places", "IP属地分布", "评论数"},
                                 {"participants", "最活跃的参与者", "条数"},
                                 {"coverage", "采集覆盖", "条数"}};

// A run of two posts' comments, reposts and likes: places, an emoji nickname, a capped list.
void WriteJournal(const fs::path& path) {
  using test::FixtureItem;
  const std::vector<FixtureItem> comments{{"1", "2026-12-13 10:05", "来自北京", "a", "晴天😀"},
                                          {"2", "2026-12-13 11:40", "来自上海", "b"},
                                          {"3", "2026-12-13 12:10"}};
  test::WriteFixtureJournal(
      path, {"https://weibo.com/1/A", "https://weibo.com/1/B"},
      {CollectType::Comment, CollectType::Repost, CollectType::Like},
      {{comments},
       {{{"1", "2026-12-13 10:20", {}, "", "晴天😀"}}},
       {{{"2"}, {"3"}}},
       {{{"4", "2026-12-13 9:00"}}},
       {{}, {collector::PostState::kDone, collector::ListEnd::kServiceCap, "", 0, 0, 30}},
       {{}, {collector::PostState::kFailed, collector::ListEnd::kFailed, "HTTP 500", 1}}});
}

// The width and height a PNG file's header gives; nothing when it is no PNG.
std::optional<std::pair<int, int>> PngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return std::nullopt;
  }
  const auto number = [&](std::size_t at) {
    int value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
      value = value * 256 + static_cast<unsigned char>(bytes[i]);
    }
    return value;
  };
  return std::pair{number(16), number(20)};
}

// The text an SVG file draws: its text elements' content, one after another.
std::string SvgText(const std::string& svg) {
  std::string text;
  const std::regex element("<text[^>]*>([^<]*)</text>");
  for (auto match = std::sregex_iterator(svg.begin(), svg.end(), element);
       match != std::sregex_iterator(); ++match) {
    text += (*match)[1];
  }
  return text;
}

TEST(ChartsProgramTest, WritesEachChartAsPngAndSvgOfTheAskedSize) {
  const test::TempDir folder;
  WriteJournal(folder.path() / "run.sqlite");
  struct Case {
    std::vector<std::string> size;
    int width;
    int height;
  };
  for (const Case& c :
       {Case{{}, 1200, 800}, Case{{"--width", "640", "--height", "480"}, 640, 480}}) {
    const fs::path output = folder.path() / ("charts" + std::to_string(c.width));
    std::vector<std::string> arguments{"--output", output.string()};
    arguments.insert(arguments.end(), c.size.begin(), c.size.end());
    arguments.push_back((folder.path() / "run.sqlite").string());
    test::ChildProcess process(TERVANE_CHARTS_PATH, arguments);
    ASSERT_EQ(process.Finish(), 0) << process.errors();
    EXPECT_EQ(process.errors(), "");
    for (const auto& [name, title, countAxis] : kCharts) {
      SCOPED_TRACE(name);
      EXPECT_EQ(PngSize(test::FileContent(output / (name + ".png"))),
                (std::pair{c.width, c.height}));
      const std::string svg = test::FileContent(output / (name + ".svg"));
      EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 100);
      EXPECT_NE(svg.find("viewBox=\"0 0 " + std::to_string(c.width) + " " +
                         std::to_string(c.height) + "\""),
                std::string::npos);
      EXPECT_NE(SvgText(svg).find(title), std::string::npos);
      EXPECT_NE(SvgText(svg).find(countAxis), std::string::npos) << SvgText(svg);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(output), fs::directory_iterator()), 8);
  }
  const std::string participants = test::FileContent(folder.path() / "charts1200/participants.svg");
  EXPECT_NE(SvgText(participants).find("晴天😀"), std::string::npos) << SvgText(participants);
  const std::string places = SvgText(test::FileContent(folder.path() / "charts1200/places.svg"));
  EXPECT_NE(places.find("北京"), std::string::npos);
  EXPECT_NE(places.find("未知"), std::string::npos);
}

// Bad options and journals that cannot be read get one line and status 2, a folder that cannot
// be written one line and status 1; nothing is written.
TEST(ChartsProgramTest, WhatCannotBeUsedIsRefusedInOneLine) {
  const test::TempDir folder;
  WriteJournal(folder.path() / "run.sqlite");
  const std::string journal = (folder.path() / "run.sqlite").string();
  const std::string notJournal = (folder.path() / "notes.txt").string();
  std::FILE* file = std::fopen(notJournal.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("not a journal\n", file);
  std::fclose(file);
  const std::string output = (folder.path() / "out").string();
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string error;
  };
  const Case cases[] = {
      {{"--output", output, journal, notJournal},
       2,
       "tervane-charts: cannot read the journal " + notJournal + ": it is not a run journal\n"},
      {{"--output", output, (folder.path() / "none.sqlite").string()},
       2,
       "tervane-charts: cannot read the journal "},
      {{journal}, 2, "tervane-charts: --output DIR is needed; see --help\n"},
      {{"--output", output}, 2, "tervane-charts: no journal given; see --help\n"},
      {{"--output", output, "--width", "12x", journal},
       2,
       "tervane-charts: --width needs a whole number from 200 to 10000, not '12x'; see --help\n"},
      {{"--output", output, "--colour", journal},
       2,
       "tervane-charts: unknown option '--colour'; see --help\n"},
      {{"--output", notJournal + "/charts", journal}, 1, "tervane-charts: cannot make the folder "},
  };
  for (const Case& c : cases) {
    test::ChildProcess process(TERVANE_CHARTS_PATH, c.arguments);
    EXPECT_EQ(process.Finish(), c.status) << c.error;
    EXPECT_TRUE(process.errors().starts_with(c.error)) << process.errors();
    EXPECT_EQ(std::count(process.errors().begin(), process.errors().end(), '\n'), 1)
        << process.errors();
    EXPECT_FALSE(fs::exists(output));
  }
}

}  // namespace
