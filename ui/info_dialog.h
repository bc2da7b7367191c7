// `CInfo`: the about dialog with the program's name and version, the maker's
// notice, and buttons to its web pages.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class CInfo : public QDialog {
  Q_OBJECT
 public:
  using OpenAddress = std::function<void(const std::string& address)>;
  // `screenDpi` 120 chooses the larger background.
  CInfo(int screenDpi, OpenAddress openAddress, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap background_;
};

// The product's one version, shared with galvora-cli --version.
inline constexpr const char* kProductTitle = "Ostrel Galvora " GALVORA_VERSION;
