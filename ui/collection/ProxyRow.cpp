/*
 * Fills the proxy choice box with three items, maps the chosen index to a proxy source, and
 * enables the address edit only while 手动 is chosen and the row is unlocked. Setting() turns the
 * choice, and for 手动 the trimmed address, into a proxy setting; Problem() explains an address it
 * rejected.
 */
#include "ui/collection/ProxyRow.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <string>

#include "ui/common/WidgetText.h"

namespace ui {
namespace {

using Source = web::ProxySetting::Source;

struct ProxyChoice {
  const char* caption;  // UTF-8, also the stored value
  Source source;
};

constexpr std::array<ProxyChoice, 3> kChoices = {{
    {"不使用", Source::kDirect},
    {"使用系统设置（环境变量）", Source::kEnvironment},
    {"手动", Source::kAddress},
}};

// Index of 使用系统设置（环境变量） in kChoices, the starting choice; it must follow the array's order.
constexpr int kEnvironmentChoice = 1;

Source ChosenSource(const QComboBox& choice) {
  // currentIndex() is -1 when no item is current; clamping to 0 reads that as 不使用 instead of
  // indexing out of range.
  return kChoices[static_cast<std::size_t>(std::max(choice.currentIndex(), 0))].source;
}

}  // namespace

ProxyRow::ProxyRow(QComboBox& choice, QLineEdit& address) : m_choice(choice), m_address(address) {
  for (const ProxyChoice& item : kChoices) {
    m_choice.addItem(QString::fromUtf8(item.caption));
  }
  m_choice.setCurrentIndex(kEnvironmentChoice);
  m_address.setPlaceholderText(QStringLiteral("主机:端口，或 socks5://主机:端口"));
  m_address.setToolTip(QStringLiteral(
      "代理地址：http://、https://、socks5:// 或 socks5h:// 开头，可带 用户名:密码@；"
      "只写 主机:端口 即 HTTP 代理"));
  QObject::connect(&m_choice, &QComboBox::currentIndexChanged, &m_address,
                   [this] { FollowChoice(); });
  // Needed because setCurrentIndex ran before the connection, so its signal never reached
  // FollowChoice.
  FollowChoice();
}

void ProxyRow::SetLocked(bool locked) {
  m_locked = locked;
  m_choice.setEnabled(!locked);
  FollowChoice();
}

void ProxyRow::FollowChoice() {
  m_address.setEnabled(!m_locked && ChosenSource(m_choice) == Source::kAddress);
}

std::optional<web::ProxySetting> ProxyRow::Setting() const {
  const Source source = ChosenSource(m_choice);
  if (source != Source::kAddress) return web::ProxySetting{source};
  const std::string address = m_address.text().trimmed().toStdString();
  if (address.empty()) return std::nullopt;
  return web::ProxyFromOption(address);
}

QString ProxyRow::Problem() const {
  const QString address = m_address.text().trimmed();
  if (address.isEmpty()) return QStringLiteral("代理选了“手动”，但没有填写代理地址。");
  return QStringLiteral(
             "代理地址不对：%1\n请写 主机:端口，或以 http://、https://、socks5://、"
             "socks5h:// 开头的地址（可带 用户名:密码@）。")
      .arg(address);
}

}  // namespace ui
