#pragma once

// A request that a run stop before its end, and who or what made it.

namespace collector {

// Why a run was asked to stop.
enum class StopCause {
  kUser,          // the stop button, or a signal
  kOutputClosed,  // the reader of the run's output closed it
  kRecordFailed,  // the run's record (its journal) could not be written
};

struct RunStop {
  bool requested = false;
  StopCause cause = StopCause::kUser;
};

}  // namespace collector
