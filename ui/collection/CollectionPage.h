#pragma once

// The collection page: the post addresses, the choice of listing, the page range and delays, the
// proxy, the start button, the output box and its tools. It is the collection panel of its runs.

#include <QWidget>
#include <array>
#include <functional>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>
#include "collector/progress/CollectionPanel.h"

#include "collector/run/CollectionRun.h"
#include "journal/RunShelf.h"
#include "settings/SettingsStore.h"
#include "ui/collection/OutputGroup.h"
#include "ui/collection/ProxyRow.h"
#include "ui/collection/ResultTools.h"
#include "ui/common/ControlSet.h"
#include "ui/common/RunJournals.h"
#include "ui/common/SaveFolders.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ui {

class Desktop;
class NumberBox;

class CollectionPage final : public QWidget, public collector::CollectionPanel {
 public:
  // Runs take their pages from `pages` (which must outlive the page) and let `pump` run events
  // while they wait. The example addresses name `serviceHost`.
  CollectionPage(Desktop& desktop, platform::EventPump& pump, collector::PageSource& pages,
                 collector::RunSetup setup, const QString& serviceHost);

  collector::CollectionRun& run() { return m_run; }
  // Each run from now on is recorded in a journal of its own in `folder`; a run with the same
  // addresses and choices as a last run that did not finish asks whether to go on with it.
  void KeepJournalsIn(const std::filesystem::path& folder) {
    m_journals.emplace(m_desktop, folder);
  }
  // The journals of the window's runs, when they are kept.
  RunJournals* journals() { return m_journals ? &*m_journals : nullptr; }
  const text::Text& serviceHost() const { return m_serviceHost; }
  // The folders the window's saves were last made in, kept with the settings.
  SaveFolders& saveFolders() { return m_saveFolders; }
  // Where the page sends the user to act on the service (log in, solve a captcha): the window's
  // browser page. Until it is set, nothing happens.
  void SetServicePageShower(std::function<void(const QString& address)> show) {
    m_showServicePage = std::move(show);
  }

  // What must agree before a run of this page or of the participants page starts (the login);
  // a run starts only when it gives true.
  void SetRunGate(std::function<bool()> gate) { m_runGate = std::move(gate); }
  // Before the gate, the proxy row is read: a proxy address that is none is said and nothing
  // starts; otherwise the proxy is applied, so a change takes effect from the next run. A press
  // while the gate asks (its question lets events run) starts nothing.
  bool RunGateOpen();

  // Where the proxy row's proxy goes (the session of the window's requests, the browser's
  // proxy): at once, whenever the row names another valid proxy, and before each run.
  void SetProxyApplier(std::function<void(const web::ProxySetting&)> apply);

  // Locks the inputs that decide what a run collects (the addresses and 粘贴, the listings, the
  // pages, the delays, the template, 时间只取日期部分, 接口 and 代理) while a run of this page
  // or of the participants page goes, and unlocks them after. The address box stays readable.
  void SetInputsLocked(bool locked);

  // The choices and boxes kept between sessions, written in one replacement of the store's
  // file; false when that failed, with the store's lastError saying why.
  bool SaveSettings(settings::SettingsStore& store);
  void LoadSettings(settings::SettingsStore& store);

  // The panel. The boxes' texts are read as the window has always read them: a leading whole
  // number (full-width digits too), and 0 for a text without one, so "尾页" (last page) reads 0.
  text::Text AddressList() const override;
  collector::RunInputs Inputs() const override;

  text::Text StartButtonCaption() const override;
  void SetStartButtonCaption(text::TextView caption) override;
  void SetCollectGroupCaption(text::TextView caption) override;
  void SetOutputGroupCaption(text::TextView caption) override;

  void ClearOutput() override;
  // Adds at the end whatever the caret's place; the lines reach the box within a frame, and when
  // the view was showing the end, it follows them.
  void AppendOutput(text::TextView lines) override;
  // Nothing once the page's window has been closed.
  void ShowMessage(text::TextView message) override;
  void ShowServicePage(text::TextView address) override;

 protected:
  // The address box and the output box take the room of a page larger than its design size.
  void resizeEvent(QResizeEvent* event) override;
  // Up and Down move along the row of listing choices as Left and Right do.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class StoredControlSet;

  void ShowDefaultInputs(const QString& serviceHost);
  // Runs `set` with the listing choices free to be set each on its own, as the settings file
  // may hold them (two chosen, or none), and makes them one group again after.
  void SetChoicesOneByOne(const std::function<void()>& set);
  void BindEvents();
  // Before a run: its journal, a new one or the unfinished last one the user goes on with; false
  // when the user cancelled, and no run starts.
  bool PrepareJournal();
  // Tells of a journal that could not be written in full, and lets it go.
  void EndJournal();
  // Gives the proxy row's proxy to the applier, when it is a valid one; false when it is not.
  bool ApplyProxy();

  Desktop& m_desktop;
  ControlSet m_controls;
  // The button of each row of the listing kinds, and the radio buttons among them.
  std::array<QAbstractButton*, collector::kListingKinds.size()> m_kindButtons;
  std::vector<QRadioButton*> m_choices;
  QCheckBox* m_dateOnly;
  QPushButton* m_pasteButton;
  QPlainTextEdit* m_addressList;
  NumberBox* m_startPage;
  NumberBox* m_endPage;
  NumberBox* m_delay1;
  NumberBox* m_delay2;
  QPushButton* m_startButton;
  QGroupBox* m_collectGroup;
  QLineEdit* m_lineTemplate;
  QPushButton* m_dedupeButton;
  QPushButton* m_copyButton;
  QPushButton* m_saveAsButton;
  QComboBox* m_interface;
  QComboBox* m_proxyChoice;
  QLineEdit* m_proxyAddress;
  ProxyRow m_proxyRow;
  std::function<void(const web::ProxySetting&)> m_applyProxy;
  OutputGroup m_outputGroup;
  std::function<void(const QString&)> m_showServicePage;
  std::function<bool()> m_runGate;
  bool m_askingGate = false;
  text::Text m_serviceHost;
  collector::CollectionRun m_run;
  SaveFolders m_saveFolders;
  ResultTools m_resultTools;
  std::optional<RunJournals> m_journals;
  std::unique_ptr<journal::RunJournal> m_journal;  // the journal of the run under way
};

}  // namespace ui
