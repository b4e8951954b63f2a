// tervane-collect: the collection engine without a window, for scripts and servers.

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/CollectOptions.h"
#include "app/ConsoleOutput.h"
#include "app/ConsoleProgress.h"
#include "app/ConsoleText.h"
#include "app/InputFiles.h"
#include "app/Interruption.h"
#include "app/JournalParticipants.h"
#include "app/JournalReport.h"
#include "app/LoginCheck.h"
#include "app/ParticipantOutput.h"
#include "collector/lines/LineFile.h"
#include "collector/lines/ResultLines.h"
#include "collector/progress/RecordFanOut.h"
#include "collector/run/CollectionRun.h"
#include "collector/service/AddressLines.h"
#include "collector/walk/SessionPageSource.h"
#include "journal/JournalFile.h"
#include "journal/RunJournal.h"
#include "participants/DrawLists.h"
#include "participants/ParticipantRecord.h"
#include "platform/AllocatorTuning.h"
#include "platform/FileReplacement.h"
#include "text/Conversions.h"
#include "text/TextOps.h"
#include "web/Session.h"

namespace {

constexpr int kBadOptions = 2;
constexpr int kFailed = 1;
constexpr int kNothingCollected = 3;
constexpr int kJournalFailed = 4;

// Why a text file that was read cannot be used.
constexpr const char* kNotUtf8 = "it is not UTF-8 text (nor UTF-16 with a byte-order mark)";

// One line on standard error; whatever the message quotes from outside is shown escaped.
int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "tervane-collect: %s\n", app::EscapeControls(message).c_str());
  return status;
}

// The cookies of --cookies in the session's store: 0, or the exit status of a failure told.
int LoadCookieFile(const app::CollectOptions& options, web::Session& session) {
  std::string error;
  if (!options.cookieFile ||
      app::LoadCookies(session, *options.cookieFile, options.serviceHost, error)) {
    return 0;
  }
  return Fail(kBadOptions, "cannot read the cookies file " + *options.cookieFile + ": " + error);
}

// The addresses as the window's address box would hold them: one per CR LF line.
text::Text AddressList(const std::vector<text::Text>& addresses) {
  text::Text list;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    if (i > 0) list += "\r\n";
    list += addresses[i];
  }
  return list;
}

// Writes the result file as the window's save does: GBK with CR LF, the header line first for a
// name ending in ".csv"; in UTF-8 when asked; a workbook for a name ending in ".xlsx".
bool Save(const app::CollectOptions& options, const std::vector<text::Text>& blocks,
          std::string& error) {
  const std::vector<text::TextView> parts(blocks.begin(), blocks.end());
  return collector::SaveLines(
      *options.saveFile,
      collector::LineFileKindFor(*options.saveFile,
                                 options.saveEncoding == app::OutputEncoding::kUtf8),
      options.inputs.lineTemplate, parts, error);
}

// The blocks as one text, each block's memory given back as soon as it was copied.
text::Text JoinBlocks(std::vector<text::Text>& blocks) {
  std::size_t size = 0;
  for (const text::Text& block : blocks) {
    size += block.size();
  }
  text::Text all;
  all.reserve(size);
  for (text::Text& block : blocks) {
    all += block;
    text::Text().swap(block);
  }
  return all;
}

// Tells, one line each, the addresses that are no post address, by where they came from: the
// arguments ("argument 2: ...") or the lines of the addresses file ("line 2: ..."), without the
// blanks around them. Blank ones are left to the run, which names them. Whether there was any.
bool TellBadAddresses(const std::vector<text::Text>& arguments, const app::AddressLines& lines) {
  bool bad = false;
  const auto tell = [&bad](const char* where, std::size_t number, text::TextView given) {
    const text::Text address = text::TrimBlanks(given);
    if (address.empty() || collector::IsPostAddress(address)) return;
    Fail(kBadOptions,
         where + std::to_string(number) + ": not a post address: " + app::Utf8FromLocal(address));
    bad = true;
  };
  for (std::size_t argument = 0; argument < arguments.size(); ++argument) {
    tell("argument ", argument + 1, arguments[argument]);
  }
  for (std::size_t line = 0; line < lines.addresses.size(); ++line) {
    tell("line ", lines.lineNumbers[line], lines.addresses[line]);
  }
  return bad;
}

