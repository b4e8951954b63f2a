#include "ui/participants/ParticipantsPanel.h"

#include <QGroupBox>
#include <QPushButton>

#include "collector/progress/RunCaptions.h"
#include "ui/common/Desktop.h"
#include "ui/common/WidgetText.h"

namespace ui {
namespace {

// The page's own group captions while no run is under way; the run's idle captions name the
// collection page's groups.
const QString kCollectGroupTitle = QStringLiteral("采集参与者");
const QString kParticipantsGroupTitle = QStringLiteral("参与者");

// `caption` with the collection page's group name (what comes before " - ") put in place of
// `title`: "采集操作 - 总 3 条微博，当前第 1 条" becomes "采集参与者 - 总 3 条微博，当前第 1 条".
QString OwnCaption(text::TextView caption, const QString& title) {
  const QString shown = QStringFromLocal(caption);
  const qsizetype dash = shown.indexOf(QStringLiteral(" - "));
  return dash < 0 ? title : title + shown.mid(dash);
}

}  // namespace

ParticipantsPanel::ParticipantsPanel(const collector::CollectionPanel& source,
                                     std::function<std::vector<collector::CollectType>()> kinds,
                                     Controls controls, Desktop& desktop, QWidget& parent)
    : m_source(source),
      m_kinds(std::move(kinds)),
      m_controls(controls),
      m_desktop(desktop),
      m_parent(parent) {}

text::Text ParticipantsPanel::AddressList() const {
  return m_source.AddressList();
}

collector::RunInputs ParticipantsPanel::Inputs() const {
  collector::RunInputs inputs = m_source.Inputs();
  const std::vector<collector::CollectType> kinds = m_kinds();
  if (kinds.empty()) return inputs;
  inputs.type = kinds.front();
  inputs.moreTypes.assign(kinds.begin() + 1, kinds.end());
  // Each listing is read in its own shape, whatever the collection page's choice would read.
  inputs.itemShape.reset();
  inputs.regions = true;  // the table's IP属地
  return inputs;
}

text::Text ParticipantsPanel::StartButtonCaption() const {
  return LocalFromQString(m_controls.startButton.text());
}

void ParticipantsPanel::SetStartButtonCaption(text::TextView caption) {
  m_controls.startButton.setText(QStringFromLocal(caption));
}

void ParticipantsPanel::SetCollectGroupCaption(text::TextView caption) {
  m_controls.collectGroup.setTitle(OwnCaption(caption, kCollectGroupTitle));
}

void ParticipantsPanel::SetOutputGroupCaption(text::TextView caption) {
  m_controls.participantsGroup.setTitle(OwnCaption(caption, kParticipantsGroupTitle));
}

void ParticipantsPanel::ShowMessage(text::TextView message) {
  // A run that ends after its window was closed has nobody left to tell.
  if (!m_parent.window()->isVisible()) return;
  m_desktop.ShowMessage(m_parent.window(), PlainLines(message));
}

void ParticipantsPanel::ShowServicePage(text::TextView address) {
  if (m_showServicePage) m_showServicePage(QStringFromLocal(address));
}

}  // namespace ui
