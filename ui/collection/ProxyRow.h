#pragma once

// The collection page's proxy row: a choice of 不使用, 使用系统设置（环境变量） or 手动, and the
// address of a proxy set by hand, which can be typed only while 手动 is chosen.

#include <QString>
#include <optional>

#include "web/ProxySetting.h"

class QComboBox;
class QLineEdit;

namespace ui {

class ProxyRow {
 public:
  // Fills `choice` with its items, 使用系统设置（环境变量） chosen, and keeps `address` enabled
  // only for 手动.
  ProxyRow(QComboBox& choice, QLineEdit& address);

  // The proxy the row names; nullopt when 手动 is chosen and the address is no proxy address
  // (empty, or of another scheme, or without a host).
  std::optional<web::ProxySetting> Setting() const;
  // Why Setting() gave nullopt, in Chinese.
  QString Problem() const;
  // Locks both while a run goes; unlocked, the address can be typed only for 手动.
  void SetLocked(bool locked);

 private:
  void FollowChoice();

  QComboBox& m_choice;
  QLineEdit& m_address;
  bool m_locked = false;
};

}  // namespace ui