// The addresses of the arguments and of the addresses file, before any request: 0, or the exit
// status of a failure told (the file cannot be read, or addresses are no post addresses).
int GatherAddresses(const app::CollectOptions& options, std::vector<text::Text>& addresses) {
  app::AddressLines lines;
  if (options.addressFile) {
    std::string error;
    std::optional<std::string> content =
        app::ReadInputFile(*options.addressFile, error, app::kMaxAddressFileBytes);
    if (content) content = app::Utf8Text(std::move(*content));
    if (!content) {
      if (error.empty()) error = kNotUtf8;
      return Fail(kBadOptions,
                  "cannot read the addresses file " + *options.addressFile + ": " + error);
    }
    lines = app::ReadAddressLines(*content);
    if (lines.skippedLines > 0) {
      std::fprintf(stderr,
                   "tervane-collect: warning: %s: %zu lines with control characters are no "
                   "addresses and were skipped, the first at line %zu\n",
                   *options.addressFile == "-" ? "standard input"
                                               : app::EscapeControls(*options.addressFile).c_str(),
                   lines.skippedLines, lines.firstSkippedLine);
    }
  }
  if (TellBadAddresses(options.addresses, lines)) return kBadOptions;
  addresses = options.addresses;
  std::move(lines.addresses.begin(), lines.addresses.end(), std::back_inserter(addresses));
  return 0;
}

// What the participant options need before anything is collected: the excluded ids read, and the
// files that will be written checked. 0, or the exit status of a failure said.
int PrepareParticipants(const app::CollectOptions& options,
                        std::unordered_set<std::string>& excluded) {
  std::string error;
  if (options.excludeFile) {
    std::optional<std::string> content =
        app::ReadInputFile(*options.excludeFile, error, app::kMaxExclusionFileBytes);
    if (content) content = app::Utf8Text(std::move(*content));
    if (!content) {
      return Fail(kBadOptions, "cannot read the exclusion file " + *options.excludeFile + ": " +
                                   (error.empty() ? kNotUtf8 : error));
    }
    participants::ExcludedList list = participants::ExcludedIds(*content);
    if (list.badLine != 0) {
      return Fail(kBadOptions, "cannot use the exclusion file " + *options.excludeFile + ": line " +
                                   std::to_string(list.badLine) + " is not a user id");
    }
    excluded = std::move(list.ids);
  }
  for (const std::optional<std::string>& file : {options.participantsFile, options.proofFile}) {
    if (file && !platform::CheckReplaceable(*file, error)) {
      return Fail(kFailed, "cannot write " + *file + ": " + error);
    }
  }
  return 0;
}

// The circumstances of a draw among the participants of runs over `addresses` (local text) of
// `kinds`, begun at `started`; posts and kinds that come again are named once.
void AddCircumstances(participants::DrawCircumstances& circumstances,
                      const std::vector<text::Text>& addresses,
                      const std::vector<collector::CollectType>& kinds,
                      const std::string& started) {
  for (const text::Text& address : addresses) {
    const std::string post = app::Utf8FromLocal(text::TrimBlanks(address));
    if (std::find(circumstances.posts.begin(), circumstances.posts.end(), post) ==
        circumstances.posts.end()) {
      circumstances.posts.push_back(post);
    }
  }
  for (const collector::CollectType kind : kinds) {
    if (std::find(circumstances.kinds.begin(), circumstances.kinds.end(), kind) ==
        circumstances.kinds.end()) {
      circumstances.kinds.push_back(kind);
    }
  }
  if (circumstances.collectedAt.empty() || started < circumstances.collectedAt) {
    circumstances.collectedAt = started;
  }
}

