#pragma once

// The faults a server can show, each aimed at a simulator of two posts with four comment pages
// of three users, and what a collection from it must still bring: every page before the one
// that failed. The headless program and the
// window are both held to this one table.

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test {

struct ServerFault {
  std::string name;
  std::string fault;                        // the simulator's --fault switch
  std::optional<double> timeoutSeconds{};   // the collector's time limit per page, when short
  std::set<std::pair<int, int>> lostPages;  // (post from 0, page from 1) that may be missing
  std::size_t unknownLines = 0;             // lines that are no listed user's, exactly
  // The window's end message after its first two lines (how the run ended, its counts): the
  // posts that failed, POST1 and POST2 standing for the two posts' addresses and HOST for the
  // simulator's host and port.
  std::vector<std::string> endLines{};
  // Whether no post gives anything, which the headless program ends with status 3.
  bool everyPostFails = false;
};

const std::vector<ServerFault>& ServerFaults();

// The simulator's options for `fault`; the caller adds where its fixtures go.
std::vector<std::string> ServerFaultSimOptions(const ServerFault& fault);

// What is wrong with `output` (GBK lines ending in CR LF) for `fault`, against `expected`, the
// simulator's expected file of every listed line in order; empty when nothing is. Every line of
// a page not named as lost must be there, in order, and the lines that are no listed user's
// must be exactly as many as the fault allows.
std::string ServerFaultProblems(const ServerFault& fault, const std::string& expected,
                                const std::string& output);

}  // namespace test
