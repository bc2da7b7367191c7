// The main window: its rows, the pages in their slots, moving between pages,
// its keys and its size on the screen.
#include "ui/main_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "model/project.h"
#include "ui/info_dialog.h"
#include "ui/link_static.h"
#include "ui/page_slot.h"
#include "ui/shell_colours.h"
#include "ui/tab_ctrl.h"
#include "ui/ui_services.h"
#include "ui/window_pictures.h"

namespace {

// The bottom buttons each page shows: Zurück, and which one of the right slot.
struct PageButtons {
  bool back;
  enum class Right { Next, Create, Open } right;
};
// One entry per page, in page order, read by ShowPage through the page index: only the first page
// has no Zurück, the fifth ends with Erstellen and the sixth with Öffnen.
constexpr std::array<PageButtons, kPageCount> kPageButtons = {{
    {false, PageButtons::Right::Next},
    {true, PageButtons::Right::Next},
    {true, PageButtons::Right::Next},
    {true, PageButtons::Right::Next},
    {true, PageButtons::Right::Create},
    {true, PageButtons::Right::Open},
}};

// Upper bound of the window size; FitToScreen shrinks it to 90 percent of a smaller screen.
constexpr QSize kLargestWindow{1303, 940};
// How often unsaved changes are looked for and kept in the autosave copy.
constexpr int kChangeCheckMilliseconds = 3000;
// A job that is quick as a rule (list thumbnails) locks the window only when it
// lasts longer than this, so that a quick one does not flicker it.
constexpr int kQuickJobMilliseconds = 400;

CLinkStatic2* PictureButton(const QString& label, const QString& picture, QWidget* parent) {
  auto* button = new CLinkStatic2(label, parent);
  SetButtonPictures(*button, picture);
  return button;
}

}  // namespace

// Order matters here: the pages exist before the shortcuts, which find their buttons among the
// window's children; the project gets this window before the template is applied; every page shows
// its values before MarkUnchanged, so the starting state does not count as a change.
CGalvoraDlg::CGalvoraDlg(UiServices& services, PageMaker makePage, QWidget* parent)
    : QMainWindow(parent), services_(services), autosave_(services.project.dataFolder) {
  setWindowTitle(kProductTitle);
  setWindowIcon(QIcon(":/pictures/galvora.png"));
  QPalette background = palette();
  background.setColor(QPalette::Window, ColoursOf(services_.project).window);
  setPalette(background);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(6, 0, 6, 6);
  layout->setSpacing(4);
  layout->addWidget(MakeTopBar());
  tabs_ = new CEnTabCtrl(central);
  layout->addWidget(tabs_, 1);
  layout->addWidget(MakeBottomRow());
  setCentralWidget(central);

  CreatePages(makePage ? makePage : CreatePage);
  AddShortcuts();
  FitToScreen();
  services_.project.window = this;
  services_.project.ApplyTemplate(0);
  ForEachPage([](PageSlot& page) { page.ShowValues(); });
  services_.project.MarkUnchanged();

  // A single shot: once started, it calls ShowLateLock a single time, 400 ms later.
  lateLock_ = new QTimer(this);
  lateLock_->setSingleShot(true);
  lateLock_->setInterval(kQuickJobMilliseconds);
  connect(lateLock_, &QTimer::timeout, this, &CGalvoraDlg::ShowLateLock);
  // Repeats every 3 seconds for as long as the window lives.
  changeCheck_ = new QTimer(this);
  connect(changeCheck_, &QTimer::timeout, this, &CGalvoraDlg::CheckForChanges);
  changeCheck_->start(kChangeCheckMilliseconds);
  // A zero delay postpones the restore offer until the event loop runs, after construction has
  // finished.
  QTimer::singleShot(0, this, &CGalvoraDlg::OfferRestore);
}

CGalvoraDlg::~CGalvoraDlg() {
  // The project outlives the window; it must not keep reaching it.
  static NoWindowActions noWindow;
  // Points the project at the static NoWindowActions only while it still points at this window, so
  // a window that took over since then is left alone.
  if (services_.project.window == this) services_.project.window = &noWindow;
}

