// `CInfo`: the about dialog with the program's name and version, the maker's
// notice, and buttons to the manual's start, help and questions sections.
#pragma once

#include <QDialog>
#include <functional>

class CInfo : public QDialog {
  Q_OBJECT
 public:
  // Opens the manual at a section (none: its start).
  using OpenSection = std::function<void(const char* section)>;
  // `screenDpi` 120 chooses the larger background.
  CInfo(int screenDpi, OpenSection openSection, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap background_;
};

// The product's one version, shared with galvora-cli --version.
inline constexpr const char* kProductTitle = "Ostrel Galvora " GALVORA_VERSION;
