#pragma once

// The table that tervane-collect --report prints of a journal, without any request: one
// tab-separated row per post (per listing of a post, for a run of several) under a header.

#include <string>

#include "app/CollectOptions.h"
#include "journal/RunJournal.h"

namespace app {

// The table of `runJournal`, its addresses in `encoding`; every row ends with a line feed.
std::string JournalReportTable(journal::RunJournal& runJournal, OutputEncoding encoding);

}  // namespace app