QWidget* CGalvoraDlg::MakeTopBar() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  auto* header = new QLabel(bar);
  // The large header is chosen only when the screen's dpi is exactly 120; any other value gets the
  // small one.
  header->setPixmap(WindowPicture(services_.project.screenDpi == 120 ? "header_large" : "header_small",
                                  devicePixelRatioF()));
  // On a narrow screen the header gives way (its picture fades out to the
  // right) so that every button keeps its place.
  header->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // The Ignored policy would not hold the label's height, so the picture's own height is set as
  // its minimum.
  header->setMinimumHeight(header->pixmap().deviceIndependentSize().toSize().height());
  header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  row->addWidget(header, 1);

  topButtons_ = new QWidget(bar);
  auto* buttons = new QHBoxLayout(topButtons_);
  buttons->setContentsMargins(0, 0, 0, 0);
  // Each table row makes one top button: label, picture name and the member function its click
  // calls; the order of the table is the order on screen.
  const struct {
    const char* label;
    const char* picture;
    void (CGalvoraDlg::*command)();
  } table[] = {{"Neues Projekt", "new", &CGalvoraDlg::OnNewProject},
               {"Projekt speichern", "save", &CGalvoraDlg::OnSaveProject},
               {"Projekt öffnen", "open_project", &CGalvoraDlg::OnOpenProject},
               {"Anleitung", "manual", &CGalvoraDlg::OnManual},
               {"Support", "support", &CGalvoraDlg::OnSupport},
               {"Info", "info", &CGalvoraDlg::OnInfo},
               {"Update", "update", &CGalvoraDlg::OnUpdate},
               {"Beenden", "quit", &CGalvoraDlg::OnQuit}};
  for (const auto& entry : table) {
    auto* button = PictureButton(QString::fromUtf8(entry.label), entry.picture, topButtons_);
    connect(button, &QAbstractButton::clicked, this, entry.command);
    buttons->addWidget(button);
  }
  row->addWidget(topButtons_);
  // Stop shares the top bar with the other buttons but starts hidden.
  stop_ = PictureButton("Stop", "stop", bar);
  stop_->hide();
  connect(stop_, &QAbstractButton::clicked, this, &CGalvoraDlg::OnStop);
  row->addWidget(stop_);
  return bar;
}

QWidget* CGalvoraDlg::MakeBottomRow() {
  auto* rowWidget = new QWidget(this);
  auto* row = new QHBoxLayout(rowWidget);
  row->setContentsMargins(0, 0, 0, 0);
  progress_ = new QProgressBar(rowWidget);
  progress_->setTextVisible(false);
  progress_->setFixedWidth(180);
  progress_->hide();
  row->addWidget(progress_);
  note_ = new QLabel(rowWidget);
  // Plain text, so a note containing angle brackets is never read as markup.
  note_->setTextFormat(Qt::PlainText);
  row->addWidget(note_, 1);
  details_ = new QPushButton("Details", rowWidget);
  details_->hide();
  connect(details_, &QPushButton::clicked, this, &CGalvoraDlg::OnDetails);
  row->addWidget(details_);

  bottomButtons_ = new QWidget(rowWidget);
  auto* buttons = new QHBoxLayout(bottomButtons_);
  buttons->setContentsMargins(0, 0, 0, 0);
  back_ = PictureButton(QString::fromUtf8("Zurück"), "back", bottomButtons_);
  next_ = PictureButton("Weiter", "next", bottomButtons_);
  create_ = PictureButton("Erstellen", "create", bottomButtons_);
  open_ = PictureButton(QString::fromUtf8("Öffnen"), "open", bottomButtons_);
  // All four start hidden; ShowPage shows only those its page needs.
  for (CLinkStatic2* button : {back_, next_, create_, open_}) {
    button->hide();
    buttons->addWidget(button);
  }
  connect(back_, &QAbstractButton::clicked, this, &CGalvoraDlg::OnBack);
  connect(next_, &QAbstractButton::clicked, this, &CGalvoraDlg::OnNext);
  connect(create_, &QAbstractButton::clicked, this, &CGalvoraDlg::OnCreate);
  connect(open_, &QAbstractButton::clicked, this, &CGalvoraDlg::OnOpen);
  row->addWidget(bottomButtons_);
  return rowWidget;
}

void CGalvoraDlg::CreatePages(const PageMaker& makePage) {
  tabs_->SetBackgroundColour(ColoursOf(services_.project).window);
  tabs_->SetDrawMode(2);
  tabs_->SetMinimumTabWidth(150);
  for (int index = 0; index < kPageCount; ++index) {
    // Each page scrolls in its slot, so every control stays reachable on a small screen.
    auto* slot = new QScrollArea(tabs_);
    slot->setWidgetResizable(true);
    slot->setFrameShape(QFrame::NoFrame);
    // The page is made with the scroll area as its parent, and its widget then becomes the area's
    // content.
    PageSlot* page = makePage(index, services_, slot);
    slot->setWidget(page->Widget());
    pages_[static_cast<std::size_t>(index)] = page;
    tabs_->addTab(slot, kPageTitles[static_cast<std::size_t>(index)]);
  }
  // SetUpPage runs only after every slot is filled.
  ForEachPage([](PageSlot& page) { page.SetUpPage(); });
  tabs_->setCurrentIndex(0);
  ShowPage(0);
  // GoToPage sets the tab index after ShowPage has already set shownPage_, so the guard makes that
  // change a no-op here.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == shownPage_) return;
    HidePage(shownPage_);
    ShowPage(index);
  });
}

