// The page count of a current listing, from what its answers tell.

#include "collector/walk/PageEstimate.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// One answer's view of a listing: the service's max page and total when given, the comments a page
// actually served, the page reached, and the page count expected.
struct EstimateCase {
  const char* name;
  std::optional<long long> maxPage;
  std::optional<long long> totalNumber;
  text::Index servedPerPage;
  text::Index page;
  text::Index pages;
  // Lets gtest print a failing case by its name.
  friend void PrintTo(const EstimateCase& c, std::ostream* os) { *os << c.name; }
};

class PageEstimateTest : public testing::TestWithParam<EstimateCase> {};

TEST_P(PageEstimateTest, CountsThePagesAsServed) {
  const EstimateCase& c = GetParam();
  EXPECT_EQ(collector::EstimatedPageCount(c.maxPage, c.totalNumber, c.servedPerPage, c.page),
            c.pages);
}

constexpr long long kLargest = std::numeric_limits<long long>::max();

// The generator names each instance after its case, so the names must stay unique identifiers. For
// example, 41 at 10 a page rounds up to 5, and a max page of 3 beats the total but not page 7 once
// it is reached. kLargest is odd, so halving and rounding up gives kLargest / 2 + 1 without
// overflowing.
INSTANTIATE_TEST_SUITE_P(
    Answers, PageEstimateTest,
    testing::Values(
        // 40 comments served 10 a page are 4 pages, though the request asks for 20 a page.
        EstimateCase{"TotalOverTheServedPageSize", std::nullopt, 40, 10, 1, 4},
        EstimateCase{"APartPageCounts", std::nullopt, 41, 10, 1, 5},
        EstimateCase{"MaxPageWins", 3, 400, 10, 1, 3},
        EstimateCase{"NeverBelowThePageReached", 3, 400, 10, 7, 7},
        EstimateCase{"TotalBelowThePagesSeen", std::nullopt, 5, 10, 2, 2},
        EstimateCase{"NoTotal", std::nullopt, std::nullopt, 10, 2, 2},
        EstimateCase{"ZeroOrNegativeTotal", std::nullopt, -5, 10, 1, 1},
        EstimateCase{"ZeroOrNegativeMaxPageUsesTheTotal", 0, 30, 10, 1, 3},
        EstimateCase{"NegativeMaxPage", -1, std::nullopt, 10, 2, 2},
        EstimateCase{"NoPageSizeKnown", std::nullopt, 30, 0, 1, 1},
        EstimateCase{"LargestTotalDoesNotOverflow", std::nullopt, kLargest, 1, 1, kLargest},
        EstimateCase{"LargestTotalRoundsUp", std::nullopt, kLargest, 2, 1, kLargest / 2 + 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
