#pragma once

// A collection page on its own against the simulator, for the tests of the page.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
#include <string>
#include <vector>

#include "RecordingDesktop.h"
#include "StandalonePage.h"
#include "support/SimProcess.h"
#include "support/TestText.h"
#include "ui/common/ControlNames.h"
#include "ui/common/WidgetText.h"

namespace test {

// The simulator's options for 2 posts x 3 users and `more`.
inline std::vector<std::string> SmallSim(std::vector<std::string> more) {
  more.insert(more.begin(), {"--seed", "9", "--posts", "2", "--users", "3"});
  return more;
}
// A collection page on a simulator started with `simOptions`, delays 0, with the simulator's
// post addresses in the address box.
struct SimulatedPage {
  explicit SimulatedPage(const std::vector<std::string>& simOptions,
                         std::optional<double> pageTimeLimitSeconds = std::nullopt)
      : sim([&] {
          std::vector<std::string> options{"--fixtures", fixtures.path().string()};
          options.insert(options.end(), simOptions.begin(), simOptions.end());
          return options;
        }()),
        standalone(desktop, QString::fromStdString(sim.serviceHost()), pageTimeLimitSeconds),
        window(standalone.page) {
    Box(ui::names::kDelay1)->setText(QStringLiteral("0"));
    Box(ui::names::kDelay2)->setText(QStringLiteral("0"));
    window.findChild<QPlainTextEdit*>(QString::fromUtf8(ui::names::kAddressList))
        ->setPlainText(ui::PlainLines(test::FileContent(fixtures.path() / "addresses.txt")));
    window.show();
  }
  QLineEdit* Box(const char* name) { return window.findChild<QLineEdit*>(QString::fromUtf8(name)); }
  QPushButton* StartButton() {
    return window.findChild<QPushButton*>(QString::fromUtf8(ui::names::kStartButton));
  }
  text::Text Output() {
    return ui::LocalLines(
        window.findChild<QPlainTextEdit*>(QString::fromUtf8(ui::names::kOutput))->toPlainText());
  }
  std::string Expected() {
    return test::FileContent(fixtures.path() / "expected-comment-date.txt");
  }

  test::TempDir fixtures;
  test::SimProcess sim;
  test::RecordingDesktop desktop;
  test::StandalonePage standalone;
  ui::CollectionPage& window;
};

}  // namespace test
