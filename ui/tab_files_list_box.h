// `CTabFilesListBox`: the album page's list. A CListBoxST that takes files
// dropped from the file manager and turns the page's keys into commands.
#pragma once

#include <QList>
#include <QUrl>
#include <string>
#include <vector>

#include "ui/list_box_st.h"

class CTabFilesListBox : public CListBoxST {
  Q_OBJECT
 public:
  enum class Command { Remove, MoveUp, MoveDown, RotateRight, RotateLeft, Open, Up };
  explicit CTabFilesListBox(QWidget* parent = nullptr);

  // The dropped addresses as the import takes them, in drop order: a local file
  // as the exact bytes of its path (also when they are not UTF-8), anything
  // else as its address, which the import then lists as not added.
  static std::vector<std::string> DroppedNames(const QList<QUrl>& urls);

 signals:
  void filesDropped(const std::vector<std::string>& names);
  void command(CTabFilesListBox::Command command);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
