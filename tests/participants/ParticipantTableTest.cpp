// The participant table: who comes first, what is kept of whom, and how times are placed.

#include "participants/ParticipantTable.h"

#include <gtest/gtest.h>

#include "participants/ParticipantRecord.h"
#include "participants/ParticipantSheet.h"
#include "participants/TimeOrder.h"
#include "support/TestText.h"

namespace {

using collector::CollectType;
using test::Gbk;

constexpr text::DateTime kNow{2026, 12, 13, 10, 0, 0};

collector::ListedUser User(std::string id, std::string_view nickname,
                           std::optional<text::Text> source = std::nullopt) {
  collector::ListedUser user;
  user.userId = std::move(id);
  user.nickname = Gbk(nickname);
  user.profileAddress = "http://h/u/" + user.userId;
  user.source = std::move(source);
  return user;
}

std::vector<std::vector<std::string>> Cells(const participants::ParticipantTable& table) {
  std::vector<std::vector<std::string>> rows;
  for (const sheets::Row& row : participants::ParticipantSheet(table).rows) {
    std::vector<std::string>& cells = rows.emplace_back();
    for (const sheets::Cell& cell : row) {
      cells.push_back(cell.text);
    }
  }
  return rows;
}

// Users over two posts and the three listings, one post coming again after the other (as from
// a second journal of the same post).
TEST(ParticipantTableTest, OneRowPerUserInOrderOfFirstAppearance) {
  participants::ParticipantTable table(kNow);
  const std::uint32_t a = table.PostNumber("http://h/1/A");
  const std::uint32_t b = table.PostNumber("http://h/1/B");
  EXPECT_EQ(table.PostNumber("http://h/1/A"), a);
  table.Add(a, CollectType::Comment, User("10", "甲", Gbk("来自北京")), Gbk("2022-8-7 09:32"));
  table.Add(a, CollectType::Like, User("9", "乙"), text::Text());
  table.Add(a, CollectType::Repost, User("10", "甲二", Gbk("来自上海")), Gbk("2021-1-5 10:00"));
  table.Add(a, CollectType::Comment, User("", "无名"), Gbk("2020-1-1"));
  table.Add(b, CollectType::Comment, User("9", "乙", Gbk(" 来自 广东 ")), Gbk("今天 08:00"));
  table.Add(b, CollectType::Like, User("8", "丙"), std::nullopt);
  table.Add(a, CollectType::Comment, User("8", "丙"), Gbk("5分钟前"));
  table.Add(b, CollectType::Comment, User("9", "乙"), Gbk("刚刚"));
  table.Add(b, CollectType::Like, User("7", "丁"), std::nullopt);

  const std::vector<std::vector<std::string>> expected{
      {"甲二", "10", "http://h/u/10", "1", "1", "0", "1", "2021-1-5 10:00", "北京"},
      {"乙", "9", "http://h/u/9", "2", "0", "1", "2", "今天 08:00", "广东"},
      {"丙", "8", "http://h/u/8", "1", "0", "1", "2", "5分钟前", ""},
      {"丁", "7", "http://h/u/7", "0", "0", "1", "1", "", ""},
  };
  EXPECT_EQ(Cells(table), expected);
  const sheets::Sheet sheet = participants::ParticipantSheet(table);
  ASSERT_EQ(sheet.header.size(), 9u);
  EXPECT_EQ(sheet.header[0].text, "昵称");
  EXPECT_EQ(sheet.header[8].text, "IP属地");
  for (std::size_t column = 0; column < 9; ++column) {
    EXPECT_EQ(sheet.rows[0][column].number, column >= 3 && column <= 6) << column;
  }
}

// Times as lines write them, placed against 2026-12-13 10:00; each row is earlier than the next.
TEST(ParticipantTableTest, TimesArePlacedWhateverTheirForm) {
  const char* const ordered[] = {
      "2012-12-1 09:05",     "2013-1-5",   "2013-1-5 00:01", "8月7日",  "8月7日 12:30",
      "2026-12-12 23:59:59", "今天 08:00", "12月13日 09:00", "5分钟前", "30秒前"};
  std::optional<std::int64_t> previous;
  for (const char* time : ordered) {
    const std::optional<std::int64_t> order = participants::TimeOrder(Gbk(time), kNow);
    ASSERT_TRUE(order) << time;
    if (previous) {
      EXPECT_LT(*previous, *order) << time;
    }
    previous = order;
  }
  EXPECT_EQ(participants::TimeOrder(Gbk("12月13日 10:00"), kNow),
            participants::TimeOrder(Gbk("2026-12-13 10:00"), kNow));
  for (const char* none : {"", "刚刚", "2021-1", "8月", "今天 8", "5小时前", "2021-1-5 x"}) {
    EXPECT_FALSE(participants::TimeOrder(Gbk(none), kNow)) << none;
  }
}

// Fed as a run records its pages: listing numbers say the post and the listing, the same
// address (blanks around it aside) is the same post, and times are cut as the lines cut them.
TEST(ParticipantTableTest, TheRunsRecordFeedsTheTableByListing) {
  participants::ParticipantTable table(kNow);
  collector::RunInputs inputs;
  inputs.type = CollectType::Like;
  inputs.moreTypes = {CollectType::Comment};
  participants::ParticipantRecord record(table, {"http://h/1/A", " http://h/1/A \r"}, inputs);
  collector::ListedUser comment = User("5", "戊", Gbk("来自四川"));
  comment.time = Gbk("2022-8-7 09:32");
  const std::vector<collector::RecordedItem> items{{comment, "line"}};
  record.PageRead(4, 1, items, {}, {}, {});  // post 2, comments
  const std::vector<collector::RecordedItem> likes{{User("5", "戊"), "line"}};
  record.PageRead(1, 1, likes, {}, {}, {});  // post 1, likes
  const std::vector<std::vector<std::string>> expected{
      {"戊", "5", "http://h/u/5", "1", "0", "1", "1", "2022-8-7", "四川"}};
  EXPECT_EQ(Cells(table), expected);
}

// A relative time is dated by when its page was read, not by the clock: "5分钟前" read on
// 12-12 at 10:00 is earlier than 12-12 12:00, and "今天" read on 12-12 is that day.
TEST(ParticipantTableTest, RelativeTimesCountFromWhenTheirPageWasRead) {
  constexpr text::DateTime kRead{2026, 12, 12, 10, 0, 0};
  const auto now = [] { return kNow; };
  for (const bool dateOnly : {false, true}) {
    SCOPED_TRACE(dateOnly);
    participants::ParticipantTable table(kNow);
    collector::RunInputs inputs;
    inputs.dateOnly = dateOnly;
    participants::ParticipantRecord record(table, {"http://h/1/A"}, inputs, now);
    collector::ListedUser user = User("5", "戊");
    user.time = Gbk("2026-12-12 12:00");
    record.Take(1, user);
    user.time = Gbk("5分钟前");
    record.Take(1, user, kRead);
    collector::ListedUser other = User("6", "己");
    other.time = Gbk("今天 23:59");
    record.Take(1, other, kRead);
    const std::vector<std::vector<std::string>> rows = Cells(table);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][7], dateOnly ? "2026-12-12" : "5分钟前");
    EXPECT_EQ(rows[1][7], dateOnly ? "12月12日" : "今天 23:59");
  }
}

}  // namespace
