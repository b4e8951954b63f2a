#pragma once

// The browser page: the visit button, the address box and the browser, where the user logs in.
// Where its browser goes, how a page's request for a new window opens in this same browser, and
// how the address box follows the browser.

#include <QString>
#include <QStringView>
#include <QWidget>
#include <span>

#include "ui/common/ControlSet.h"
#include "ui/common/ControlTable.h"

class QLineEdit;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;
class QWebEngineView;

namespace ui {
class PushButton;
}

namespace browser {

// Whether a status text names a web address the browser may open: its first four characters
// are "http" in any case, so "https" passes too.
bool IsWebAddress(QStringView statusText);

// The visit button and the address box, their geometry relative to the page control.
std::span<const ui::ControlEntry> BrowserPageTable();
// The browser's design rectangle; it stretches with the page over anything larger.
inline constexpr QRect kBrowserGeometry{0, 49, 528, 360};

class BrowserPage final : public QWidget {
 public:
  // Its browser shows pages of `profile`, which must outlive it; the address box shows
  // `homeAddress`.
  BrowserPage(QWebEngineProfile& profile, const QString& homeAddress);

  QWebEngineView& view() { return *m_view; }

  // Starts loading `address` as it is (no scheme added, nothing trimmed) and returns at once.
  void NavigateBrowser(const QString& address);
  // The visit button: opens the address box's content.
  void VisitAddress();
  // The visit button's right button: opens the clipboard's text (nothing when it holds none).
  // The address box follows with the next title change.
  void VisitClipboardAddress();
  // The browser's status text: the address of the link under the mouse, or empty.
  void OnStatusTextChanged(const QString& text);
  // A page asks for a new window. The request is never answered, which cancels the window; the
  // address the status text showed last opens in this browser instead, when it is one.
  void OnNewWindowRequested(QWebEngineNewWindowRequest& request);
  // The browser's title changed or a page finished loading: the address box takes the
  // browser's location when it differs.
  void OnTitleChanged();

  const QString& lastStatusText() const { return m_lastStatusText; }

 protected:
  // The address box stretches to the page's right edge, the browser to its right and bottom
  // edges; nothing else moves.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BindEvents();

  ui::ControlSet m_controls;
  ui::PushButton* m_visitButton;
  QLineEdit* m_addressBox;
  QWebEngineView* m_view;
  QString m_lastStatusText;
};

}  // namespace browser
