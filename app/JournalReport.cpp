#include "app/JournalReport.h"

#include "app/ConsoleProgress.h"
#include "app/ConsoleText.h"
#include "collector/service/ListingKinds.h"

namespace app {
namespace {

// A comment listing's replies as the report gives them: how many were collected against the
// service's count of them, and how many reply lists ended before their end.
std::string ReplyWords(const journal::PostReport& post) {
  std::string words = std::to_string(post.replies);
  if (post.replyCount > 0) words += " of " + std::to_string(post.replyCount);
  if (post.replyListsCut > 0) {
    words += "; " + std::to_string(post.replyListsCut) +
             (post.replyListsCut == 1 ? " reply list ended" : " reply lists ended") +
             " early (unreadable or repeated)";
  }
  return words;
}

}  // namespace

std::string JournalReportTable(journal::RunJournal& runJournal, OutputEncoding encoding) {
  // A run of several listings has a row for each listing of each post, which names it; a run
  // with replies counts each comment listing's replies in a last column.
  const bool listings = !runJournal.run().inputs.moreTypes.empty();
  const bool replies = runJournal.run().inputs.replies;
  std::string table = std::string(listings ? "post\tlisting\t" : "post\t") +
                      "state\tcollected\tcount\tended\taddress" + (replies ? "\treplies\n" : "\n");
  std::size_t number = 0;
  const std::vector<collector::CollectType> types = runJournal.run().inputs.Types();
  for (const journal::PostReport& post : runJournal.Report()) {
    collector::PostCoverage coverage;
    coverage.end = post.end;
    coverage.cause = post.cause;
    coverage.failedPage = post.failedPage;
    ++number;
    table += std::to_string((number - 1) / types.size() + 1) + "\t" +
             (listings ? std::string(collector::KindOf(post.type).cliName) + "\t" : "") +
             journal::PostStateName(post.state) + "\t" + std::to_string(post.collected) + "\t" +
             (post.count ? std::to_string(*post.count) : "") + "\t" +
             (post.end == collector::ListEnd::kNone ? "" : ListEndWords(coverage)) + "\t" +
             (encoding == OutputEncoding::kGbk ? post.address
                                               : EscapeControls(Utf8FromLocal(post.address)));
    if (replies) {
      table += "\t";
      if (post.type == collector::CollectType::Comment) table += ReplyWords(post);
    }
    table += "\n";
  }
  return table;
}

}  // namespace app
