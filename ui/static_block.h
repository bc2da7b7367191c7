// The section controls of the pages: the header bar (`CStaticBlock`) and the
// frame that holds a section's controls (`CStaticFrame`).
#pragma once

#include <QFrame>
#include <QLabel>

#include "ui/shell_colours.h"

// A section header: a light band with a frame line, its text indented by the
// three blanks every header begins with.
class CStaticBlock : public QLabel {
  Q_OBJECT
 public:
  explicit CStaticBlock(const QString& text, const ShellColours& colours = {}, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ShellColours colours_;
};

// A section: the panel colour inside a one-pixel frame line. The page gives it
// the layout of the section's controls.
class CStaticFrame : public QFrame {
  Q_OBJECT
 public:
  explicit CStaticFrame(const ShellColours& colours = {}, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ShellColours colours_;
};