void CGalvoraDlg::AddShortcuts() {
  const struct {
    QKeySequence keys;
    CLinkStatic2* button;
  } table[] = {{QKeySequence(Qt::Key_F1), button("Anleitung")},
               {QKeySequence(Qt::CTRL | Qt::Key_N), button("Neues Projekt")},
               {QKeySequence(Qt::CTRL | Qt::Key_S), button("Projekt speichern")},
               {QKeySequence(Qt::CTRL | Qt::Key_O), button(QString::fromUtf8("Projekt öffnen"))},
               {QKeySequence(Qt::CTRL | Qt::Key_Q), button("Beenden")},
               {QKeySequence(Qt::ALT | Qt::Key_Left), back_},
               {QKeySequence(Qt::ALT | Qt::Key_Right), next_}};
  for (const auto& entry : table) {
    auto* shortcut = new QShortcut(entry.keys, this);
    // Inert while the button cannot be pressed: busy (disabled row) or hidden.
    connect(shortcut, &QShortcut::activated, entry.button, [this, button = entry.button] {
      if (button->isEnabled() && button->isVisibleTo(this)) button->click();
    });
  }
}

void CGalvoraDlg::FitToScreen() {
  const QRect available = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
  // On an available area of 1920 × 1080, 90 percent is 1728 × 972, so the size stays 1303 × 940;
  // on 1366 × 728 it becomes 1229 × 655. The window is then centred on that area.
  const QSize size = kLargestWindow.boundedTo(QSize(available.width() * 9 / 10, available.height() * 9 / 10));
  resize(size);
  move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

CLinkStatic2* CGalvoraDlg::button(const QString& label) const {
  // A linear search over every picture-button child; the first whose text matches wins.
  for (CLinkStatic2* candidate : findChildren<CLinkStatic2*>()) {
    if (candidate->text() == label) return candidate;
  }
  return nullptr;
}

QString CGalvoraDlg::noteText() const { return note_->text(); }

int CGalvoraDlg::currentPage() const { return tabs_->currentIndex(); }

void CGalvoraDlg::HidePage(int index) {
  // All four bottom buttons are hidden and disabled first, even for an index out of range such as
  // -1.
  for (CLinkStatic2* bottom : {back_, next_, create_, open_}) {
    bottom->hide();
    bottom->setEnabled(false);
  }
  if (index < 0 || index >= kPageCount) return;
  page(index)->Widget()->hide();
}

void CGalvoraDlg::ShowPage(int index) {
  // Out of range: nothing is shown and shownPage_ keeps its old value.
  if (index < 0 || index >= kPageCount) {
    tabs_->setFocus();
    return;
  }
  shownPage_ = index;
  page(index)->Widget()->show();
  const PageButtons& shown = kPageButtons[static_cast<std::size_t>(index)];
  // The right-hand slot shows exactly one of Weiter, Erstellen and Öffnen, as the page's table
  // entry says.
  CLinkStatic2* right = shown.right == PageButtons::Right::Next     ? next_
                        : shown.right == PageButtons::Right::Create ? create_
                                                                    : open_;
  for (CLinkStatic2* bottom : {back_, right}) {
    if (bottom == back_ && !shown.back) continue;
    bottom->setEnabled(true);
    bottom->show();
  }
  // The create page lists the files the settings pages' current controls would give.
  if (index == kCreatePageIndex) {
    page(1)->TakeValues();
    page(2)->TakeValues();
  }
  // The settings pages have handed over their values before the entered page is told it was
  // entered.
  page(index)->PageEntered();
  tabs_->setFocus();
}

void CGalvoraDlg::GoToPage(int index) {
  // Hides the current page, shows the new one, then moves the tab to match.
  HidePage(currentPage());
  ShowPage(index);
  tabs_->setCurrentIndex(index);
}

void CGalvoraDlg::OnBack() {
  // Does nothing on the first page; OnNext likewise does nothing on the last.
  if (currentPage() - 1 >= 0) GoToPage(currentPage() - 1);
}

void CGalvoraDlg::OnNext() {
  if (currentPage() + 1 < kPageCount) GoToPage(currentPage() + 1);
}

// Escape never closes the window, whichever page has the focus.
void CGalvoraDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void CGalvoraDlg::ForEachPage(const std::function<void(PageSlot&)>& action) {
  for (PageSlot* slot : pages_) {
    // Empty slots are skipped.
    if (slot) action(*slot);
  }
}