// The participants of the runs that journals record, with no request.
int FromJournals(const app::CollectOptions& options) {
  std::unordered_set<std::string> excluded;
  if (const int status = PrepareParticipants(options, excluded)) return status;
  participants::ParticipantTable table;
  participants::DrawCircumstances circumstances;
  app::JournalParticipants journals(table);
  for (const std::string& path : options.fromJournals) {
    std::string error;
    const std::optional<journal::RunDescription> run = journals.Read(path, error);
    if (!run) return Fail(kBadOptions, "cannot read the journal " + path + ": it " + error);
    AddCircumstances(circumstances, run->addresses, run->inputs.Types(), run->started);
  }
  return app::ConcludeParticipants(table, options, excluded, circumstances) ? 0 : kFailed;
}

// Prints the table of the journal at `path`.
int Report(const std::string& path, app::OutputEncoding encoding) {
  std::string error;
  const std::unique_ptr<journal::RunJournal> journal =
      journal::RunJournal::Open(path, false, error);
  if (!journal) return Fail(kBadOptions, "cannot read the journal " + path + ": it " + error);
  std::fputs(app::JournalReportTable(*journal, encoding).c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : Fail(kFailed, "cannot write to standard output");
}

// The run a journal records, as the options of a run that goes on with it: its addresses and
// inputs, and a delay given anew.
void TakeJournalRun(const journal::RunJournal& journal, app::CollectOptions& options,
                    std::vector<text::Text>& addresses) {
  const collector::RunInputs given = options.inputs;
  options.inputs = journal.run().inputs;
  if (std::find(options.given.begin(), options.given.end(), "--delay") != options.given.end()) {
    options.inputs.delay1Ms = given.delay1Ms;
    options.inputs.delay2Ms = given.delay2Ms;
  }
  options.serviceHost = journal.run().serviceHost;
  options.dedupe = journal.run().dedupe;
  addresses = journal.run().addresses;
}

// What a run starts from: its posts, its journal (a new one, or the one it goes on with), where
// that journal's run left each post and what it collected before.
struct RunStart {
  std::vector<text::Text> addresses;
  std::unique_ptr<journal::RunJournal> journal;
  std::vector<collector::PostResume> resume;
  std::string started;  // when the run began, as its journal records it
};

// A file the run writes that is one of its journals would be replaced by lines or a table: 0, or
// the exit status of that refusal, told.
int RefuseJournalAsOutput(const app::CollectOptions& options) {
  std::vector<std::string> journals = options.fromJournals;
  for (const std::optional<std::string>& journal : {options.journalFile, options.resumeFile}) {
    if (journal) journals.push_back(*journal);
  }
  const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
      {"--save", &options.saveFile},
      {"--participants", &options.participantsFile},
      {"--proof", &options.proofFile}};
  for (const std::string& journal : journals) {
    for (const auto& [option, file] : outputs) {
      if (*file && *file != "-" && journal::SameFile(**file, journal)) {
        return Fail(kBadOptions, std::string(option) + " " + **file + " names the journal " +
                                     journal + "; give the output a file of its own");
      }
    }
  }
  return 0;
}

// Reads what the run needs and checks, before any request, what can fail: 0, or the exit
// status of a failure already told.
int PrepareRun(app::CollectOptions& options, web::Session& session,
               std::unordered_set<std::string>& excluded, RunStart& start) {
  std::vector<text::Text>& addresses = start.addresses;
  std::unique_ptr<journal::RunJournal>& journal = start.journal;
  std::string error;
  if (options.resumeFile) {
    journal = journal::RunJournal::Open(*options.resumeFile, true, error);
    if (!journal) {
      return Fail(kBadOptions,
                  "cannot go on with the run of " + *options.resumeFile + ": it " + error);
    }
    TakeJournalRun(*journal, options, addresses);
    start.resume = journal->Resume();
  } else if (const int status = GatherAddresses(options, addresses)) {
    return status;
  }
  if (const int status = LoadCookieFile(options, session)) return status;
  // A save that cannot succeed is said before any request, not after the whole collection.
  if (options.saveFile && !platform::CheckReplaceable(*options.saveFile, error)) {
    return Fail(kFailed, "cannot save " + *options.saveFile + ": " + error);
  }
  if (const int status = PrepareParticipants(options, excluded)) return status;
  // A resumed run with no post left to read asks the service nothing.
  const bool postsLeft =
      !options.resumeFile ||
      std::any_of(start.resume.begin(), start.resume.end(),
                  [](const auto& post) { return collector::GoesOn(post.state); });
  if (postsLeft) {
    if (const int status = app::CheckLoginBeforeRun(options, session, addresses)) return status;
  }
  start.started = journal ? journal->run().started : journal::StartTimeNow();
  if (options.journalFile) {
    journal = journal::RunJournal::Create(
        *options.journalFile,
        {addresses, options.inputs, options.serviceHost, start.started, options.dedupe}, error);
    if (!journal) {
      return Fail(kBadOptions, "cannot record the run in " + *options.journalFile + ": " + error);
    }
  }
  return 0;
}

