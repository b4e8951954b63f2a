#pragma once

// How a journal writes the run's values as text: the names of states and ends, the listings of
// a run and where a list goes on.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "collector/progress/RunInputs.h"
#include "collector/progress/RunRecord.h"

namespace journal {

template <typename Enum, std::size_t N>
using Names = std::array<std::pair<Enum, std::string_view>, N>;

inline constexpr Names<collector::PostState, 7> kPostStates{
    {{collector::PostState::kWaiting, "waiting"},
     {collector::PostState::kWorking, "working"},
     {collector::PostState::kDone, "done"},
     {collector::PostState::kFailed, "failed"},
     {collector::PostState::kStoppedByUser, "stopped-by-user"},
     {collector::PostState::kStoppedByService, "stopped-by-service"},
     {collector::PostState::kOutputClosed, "output-closed"}}};
inline constexpr Names<collector::ListEnd, 11> kListEnds{
    {{collector::ListEnd::kNone, "none"},
     {collector::ListEnd::kEnd, "end"},
     {collector::ListEnd::kEndPage, "end-page"},
     {collector::ListEnd::kServiceCap, "service-cap"},
     {collector::ListEnd::kRepeated, "repeated"},
     {collector::ListEnd::kLoginNeeded, "login"},
     {collector::ListEnd::kCaptcha, "captcha"},
     {collector::ListEnd::kRateLimited, "rate-limited"},
     {collector::ListEnd::kStopped, "stopped"},
     {collector::ListEnd::kFailed, "failed"},
     {collector::ListEnd::kOutputClosed, "output-closed"}}};
inline constexpr Names<collector::RunState, 5> kRunStates{
    {{collector::RunState::kRunning, "running"},
     {collector::RunState::kFinished, "finished"},
     {collector::RunState::kStopped, "stopped"},
     {collector::RunState::kBlocked, "blocked"},
     {collector::RunState::kOutputClosed, "output-closed"}}};

template <typename Enum, std::size_t N>
std::string_view NameOf(const Names<Enum, N>& names, Enum value) {
  for (const auto& [each, name] : names) {
    if (each == value) return name;
  }
  return names.front().second;
}

template <typename Enum, std::size_t N>
Enum ValueOf(const Names<Enum, N>& names, std::string_view name) {
  for (const auto& [each, eachName] : names) {
    if (eachName == name) return each;
  }
  return names.front().first;
}

// The --interface name of `interface`, and the interface of such a name ("auto" for any other).
std::string_view InterfaceName(collector::ServiceInterface interface);
collector::ServiceInterface InterfaceOf(std::string_view cliName);

// The listings a run collects: their --type names joined by commas, and "+replies" when each
// comment's replies are collected too; and the inputs such a text names.
std::string ListingText(const collector::RunInputs& inputs);
void ReadListingText(std::string_view listing, collector::RunInputs& inputs);

// Where a post's list goes on, as the cursor column holds it: the cursor, and inside a comment's
// replies the comment's id and the reply cursor after it, each after a space.
std::string CursorText(const collector::ListingPosition& next);
void ReadCursorText(std::string_view text, collector::ListingPosition& position);

// A post state's name as the journal writes it ("done", "stopped-by-service").
std::string PostStateName(collector::PostState state);

// The local time now, as a journal records a run's start (ISO 8601 with its offset).
std::string StartTimeNow();

// The name of a new journal for a run that starts now: its start time, to the millisecond.
std::string JournalFileName();

}  // namespace journal
