// The window collecting a large run from the simulator, its collection page shown: one post of
// PAGES comment pages of 50 users, delays 0. On a display (run it under `xvfb-run -a`) the
// window is drawn as a user would see it; without one it runs on the offscreen platform. While
// it runs, a thread posts an event to the window's thread every 5 ms, and the time from posting
// to handling is what a user would feel as the window's lag. The same pages collected without a
// window (the headless collection run over a plain panel) in the same iteration are the
// reference rate.
//
// Counters: pages_per_s (the window), headless_pages_per_s and ratio_to_headless (the window's
// rate over the headless one; the window should reach at least half of it); latency_p50_ms,
// latency_p99_ms, latency_max_ms and probes (the lag); output_lines (the lines the output box
// holds, which must be every listed user); rss_before_MiB and peak_rss_MiB (the process before
// the first run and at its highest so far).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "BenchRun.h"
#include "BenchSimulator.h"
#include "RateComparison.h"
#include "browser/BrowserProfile.h"
#include "browser/EngineSetup.h"
#include "collector/run/CollectionRun.h"
#include "collector/run/ValuePanel.h"
#include "collector/walk/SessionPageSource.h"
#include "platform/HeadlessEventPump.h"
#include "settings/SettingsStore.h"
#include "ui/common/ControlNames.h"
#include "ui/common/Desktop.h"
#include "ui/common/PageControl.h"
#include "web/Session.h"
#include "window/MainWindow.h"
#include "window/WindowControlTable.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kUsersPerPage = 50;
constexpr auto kProbeInterval = std::chrono::milliseconds(5);
constexpr qint64 kSettleMs = 2000;

// An event that carries the moment it was posted.
class ProbeEvent : public QEvent {
 public:
  static QEvent::Type ProbeType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  ProbeEvent() : QEvent(ProbeType()), posted(Clock::now()) {}
  const Clock::time_point posted;
};

// Records, on the window's thread, how long each posted probe waited to be handled; a thread of
// its own posts them for as long as the probe lives.
class LatencyProbe : public QObject {
 public:
  LatencyProbe() {
    m_poster = std::jthread([this](const std::stop_token& stop) {
      while (!stop.stop_requested()) {
        QCoreApplication::postEvent(this, new ProbeEvent);
        std::this_thread::sleep_for(kProbeInterval);
      }
    });
  }
  ~LatencyProbe() override {
    m_poster.request_stop();
    m_poster.join();
    QCoreApplication::removePostedEvents(this);
  }
  LatencyProbe(const LatencyProbe&) = delete;
  LatencyProbe& operator=(const LatencyProbe&) = delete;

  // The latencies seen so far, in milliseconds, sorted.
  std::vector<double> Sorted() const {
    std::vector<double> sorted = m_latenciesMs;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != ProbeEvent::ProbeType()) return QObject::event(event);
    const auto waited = Clock::now() - static_cast<ProbeEvent*>(event)->posted;
    m_latenciesMs.push_back(std::chrono::duration<double, std::milli>(waited).count());
    return true;
  }

 private:
  std::vector<double> m_latenciesMs;
  std::jthread m_poster;
};

double Percentile(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  const auto at = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1));
  return sorted[at];
}

// Answers the window's dialogs at once, so the completion message does not wait for a user.
class QuietDesktop final : public ui::Desktop {
 public:
  void ShowMessage(QWidget*, const QString&) override {}
  void ShowLongMessage(QWidget*, const QString&) override {}
  ui::SaveChoice ChooseSaveFile(QWidget*, const ui::SaveDialogTexts&) override { return {}; }
  ui::ContinueAnswer AskToContinue(QWidget*, const QString&) override {
    return ui::ContinueAnswer::kRestart;
  }
  QStringList ChooseOpenFiles(QWidget*, const QString&, const QStringList&,
                              const QString&) override {
    return {};
  }
};

double CurrentResidentMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// The window and what it needs, in a folder of its own.
class BenchWindow {
 public:
  explicit BenchWindow(const sim::Simulator& simulator)
      // Built with append: GCC 12 at -O3 warns falsely (-Wrestrict) about "..." + std::string.
      : m_folder(std::filesystem::temp_directory_path() /
                 std::string("tervane-window-bench-")
                     .append(std::to_string(QCoreApplication::applicationPid()))),
        m_browser(m_folder, m_session.share()),
        m_window(m_store, m_desktop, m_browser.profile(), m_session,
                 QString::fromStdString(simulator.ServiceHost())) {
    m_store.SetFile(m_folder / "tervane.ini");
    Find<QLineEdit>(ui::names::kDelay1)->setText(QStringLiteral("0"));
    Find<QLineEdit>(ui::names::kDelay2)->setText(QStringLiteral("0"));
    Find<QPlainTextEdit>(ui::names::kAddressList)
        ->setPlainText(QString::fromStdString(simulator.PostAddresses()[0]));
    Find<ui::PageControl>(ui::names::kPageControl)->SetCurrentPage(ui::kCollectionPage);
    m_window.show();
    // A user collects in a window that has been open a while: the browser engine's start-up,
    // whose threads and processes share the machine with the run, is over first.
    QElapsedTimer open;
    open.start();
    while (open.elapsed() < kSettleMs)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  ~BenchWindow() { std::filesystem::remove_all(m_folder); }
  BenchWindow(const BenchWindow&) = delete;
  BenchWindow& operator=(const BenchWindow&) = delete;

  template <typename Widget>
  Widget* Find(const char* name) {
    return m_window.findChild<Widget*>(QString::fromUtf8(name));
  }
  // Presses the start button; returns when the run has ended.
  void Collect() { Find<QPushButton>(ui::names::kStartButton)->click(); }
  int OutputLines() {
    // The last line's line break leaves one empty block after it.
    return Find<QPlainTextEdit>(ui::names::kOutput)->document()->blockCount() - 1;
  }

 private:
  std::filesystem::path m_folder;
  web::Session m_session;
  browser::BrowserProfile m_browser;
  settings::SettingsStore m_store;
  QuietDesktop m_desktop;
  ui::MainWindow m_window;
};

void WindowStaysResponsive(benchmark::State& state) {
  const auto pages = static_cast<int>(state.range(0));
  const double residentBefore = CurrentResidentMiB();
  const std::unique_ptr<sim::Simulator> simulator = StartSimulator(state, pages, kUsersPerPage);
  if (!simulator) return;
  BenchWindow window(*simulator);
  std::vector<double> latencies;
  int outputLines = 0;
  const auto inWindow = [&] {
    LatencyProbe probe;
    window.Collect();
    QCoreApplication::sendPostedEvents(&probe);
    latencies = probe.Sorted();
    outputLines = window.OutputLines();
    return outputLines == pages * kUsersPerPage;
  };
  const auto headless = [&] {
    collector::ValuePanel panel;
    panel.addressList = simulator->PostAddresses()[0];
    panel.inputs.delay1Ms = 0;
    panel.inputs.delay2Ms = 0;
    platform::HeadlessEventPump pump;
    web::Session session;
    collector::SessionPageSource pages(session, pump);
    collector::CollectionRun run(panel, pump, pages, {.serviceHost = simulator->ServiceHost()});
    run.StartOrStopCollection();
    return panel.output.size() > 0;
  };
  CompareRates(state, {pages, "pages"}, inWindow, headless, "headless");
  state.counters["latency_p50_ms"] = Percentile(latencies, 0.50);
  state.counters["latency_p99_ms"] = Percentile(latencies, 0.99);
  state.counters["latency_max_ms"] = latencies.empty() ? 0 : latencies.back();
  state.counters["probes"] = static_cast<double>(latencies.size());
  state.counters["output_lines"] = outputLines;
  state.counters["rss_before_MiB"] = residentBefore;
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
}
BENCHMARK(WindowStaysResponsive)
    ->Arg(200)
    ->Arg(2000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  browser::PrepareBrowserEngine();
  // The window is drawn on the display there is (Xvfb's, for one); without one, or a platform the
  // caller chose, it runs on the offscreen platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  return RunBenchmarks(argc, argv);
}