// The run's lines as the end writes them: with --save, a resumed run's are the whole run's,
// duplicates removed when asked (and then written, unless a draw takes their place).
std::vector<text::Text>& FinishedBlocks(app::ConsoleOutput& output, RunStart& start,
                                        const app::CollectOptions& options) {
  std::vector<text::Text>& blocks = output.keptBlocks();
  // A resumed run's file, and its lines without duplicates, hold the whole run's lines in the
  // order of the posts, as an uninterrupted run would have: the journal keeps every line shown,
  // a retried post's with the lines it gave before.
  if (options.resumeFile && (options.saveFile || options.dedupe)) {
    blocks.clear();
    blocks.push_back(start.journal->Lines());
  }
  if (options.dedupe) {
    text::Text all = JoinBlocks(blocks);
    collector::RemoveDuplicateLines(all);
    blocks.clear();
    blocks.push_back(std::move(all));
    if (!options.drawWinners) output.Write(blocks.front());
  }
  return blocks;
}

// A journalled run writes each page to standard output once the journal keeps it, so a kill can
// lose no line someone saw; a resumed run first writes the lines its killed run kept but had not
// written yet.
void WriteKeptPagesOnly(journal::RunJournal& journal, app::ConsoleOutput& output, bool resumed) {
  output.HoldPages();
  journal.SetLinesKept([&output] { return output.ReleasePages(); });
  if (!resumed || !output.writesPages()) return;
  const text::Text owed = journal.UnwrittenLines();
  if (owed.empty()) return;
  output.Write(owed);
  if (output.writeError().empty()) journal.LinesWritten();
}

// Makes `record` follow the run's items into `table`, those of the run a journal goes on with
// first.
void FollowParticipants(std::optional<participants::ParticipantRecord>& record,
                        participants::ParticipantTable& table, const app::CollectOptions& options,
                        const RunStart& start) {
  record.emplace(table, start.addresses, options.inputs);
  if (!options.resumeFile) return;
  start.journal->ForEachItem([&](text::Index listing, const collector::ListedUser& user,
                                 const journal::ItemOrigin& origin) {
    record->Take(listing, user, participants::ListedAt(origin.fetchedAt));
  });
}

