/*
 * Builds and drives the collection page. The constructor creates the controls from
 * CollectionPageTable, keeps pointers to them by name, fills in the defaults and connects the
 * buttons. The start button's handler checks the addresses, the proxy and an optional gate,
 * prepares a journal, locks the inputs and calls m_run.StartOrStopCollection. A press while the
 * run is still going reaches the same handler nested inside that call and only asks the run to
 * stop. The run reports back through the caption, output and message methods. StoredControlSet
 * lets the settings store read and write the same controls.
 */
#include "ui/collection/CollectionPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "settings/CollectionSettings.h"
#include "text/Conversions.h"
#include "text/TextOps.h"
#include "ui/collection/CollectionPageTable.h"
#include "ui/common/AddressCheck.h"
#include "ui/common/ControlNames.h"
#include "ui/common/Desktop.h"
#include "ui/common/HelpText.h"
#include "ui/common/NumberBox.h"
#include "ui/common/SettingControls.h"
#include "ui/common/WidgetText.h"

namespace ui {
namespace {

// What the end page box shows for "to the last page".
const QString kLastPageText = QStringLiteral("尾页");

// A box's number as the window reads it.
long long NumberIn(const QLineEdit& box) {
  return text::ToInteger(LocalFromQString(box.text()));
}

QString EndPageText(text::Index page) {
  // A page of 0 or below shows 尾页: 5 shows "5", and 0 shows 尾页.
  return page > 0 ? QString::number(page) : kLastPageText;
}

}  // namespace

// Members are initialised in declaration order. The control pointers read m_controls, and m_run
// and m_resultTools use the output group, so these must be declared after what they use.
CollectionPage::CollectionPage(Desktop& desktop, platform::EventPump& pump,
                               collector::PageSource& pages, collector::RunSetup setup,
                               const QString& serviceHost)
    : m_desktop(desktop),
      m_controls(*this, CollectionPageTable()),
      m_kindButtons(),
      m_dateOnly(m_controls.Get<QCheckBox>(names::kDateOnlyBox)),
      m_pasteButton(m_controls.Get<QPushButton>(names::kPasteButton)),
      m_addressList(m_controls.Get<QPlainTextEdit>(names::kAddressList)),
      m_startPage(m_controls.Get<NumberBox>(names::kStartPage)),
      m_endPage(m_controls.Get<NumberBox>(names::kEndPage)),
      m_delay1(m_controls.Get<NumberBox>(names::kDelay1)),
      m_delay2(m_controls.Get<NumberBox>(names::kDelay2)),
      m_startButton(m_controls.Get<QPushButton>(names::kStartButton)),
      m_collectGroup(m_controls.Get<QGroupBox>(names::kCollectGroup)),
      m_lineTemplate(m_controls.Get<QLineEdit>(names::kLineTemplate)),
      m_dedupeButton(m_controls.Get<QPushButton>(names::kDedupeButton)),
      m_copyButton(m_controls.Get<QPushButton>(names::kCopyButton)),
      m_saveAsButton(m_controls.Get<QPushButton>(names::kSaveAsButton)),
      m_interface(m_controls.Get<QComboBox>(names::kInterfaceChoice)),
      m_proxyChoice(m_controls.Get<QComboBox>(names::kProxyChoice)),
      m_proxyAddress(m_controls.Get<QLineEdit>(names::kProxyAddress)),
      m_proxyRow(*m_proxyChoice, *m_proxyAddress),
      m_outputGroup(*m_controls.Get<QGroupBox>(names::kOutputGroup),
                    *m_controls.Get<QPlainTextEdit>(names::kOutput)),
      m_serviceHost(setup.serviceHost),
      m_run(*this, pump, pages, std::move(setup)),
      m_resultTools(m_outputGroup, *m_addressList, *m_lineTemplate, desktop, m_saveFolders, *this) {
  // Post listings are radio buttons and the other kinds are check boxes, both found by the kind's
  // windowChoice name. Only the radios go into m_choices and get the arrow-key filter.
  for (std::size_t row = 0; row < m_kindButtons.size(); ++row) {
    const collector::ListingKind& kind = collector::kListingKinds[row];
    if (!kind.IsPostListing()) {
      m_kindButtons[row] = m_controls.Get<QCheckBox>(kind.windowChoice);
      continue;
    }
    QRadioButton* choice = m_controls.Get<QRadioButton>(kind.windowChoice);
    m_kindButtons[row] = choice;
    m_choices.push_back(choice);
    choice->installEventFilter(this);
  }
  for (const collector::ServiceInterfaceName& name : collector::kServiceInterfaceNames) {
    // The combo's items follow kServiceInterfaceNames, so Inputs can map the current index back
    // into that table.
    m_interface->addItem(QStringFromLocal(name.settingsValue));
  }
  m_interface->setToolTip(QStringLiteral("接口：自动先试经典接口，不行再用新版接口"));
  m_controls.SetAccessibleNames(CollectionPageFieldNames());
  m_endPage->SetWordForEnd(kLastPageText);
  ShowDefaultInputs(serviceHost);
  BindEvents();
}

bool CollectionPage::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are handled here; every other event goes on to QWidget's filter.
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const int along = key->key() == Qt::Key_Up     ? Qt::Key_Left
                    : key->key() == Qt::Key_Down ? Qt::Key_Right
                                                 : 0;
  // Only an unmodified Up or Down on a listing radio is changed. Every other key press returns
  // false and reaches the radio unchanged.
  if (along == 0 || key->modifiers() != Qt::NoModifier) return false;
  QKeyEvent moved(QEvent::KeyPress, along, Qt::NoModifier);
  // The radio receives Left for Up and Right for Down, and the original key is swallowed.
  QCoreApplication::sendEvent(watched, &moved);
  return true;
}

void CollectionPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Controls are repositioned from their design-size layout on every resize.
  LayOutGrowth(m_controls, CollectionPageTable(), CollectionPageGrowth(), *this,
               kCollectionPageDesignSize);
}

void CollectionPage::ShowDefaultInputs(const QString& serviceHost) {
  const collector::RunInputs defaults;
  collector::KindChoices chosen = collector::ChoicesFor(defaults.type);
  // The reply choice is taken from defaults.replies, over whatever ChoicesFor gave that row.
  chosen[static_cast<std::size_t>(collector::CollectType::Reply)] = defaults.replies;
  SetChoicesOneByOne([&] {
    for (std::size_t row = 0; row < m_kindButtons.size(); ++row) {
      m_kindButtons[row]->setChecked(chosen[row]);
    }
  });
  m_dateOnly->setChecked(defaults.dateOnly);
  // The enum's number is used as the combo index.
  m_interface->setCurrentIndex(static_cast<int>(defaults.interface));
  m_addressList->setPlainText(ExamplePostAddresses(serviceHost).join(QLatin1Char('\n')));
  m_lineTemplate->setText(QStringFromLocal(defaults.lineTemplate));
  m_startPage->setText(QString::number(defaults.startPage));
  m_endPage->setText(EndPageText(defaults.endPage));
  m_delay1->setText(QString::number(defaults.delay1Ms));
  m_delay2->setText(QString::number(defaults.delay2Ms));
}

bool CollectionPage::PrepareJournal() {
  RunJournals::Prepared prepared =
      m_journals->Prepare(this, DescribeRun(AddressList(), Inputs(), m_serviceHost));
  if (prepared.cancelled) return false;
  m_journal = std::move(prepared.journal);
  // When a journal is resumed, its saved progress and lines go to the run before it starts.
  if (!prepared.resume.empty()) m_run.GoOnFrom(std::move(prepared.resume), m_journal->Lines());
  m_run.SetRecord(m_journal.get());
  return true;
}

void CollectionPage::EndJournal() {
  // The run drops its record before the journal that record points to is destroyed.
  if (m_journals) m_journals->End(this, m_journal.get());
  m_run.SetRecord(nullptr);
  m_journal.reset();
}

bool CollectionPage::RunGateOpen() {
  // A press made while m_runGate is still asking gets false, so the gate is never asked twice at
  // once.
  if (m_askingGate) return false;
  // A proxy row that gives no setting is reported, and nothing starts.
  if (!ApplyProxy()) {
    m_desktop.ShowMessage(this, m_proxyRow.Problem());
    return false;
  }
  if (!m_runGate) return true;
  m_askingGate = true;
  const bool open = m_runGate();
  m_askingGate = false;
  return open;
}

void CollectionPage::SetProxyApplier(std::function<void(const web::ProxySetting&)> apply) {
  m_applyProxy = std::move(apply);
  // The proxy is applied at once, so the current choice is in effect before the user changes
  // anything.
  ApplyProxy();
}

