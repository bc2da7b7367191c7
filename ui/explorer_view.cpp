// The browser wrapper: file addresses in, web addresses out to the desktop.
#include "ui/explorer_view.h"

#include <QWebEnginePage>

namespace {

bool IsWebAddress(const QUrl& url) {
  const QString scheme = url.scheme();
  return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto";
}

// Keeps file pages inside and sends clicked web addresses to the desktop.
class ExternalLinkPage : public QWebEnginePage {
 public:
  ExternalLinkPage(CExplorer1::OpenExternal openExternal, QObject* parent)
      : QWebEnginePage(parent), openExternal_(std::move(openExternal)) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (!IsWebAddress(url)) return true;
    if (type == NavigationTypeLinkClicked && isMainFrame && openExternal_) {
      openExternal_(url.toString(QUrl::FullyEncoded).toStdString());
    }
    return type != NavigationTypeLinkClicked;
  }
  // A link with a target of its own opens through this page, so the rule above holds.
  QWebEnginePage* createWindow(WebWindowType) override { return this; }

 private:
  CExplorer1::OpenExternal openExternal_;
};

}  // namespace

CExplorer1::CExplorer1(OpenExternal openExternal, QWidget* parent) : QWebEngineView(parent) {
  setPage(new ExternalLinkPage(std::move(openExternal), this));
  setContextMenuPolicy(Qt::NoContextMenu);
}

QUrl CExplorer1::FileUrl(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }

bool CExplorer1::Navigate(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  load(FileUrl(path));
  return true;
}
