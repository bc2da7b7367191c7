// Drops and keys of the album list.
#include "ui/tab_files_list_box.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

// Drops are enabled on the viewport as well, since an item view receives drag events there. The
// indicator is off because a dropped file gets no position in the list. Extended selection lets
// Shift and Ctrl pick several entries for one command.
CTabFilesListBox::CTabFilesListBox(QWidget* parent) : CListBoxST(parent) {
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// Each URL gives exactly one name, so the result has as many entries as urls and keeps their
// order; an empty list gives an empty vector.
std::vector<std::string> CTabFilesListBox::DroppedNames(const QList<QUrl>& urls) {
  std::vector<std::string> names;
  for (const QUrl& url : urls) {
    if (url.isLocalFile()) {
      // The encoded path keeps bytes that are not UTF-8 as %XX; decoding gives them back.
      names.push_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    } else {
      names.push_back(url.toString().toStdString());
    }
  }
  return names;
}

void CTabFilesListBox::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) {
    event->acceptProposedAction();
    return;
  }
  CListBoxST::dragEnterEvent(event);
}

// Move events need the same acceptance as enter events, otherwise the drop would be refused once
// the cursor moves.
void CTabFilesListBox::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls()) {
    event->acceptProposedAction();
    return;
  }
  CListBoxST::dragMoveEvent(event);
}

void CTabFilesListBox::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) {
    CListBoxST::dropEvent(event);
    return;
  }
  // The list itself is not changed here; whatever receives filesDropped does the adding.
  event->acceptProposedAction();
  emit filesDropped(DroppedNames(event->mimeData()->urls()));
}

void CTabFilesListBox::keyPressEvent(QKeyEvent* event) {
  // Modifiers must match exactly, so Ctrl+Shift+Up counts as neither control nor plain and goes to
  // the base class. KeypadModifier also counts as plain, so keypad Enter acts like Return.
  const bool control = event->modifiers() == Qt::ControlModifier;
  const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
  const struct {
    int key;
    bool withControl;
    Command command;
  } table[] = {{Qt::Key_Delete, false, Command::Remove},     {Qt::Key_Up, true, Command::MoveUp},
               {Qt::Key_Down, true, Command::MoveDown},      {Qt::Key_Right, true, Command::RotateRight},
               {Qt::Key_Left, true, Command::RotateLeft},    {Qt::Key_Return, false, Command::Open},
               {Qt::Key_Enter, false, Command::Open},        {Qt::Key_Backspace, false, Command::Up}};
  // The first entry whose key and modifier state match wins, and the key is then accepted and not
  // passed on. Example: Ctrl+Right gives RotateRight, while a plain Right matches no entry and
  // reaches the base class.
  for (const auto& entry : table) {
    if (event->key() != entry.key || (entry.withControl ? !control : !plain)) continue;
    event->accept();
    emit command(entry.command);
    return;
  }
  CListBoxST::keyPressEvent(event);
}