bool CollectionPage::ApplyProxy() {
  const std::optional<web::ProxySetting> proxy = m_proxyRow.Setting();
  // An unusable proxy row gives no setting, so the result is false and nothing is applied.
  if (!proxy) return false;
  if (m_applyProxy) m_applyProxy(*proxy);
  return true;
}

void CollectionPage::SetInputsLocked(bool locked) {
  std::vector<QWidget*> inputs{m_dateOnly, m_pasteButton, m_startPage,    m_endPage,
                               m_delay1,   m_delay2,      m_lineTemplate, m_interface};
  inputs.insert(inputs.end(), m_kindButtons.begin(), m_kindButtons.end());
  for (QWidget* input : inputs) {
    input->setEnabled(!locked);
  }
  // The address list becomes read-only rather than disabled. The start button is not in the list,
  // so it stays pressable to stop the run.
  m_addressList->setReadOnly(locked);
  m_proxyRow.SetLocked(locked);
}

void CollectionPage::SetChoicesOneByOne(const std::function<void()>& set) {
  for (QRadioButton* choice : m_choices) {
    // A checked auto-exclusive radio ignores setChecked(false), so exclusivity is lifted while
    // `set` runs and restored afterwards.
    choice->setAutoExclusive(false);
  }
  set();
  for (QRadioButton* choice : m_choices) {
    choice->setAutoExclusive(true);
  }
}

void CollectionPage::BindEvents() {
  connect(m_startButton, &QPushButton::clicked, this, [this] {
    // This is taken before the run is called: true when this press starts a run, false when it
    // stops one.
    const bool starting = !m_run.running();
    // A line that is no post address is said before any request, and nothing starts.
    if (const QString bad = starting ? BadAddressMessage(AddressList()) : QString();
        !bad.isEmpty()) {
      m_desktop.ShowMessage(this, bad);
      return;
    }
    if (starting && !RunGateOpen()) return;
    if (starting && m_journals && !PrepareJournal()) return;
    if (starting) SetInputsLocked(true);
    // When starting, this returns only after the run has ended. A press made meanwhile enters this
    // handler again with starting false and only asks the run to stop.
    m_run.StartOrStopCollection();
    if (starting) {
      // Only the press that started the run unlocks the inputs and ends the journal, after the run
      // has returned.
      SetInputsLocked(false);
      EndJournal();
    }
    // A run has ended, or a press nested in it asked it to stop: the box shows every line.
    m_outputGroup.Flush();
  });
  connect(m_pasteButton, &QPushButton::clicked, this, [this] { m_resultTools.PasteAddresses(); });
  connect(m_dedupeButton, &QPushButton::clicked, this,
          [this] { m_resultTools.RemoveDuplicateLines(); });
  // A screen reader tells the button's new description: what the press copied.
  connect(m_copyButton, &QPushButton::clicked, this, [this] {
    // The button's description reports how many lines CopyOutput counted.
    m_copyButton->setAccessibleDescription(
        QStringLiteral("已复制 %1 行").arg(m_resultTools.CopyOutput()));
  });
  connect(m_saveAsButton, &QPushButton::clicked, this, [this] { m_resultTools.SaveOutputAs(); });
  // The browser's next page load goes through a proxy chosen now, without waiting for a run.
  connect(m_proxyChoice, &QComboBox::currentIndexChanged, this, [this] { ApplyProxy(); });
  connect(m_proxyAddress, &QLineEdit::editingFinished, this, [this] { ApplyProxy(); });
  // Choosing one listing clears every other choice, also when the settings file restored two.
  for (QRadioButton* choice : m_choices) {
    connect(choice, &QRadioButton::clicked, this, [this, choice] {
      for (QRadioButton* other : m_choices) {
        // The clicked radio stays checked and every other radio is unchecked.
        other->setChecked(other == choice);
      }
    });
  }
}

// The page's stored controls as the settings store sees them, in the settings file's order.
class CollectionPage::StoredControlSet {
 public:
  // Holds the page's controls by reference and is made afresh for each save or load.
  explicit StoredControlSet(CollectionPage& page)
      : m_addresses(*page.m_addressList),
        m_lineTemplate(*page.m_lineTemplate),
        m_delay1(*page.m_delay1),
        m_delay2(*page.m_delay2),
        m_startPage(*page.m_startPage),
        m_endPage(*page.m_endPage),
        m_interface(*page.m_interface),
        m_saveFolders(page.m_saveFolders),
        m_proxyChoice(*page.m_proxyChoice),
        m_proxyAddress(*page.m_proxyAddress) {
    for (QAbstractButton* choice : page.m_kindButtons) {
      m_choices.emplace_back(*choice);
    }
  }

