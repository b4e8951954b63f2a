// Making a new run journal and opening an existing one: the checks that refuse a file that is
// no journal of ours, the upgrade of an earlier version, and the exclusive lock of a writer.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "journal/JournalCheck.h"
#include "journal/JournalFile.h"
#include "journal/JournalSchema.h"
#include "journal/RunJournal.h"

namespace journal {
namespace {

// Why `database` is no journal this program can go on with; nothing when it is one.
std::optional<std::string> Refusal(Database& database) {
  Statement check = database.Prepare("PRAGMA quick_check");
  if (!check.Step() || check.Bytes(0) != "ok") {
    const std::string why = database.LastError();
    return check.failed() ? OpenFailure(database, why) : "is damaged (" + check.Bytes(0) + ")";
  }
  Statement id = database.Prepare("PRAGMA application_id");
  if (!id.Step() || id.Integer(0) != kApplicationId) return "is not a run journal";
  Statement version = database.Prepare("PRAGMA user_version");
  if (!version.Step()) return "is damaged (" + database.LastError() + ")";
  if (version.Integer(0) > RunJournal::kSchemaVersion) {
    return "was written by a newer Tervane (journal version " + std::to_string(version.Integer(0)) +
           ")";
  }
  Statement kind = database.Prepare("SELECT kind FROM run");
  if (!kind.Step()) return "is damaged (it records no run)";
  if (kind.Bytes(0) != kCollectionRun) {
    return "records a run of another kind (" + kind.Bytes(0) + ")";
  }
  return DamageIn(database, static_cast<int>(version.Integer(0)));
}

// Writes the schema and `run`'s inputs and posts into a new database; false with `error`.
bool WriteNewJournal(Database& database, const RunDescription& run, std::string& error) {
  if (!database.Execute(kConnectionSettings, error) || !database.Execute(kSchema, error)) {
    return false;
  }
  const collector::RunInputs& inputs = run.inputs;
  Statement insert = database.Prepare(
      "INSERT INTO run VALUES ('collect', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'running', ?, 0)");
  insert.BindText(1, run.started).Bind(2, run.serviceHost);
  const std::vector<collector::CollectType> types = inputs.Types();
  const std::string listing = ListingText(inputs);  // bound, not copied: kept till the run
  insert.BindText(3, listing);
  if (inputs.itemShape) insert.Bind(4, static_cast<std::int64_t>(*inputs.itemShape));
  insert.Bind(5, inputs.lineTemplate).Bind(6, inputs.startPage).Bind(7, inputs.endPage);
  insert.Bind(8, inputs.delay1Ms).Bind(9, inputs.delay2Ms).Bind(10, inputs.dateOnly ? 1 : 0);
  insert.BindText(11, InterfaceName(inputs.interface)).Bind(12, run.dedupe ? 1 : 0);
  Statement post = database.Prepare("INSERT INTO post (number, address) VALUES (?, ?)");
  bool written = database.Execute("BEGIN", error) && insert.Run();
  // One row for each listing of each post, in the order the run reads them.
  std::int64_t number = 0;
  for (std::size_t i = 0; written && i < run.addresses.size() * types.size(); ++i) {
    written = post.Bind(1, ++number).Bind(2, run.addresses[i / types.size()]).Run();
  }
  if (written && database.Execute("COMMIT", error)) return true;
  if (error.empty()) error = database.LastError();
  return false;
}

}  // namespace

std::unique_ptr<RunJournal> RunJournal::Create(const std::filesystem::path& path,
                                               const RunDescription& run, std::string& error) {
  std::error_code exists;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, exists))) {
    error = "it exists already; a journal is never overwritten";
    return nullptr;
  }
  const bool made = CreateWhole(
      path,
      [&](const std::filesystem::path& temporary) {
        Database database(temporary.string(), true, false, error);
        if (!database.open()) {
          error = "it " + OpenFailure(database, error);
          return false;
        }
        if (WriteNewJournal(database, run, error)) return true;
        error = "it " + OpenFailure(database, error);
        return false;
      },
      error);
  if (!made) return nullptr;
  std::unique_ptr<RunJournal> journal = Open(path, true, error);
  if (!journal) error = "it " + error;
  return journal;
}