int Collect(app::CollectOptions options) {
  if (options.reportFile) return Report(*options.reportFile, options.encoding);
  if (const int status = RefuseJournalAsOutput(options)) return status;
  if (!options.fromJournals.empty()) return FromJournals(options);
  web::Session session;
  session.share().SetProxy(options.proxy);
  if (options.checkLogin) {
    if (const int status = LoadCookieFile(options, session)) return status;
    return app::CheckLoginOnly(options, session);
  }
  std::unordered_set<std::string> excluded;
  RunStart start;
  if (const int status = PrepareRun(options, session, excluded, start)) return status;
  const std::vector<text::Text>& addresses = start.addresses;
  std::unique_ptr<journal::RunJournal>& journal = start.journal;
  std::string error;

  if (options.inputs.replies && options.inputs.interface == collector::ServiceInterface::kClassic) {
    std::fprintf(stderr,
                 "tervane-collect: replies need the current interface; --interface classic "
                 "collects the comments without them\n");
  }

  const bool followParticipants = options.participantsFile || options.drawWinners;
  participants::ParticipantTable table;
  std::optional<participants::ParticipantRecord> participantRecord;
  if (followParticipants) FollowParticipants(participantRecord, table, options, start);
  collector::RecordFanOut records{journal.get(), participantRecord ? &*participantRecord : nullptr};

  // Pages go to standard output as they come, unless duplicates must go first or a draw takes
  // their place; the result is kept in memory only when the end needs it.
  const bool keep = options.dedupe || options.saveFile;
  app::ConsoleOutput output(stdout, options.encoding, !options.dedupe && !options.drawWinners,
                            keep);
  output.addressList = AddressList(addresses);
  output.inputs = options.inputs;
  app::ConsoleProgress progress(stderr, !options.quiet, ::isatty(STDERR_FILENO) == 1, output);
  output.beforeWrite = [&progress] { progress.ClearStatusLine(); };
  if (options.resumeFile) progress.Resuming(start.resume, journal->LineCount());
  if (journal) WriteKeptPagesOnly(*journal, output, options.resumeFile.has_value());

  const app::InterruptionGuard interruption;
  collector::CollectionRun* running = nullptr;
  app::InterruptiblePump pump([&running] { running->RequestStop(); });
  collector::SessionPageSource pages(session, pump, options.timeoutSeconds);
  collector::CollectionRun run(output, pump, pages,
                               {.serviceHost = options.serviceHost,
                                .observer = &progress,
                                .record = records.empty() ? nullptr : &records});
  run.GoOnFrom(std::move(start.resume));
  running = &run;
  // With standard output gone and no file to save, nothing collected could reach anyone.
  if (!options.saveFile) {
    output.onWriteFailed = [&run] { run.RequestStop(collector::StopCause::kOutputClosed); };
  }
  run.StartOrStopCollection();
  const int signal = app::InterruptionGuard::Signal();
  progress.Finish(run.stop());

  std::vector<text::Text>& blocks = FinishedBlocks(output, start, options);
  // The file is written even when standard output failed, so the result is not lost.
  int status = signal != 0                                        ? 128 + signal
               : progress.Blocked() || progress.EveryPostFailed() ? kNothingCollected
                                                                  : 0;
  if (journal && !journal->writeError().empty()) {
    status = Fail(kJournalFailed,
                  "cannot write the journal " +
                      options.journalFile.value_or(options.resumeFile.value_or("")) + ": " +
                      journal->writeError() + "; the run stopped, what was kept can be resumed");
  }
  if (options.saveFile && !Save(options, blocks, error)) {
    status = Fail(kFailed, "cannot save " + *options.saveFile + ": " + error);
  }
  if (followParticipants) {
    participants::DrawCircumstances circumstances;
    AddCircumstances(circumstances, addresses, options.inputs.Types(), start.started);
    if (!app::ConcludeParticipants(table, options, excluded, circumstances)) status = kFailed;
  }
  if (!output.writeError().empty()) {
    status = Fail(kFailed, "cannot write to standard output: " + output.writeError());
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  platform::KeepFreedMemoryForReuse();
  // A closed standard output is an error of the write, reported and outlived, not a signal
  // that ends the program before the result is saved.
  std::signal(SIGPIPE, SIG_IGN);
  const app::ParsedCommandLine parsed =
      app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (parsed.action) {
    case app::ParsedCommandLine::Action::kHelp:
      std::fputs(app::Usage().c_str(), stdout);
      return 0;
    case app::ParsedCommandLine::Action::kVersion:
      std::printf("tervane-collect (Tervane) %s\n", TERVANE_VERSION);
      return 0;
    case app::ParsedCommandLine::Action::kError:
      // Every option error in one form: "unknown option '--x'; see --help".
      return Fail(kBadOptions, parsed.error + "; see --help");
    case app::ParsedCommandLine::Action::kCollect:
      break;
  }
  return Collect(parsed.options);
}
