// `CExplorer1`: the embedded browser of the project and the output page. It shows
// local files only, addressed absolutely; a link to a web address is handed to
// the user's browser instead of being followed inside.
#pragma once

#include <QWebEngineView>
#include <functional>
#include <string>

class CExplorer1 : public QWebEngineView {
  Q_OBJECT
 public:
  using OpenExternal = std::function<void(const std::string& address)>;
  explicit CExplorer1(OpenExternal openExternal, QWidget* parent = nullptr);

  // Loads the file at the absolute `path`; false (nothing loaded) for a relative path.
  bool Navigate(const std::string& path);
  // The address of `path` as loaded: every character that would cut a file
  // address ("#", "%", "?", quotes, blanks) percent-encoded.
  static QUrl FileUrl(const std::string& path);
};
