// Where the window's help buttons lead: the manual beside the program and
// its sections. Support, Update and the info dialog's links open these until
// the program has a web site of its own; an address that leads nowhere helps
// no one.
#pragma once

#include <QUrl>
#include <string>

inline constexpr const char* kHelpSection = "hilfe";
inline constexpr const char* kVersionSection = "version";
inline constexpr const char* kQuestionsSection = "fragen";

inline std::string ManualPath(const std::string& appFolder) { return appFolder + "resources/de.pdf"; }

// The manual as a file address, at `section` when one is given; a viewer
// that cannot jump opens it at its start.
inline std::string ManualAddress(const std::string& appFolder, const char* section) {
  if (!section || !*section) return ManualPath(appFolder);
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(ManualPath(appFolder)));
  url.setFragment(section);
  return url.toString(QUrl::FullyEncoded).toStdString();
}