  settings::StoredControls table() {
    // The choices list starts empty and is filled in m_kindButtons order. The other controls
    // follow in the settings file's order.
    settings::StoredControls controls{
        {},
        {&m_addresses, &m_lineTemplate, &m_delay1, &m_delay2, &m_startPage, &m_endPage,
         &m_interface, &m_saveFolders, &m_proxyChoice, &m_proxyAddress}};
    for (ButtonSetting& choice : m_choices) {
      controls.choices.push_back(&choice);
    }
    return controls;
  }

 private:
  // Filled once in the constructor. table() keeps pointers to its elements, so the vector must not
  // grow afterwards.
  std::vector<ButtonSetting> m_choices;
  LinesSetting m_addresses;
  LineSetting m_lineTemplate, m_delay1, m_delay2, m_startPage, m_endPage;
  ChoiceSetting m_interface;
  SaveFolders& m_saveFolders;
  ChoiceSetting m_proxyChoice;
  LineSetting m_proxyAddress;
};

bool CollectionPage::SaveSettings(settings::SettingsStore& store) {
  StoredControlSet stored(*this);
  return settings::SaveSettings(store, stored.table());
}

void CollectionPage::LoadSettings(settings::SettingsStore& store) {
  StoredControlSet stored(*this);
  // Loading runs with exclusivity lifted, so two radios stored as checked both come back, until
  // the next click clears all but one. The proxy restored by the load is then applied.
  SetChoicesOneByOne([&] { settings::LoadSettings(store, stored.table()); });
  ApplyProxy();
}

text::Text CollectionPage::AddressList() const {
  return LocalLines(m_addressList->toPlainText());
}

collector::RunInputs CollectionPage::Inputs() const {
  collector::KindChoices chosen{};
  for (std::size_t row = 0; row < m_kindButtons.size(); ++row) {
    chosen[row] = m_kindButtons[row]->isChecked();
  }
  collector::RunInputs inputs;
  // Both the type and the item shape come from the full set of choices.
  inputs.type = collector::ChosenType(chosen);
  inputs.itemShape = collector::ChosenItemShape(chosen);
  inputs.replies = chosen[static_cast<std::size_t>(collector::CollectType::Reply)];
  inputs.lineTemplate = LocalFromQString(m_lineTemplate->text());
  inputs.startPage = NumberIn(*m_startPage);
  inputs.endPage = NumberIn(*m_endPage);
  inputs.delay1Ms = NumberIn(*m_delay1);
  inputs.delay2Ms = NumberIn(*m_delay2);
  inputs.dateOnly = m_dateOnly->isChecked();
  // currentIndex is -1 when nothing is selected, and max with 0 then picks the first interface.
  inputs.interface = collector::kServiceInterfaceNames[static_cast<std::size_t>(std::max(
                                                           m_interface->currentIndex(), 0))]
                         .interface;
  return inputs;
}

text::Text CollectionPage::StartButtonCaption() const {
  return LocalFromQString(m_startButton->text());
}

void CollectionPage::SetStartButtonCaption(text::TextView caption) {
  m_startButton->setText(QStringFromLocal(caption));
}

void CollectionPage::SetCollectGroupCaption(text::TextView caption) {
  m_collectGroup->setTitle(QStringFromLocal(caption));
}

void CollectionPage::SetOutputGroupCaption(text::TextView caption) {
  m_outputGroup.SetCaption(QStringFromLocal(caption));
}

void CollectionPage::ClearOutput() {
  m_outputGroup.Clear();
}

void CollectionPage::AppendOutput(text::TextView lines) {
  m_outputGroup.Append(lines);
}

void CollectionPage::ShowServicePage(text::TextView address) {
  // With no page shower set, the address is dropped.
  if (m_showServicePage) m_showServicePage(QStringFromLocal(address));
}

void CollectionPage::ShowMessage(text::TextView message) {
  // A run that ends after its window was closed has nobody left to tell.
  if (!window()->isVisible()) return;
  m_outputGroup.Flush();  // the message speaks of lines the user should see behind it
  m_desktop.ShowMessage(window(), PlainLines(message));
}

}  // namespace ui