namespace {

// The inputs of the run a journal records; false when a value cannot be read.
void ReadRun(Database& reading, RunDescription& run) {
  Statement select = reading.Prepare(
      "SELECT started, service_host, listing, item_shape, template, start_page, end_page, "
      "delay1, delay2, date_only, interface FROM run");
  select.Step();
  run.started = select.Bytes(0);
  run.serviceHost = select.Bytes(1);
  ReadListingText(select.Bytes(2), run.inputs);
  if (const std::optional<std::int64_t> shape = select.OptionalInteger(3)) {
    run.inputs.itemShape = static_cast<collector::ItemShape>(*shape);
  }
  run.inputs.lineTemplate = select.Bytes(4);
  run.inputs.startPage = select.Integer(5);
  run.inputs.endPage = select.Integer(6);
  run.inputs.delay1Ms = select.Integer(7);
  run.inputs.delay2Ms = select.Integer(8);
  run.inputs.dateOnly = select.Integer(9) != 0;
  run.inputs.interface = InterfaceOf(select.Bytes(10));
  Statement posts =
      reading.Prepare("SELECT address FROM post WHERE (number - 1) % ? = 0 ORDER BY number");
  posts.Bind(1, static_cast<std::int64_t>(run.inputs.Types().size()));
  while (posts.Step()) {
    run.addresses.push_back(posts.Bytes(0));
  }
  Statement version = reading.Prepare("PRAGMA user_version");
  version.Step();
  run.version = static_cast<int>(version.Integer(0));
  if (run.version >= 3) {
    Statement dedupe = reading.Prepare("SELECT dedupe FROM run");
    run.dedupe = dedupe.Step() && dedupe.Integer(0) != 0;
  }
}

// Takes a journal of an earlier version up to this one; false with `error`.
bool Upgrade(Database& database, int version, std::string& error) {
  std::string steps = "BEGIN;";
  if (version < 2) steps += kToVersion2;
  steps += kToVersion3;
  steps += "COMMIT;";
  if (database.Execute(steps, error)) return true;
  std::string ignored;
  database.Execute("ROLLBACK", ignored);
  return false;
}

}  // namespace

std::unique_ptr<RunJournal> RunJournal::Open(const std::filesystem::path& path, bool forWriting,
                                             std::string& error) {
  std::error_code missing;
  if (!std::filesystem::is_regular_file(path, missing)) {
    error = std::filesystem::exists(path, missing) ? "is not a file" : "does not exist";
    return nullptr;
  }
  RunDescription run;
  {
    Database reading(path.string(), false, true, error);
    if (!reading.open()) {
      error = OpenFailure(reading, error);
      return nullptr;
    }
    if (const std::optional<std::string> refusal = Refusal(reading)) {
      error = *refusal;
      return nullptr;
    }
    ReadRun(reading, run);
  }
  auto database = std::make_unique<Database>(path.string(), false, !forWriting, error);
  if (!database->open()) {
    error = OpenFailure(*database, error);
    return nullptr;
  }
  if (forWriting) {
    // The exclusive lock is taken now and held until the journal is closed: a second run on it
    // is refused here, before it makes a request.
    if (database->ReadOnly()) {
      error = "is read-only";
      return nullptr;
    }
    if (!database->Execute(kConnectionSettings, error) ||
        !database->Execute("BEGIN EXCLUSIVE; COMMIT;", error) ||
        (run.version < kSchemaVersion && !Upgrade(*database, run.version, error))) {
      error = OpenFailure(*database, error);
      return nullptr;
    }
    run.version = kSchemaVersion;
  }
  return std::unique_ptr<RunJournal>(new RunJournal(std::move(database), std::move(run)));
}

}  // namespace journal
