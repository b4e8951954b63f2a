// tervane-charts: the charts of the runs that journals record, written as PNG and SVG files
// without a window, on Qt's offscreen platform.

#include <QApplication>
#include <QChart>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "statistics/RunStatistics.h"
#include "ui/charts/ChartFigures.h"
#include "ui/charts/ChartFiles.h"

namespace {

constexpr int kWriteFailed = 1;
constexpr int kBadOptions = 2;
constexpr int kSmallest = 200;
constexpr int kLargest = 10000;

constexpr const char* kUsage =
    R"(Usage: tervane-charts --output DIR [--width W] [--height H] JOURNAL...
Writes the charts of the runs that the journals JOURNAL record (made by
tervane-collect --journal or the Tervane window) into the folder DIR, each as
PNG and SVG: activity (items per hour, or per day when the run spans more than
three days, per listing), places (the comments' IP regions: the 15 most
frequent, the rest as 其他, none as 未知), participants (the 20 users with the
most items, by listing) and coverage (each post's listings collected against
the service's count, coloured by why the list ended). Each listed item counts
once, however many of the journals hold it, as tervane-collect --from-journal
counts it. No display is needed.
  --output DIR                 the folder to write into (made when missing)
  --width W                    the charts' width in pixels (default 1200)
  --height H                   the charts' height in pixels (default 800)
  -h, --help                   show this help
  --version                    show the version

Exit status: 0 when every chart was written, 1 when a file or the folder could
not be written, 2 for bad options or a journal that cannot be read (one line
says which).
)";

struct ChartsOptions {
  std::string output;
  int width = 1200;
  int height = 800;
  std::vector<std::string> journals;
  bool help = false;
  bool version = false;
};

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "tervane-charts: %s\n", message.c_str());
  return status;
}

std::optional<int> PixelsOf(const std::string& text) {
  if (text.empty() || text.size() > 5 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int value = std::stoi(text);
  if (value < kSmallest || value > kLargest) return std::nullopt;
  return value;
}

// Reads the command line into `options`; the one-line error when it is no valid one.
std::optional<std::string> Parse(int argc, char** argv, ChartsOptions& options) {
  const std::string see = "; see --help";
  for (int at = 1; at < argc; ++at) {
    const std::string argument = argv[at];
    if (argument == "-h" || argument == "--help") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--output" || argument == "--width" || argument == "--height") {
      if (at + 1 >= argc) return argument + " needs a value" + see;
      const std::string value = argv[++at];
      if (argument == "--output") {
        options.output = value;
        continue;
      }
      const std::optional<int> pixels = PixelsOf(value);
      if (!pixels) {
        return argument + " needs a whole number from " + std::to_string(kSmallest) + " to " +
               std::to_string(kLargest) + ", not '" + value + "'" + see;
      }
      (argument == "--width" ? options.width : options.height) = *pixels;
    } else if (argument.starts_with("-") && argument != "-") {
      return "unknown option '" + argument + "'" + see;
    } else {
      options.journals.push_back(argument);
    }
  }
  if (options.help || options.version) return std::nullopt;
  if (options.output.empty()) return "--output DIR is needed" + see;
  if (options.journals.empty()) return "no journal given" + see;
  return std::nullopt;
}

// Writes the four charts of `statistics` into the output folder.
int WriteCharts(const statistics::RunStatistics& statistics, const ChartsOptions& options) {
  std::error_code error;
  std::filesystem::create_directories(options.output, error);
  if (error) {
    return Fail(kWriteFailed, "cannot make the folder " + options.output + ": " + error.message());
  }
  const QDir folder(QString::fromStdString(options.output));
  for (const ui::ChartName& name : ui::kChartNames) {
    const std::unique_ptr<QChart> chart = ui::MakeChart(name.kind, statistics);
    for (const auto& [format, extension] :
         {std::pair{ui::ChartFormat::kPng, ".png"}, std::pair{ui::ChartFormat::kSvg, ".svg"}}) {
      const QString path = folder.filePath(QString::fromUtf8(name.fileName) + extension);
      QString why;
      if (!ui::WriteChart(*chart, QSize(options.width, options.height), format, path, why)) {
        return Fail(kWriteFailed, "cannot write " + path.toStdString() + ": " + why.toStdString());
      }
    }
  }
  return 0;
}

// Qt's own notes (a missing runtime folder, a font it chose) are no concern of the charts' reader.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "tervane-charts: %s\n", message.toLocal8Bit().constData());
  }
}

}  // namespace

int main(int argc, char** argv) {
  ChartsOptions options;
  if (const std::optional<std::string> error = Parse(argc, argv, options)) {
    return Fail(kBadOptions, *error);
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::puts("tervane-charts (Tervane) " TERVANE_VERSION);
    return 0;
  }
  statistics::RunStatistics statistics;
  for (const std::string& path : options.journals) {
    std::string error;
    if (!statistics.Read(path, error)) {
      return Fail(kBadOptions, "cannot read the journal " + path + ": it " + error);
    }
  }
  // The charts are drawn off screen: no X server or compositor is needed, nor used when there.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler(QuietQt);
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  return WriteCharts(statistics, options);
}
