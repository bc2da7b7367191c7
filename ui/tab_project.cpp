// The project page: the catalogue tree, the question before a type would empty
// the album tree, the preview and the settings pages that follow the choice.
#include "ui/tab_project.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "model/project.h"
#include "ui/explorer_view.h"
#include "ui/page_form.h"
#include "ui/tab_options.h"
#include "ui/tab_options2.h"
#include "ui/ui_services.h"
#include "ui/user_dialogs.h"

namespace {

// This question is asked only when WouldClearItems reports that the chosen type would empty the
// album tree.
constexpr const char* kClearQuestion =
    "Die gewählte Projektart kann keine Alben enthalten. Alle Alben und Bilder werden entfernt. Fortfahren?";

// A section holding one view, inside a thin margin of the frame.
QWidget* Panel(const QString& title, QWidget* content, const ShellColours& colours, QWidget* parent) {
  auto* inside = new QVBoxLayout;
  inside->setContentsMargins(1, 1, 1, 1);
  inside->addWidget(content);
  return page_form::Section(title, inside, colours, parent);
}

}  // namespace

CTabProject::CTabProject(UiServices& services, const ShellColours& colours, QWidget* parent)
    : CTabPageBase(colours, parent), services_(services) {
  tree_ = new QTreeWidget(this);
  tree_->setObjectName("projectType");
  tree_->setAccessibleName(QString::fromUtf8("Verfügbare Projektarten"));
  tree_->header()->hide();
  tree_->setRootIsDecorated(true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setDragDropMode(QAbstractItemView::NoDragDrop);
  tree_->setMinimumWidth(260);
  browser_ = new CExplorer1(services_.openWithDesktop, this);
  browser_->setObjectName("preview");
  browser_->setAccessibleName(QString::fromUtf8("Infos zur ausgewählten Projektart"));
  browser_->setMinimumSize(320, 300);

  auto* row = new QHBoxLayout(this);
  row->addWidget(Panel(QString::fromUtf8("Verfügbare Projektarten"), tree_, this->colours(), this), 4);
  row->addWidget(Panel(QString::fromUtf8("Infos zur ausgewählten Projektart"), browser_, this->colours(), this), 5);
  // User changes of the current node reach SelectionChanged. Every change made in code is wrapped
  // in a QSignalBlocker, so it neither asks the question nor calls SelectProjectType.
  connect(tree_, &QTreeWidget::currentItemChanged, this, &CTabProject::SelectionChanged);
}

void CTabProject::SetUpPage() {
  // The blocker keeps clearing and rebuilding from firing SelectionChanged. The catalogue root
  // becomes a single top-level item, and the preview starts at type 0.
  const QSignalBlocker block(tree_);
  tree_->clear();
  const TemplateNode root = services_.project.BuildTemplateCatalogue();
  auto* rootItem = new QTreeWidgetItem(tree_);
  AddNodes(root, rootItem);
  rootItem->setExpanded(true);
  ShowPreview(0);
}

void CTabProject::ShowValues() {
  const std::int32_t type = services_.project.projectType;
  QTreeWidgetItem* current = tree_->currentItem();
  // When the current node already carries the project's type, nothing is selected or loaded again.
  if (current && current->data(0, kNumberRole).toInt() == type) return;
  QTreeWidgetItem* match = NodeOf(type);
  // A type the catalogue no longer holds: the values stay, nothing is selected.
  if (!match) return;
  {
    const QSignalBlocker block(tree_);
    tree_->setCurrentItem(match);
  }
  // Only the direct parent is expanded, which is enough to make a child of a top-level group
  // visible.
  if (match->parent()) match->parent()->setExpanded(true);
  ShowPreview(type);
}

QTreeWidgetItem* CTabProject::NodeOf(std::int32_t type) const {
  // The search is depth-first over every item and returns the first match, so when two nodes carry
  // the same number the earlier one wins.
  for (QTreeWidgetItemIterator node(tree_); *node; ++node) {
    if ((*node)->data(0, kNumberRole).toInt() == type) return *node;
  }
  return nullptr;
}

void CTabProject::AddNodes(const TemplateNode& node, QTreeWidgetItem* item) {
  item->setText(0, QString::fromStdString(node.label));
  item->setData(0, kNumberRole, node.projectType);
  for (const TemplateNode& child : node.children) AddNodes(child, new QTreeWidgetItem(item));
}

void CTabProject::SelectionChanged(QTreeWidgetItem* current) {
  // A null current item, for example while the tree is cleared, is ignored.
  if (!current) return;
  CProject& project = services_.project;
  const std::int32_t type = current->data(0, kNumberRole).toInt();
  if (project.WouldClearItems(type)) {
    const auto answer = services_.dialogs.Question(this, "Projektauswahl", QString::fromUtf8(kClearQuestion));
    if (answer != UserDialogs::Answer::Yes) {
      // A click or key selects the node it moved to only after this returns:
      // the highlight goes back now and once more when the view is done.
      HighlightTypeInForce();
      // The queued call runs after the current event ends, when the view has already moved to the
      // refused node, and puts the highlight back a second time.
      QMetaObject::invokeMethod(this, &CTabProject::HighlightTypeInForce, Qt::QueuedConnection);
      return;
    }
  }
  project.SelectProjectType(type);
  // Type 0, the catalogue root, changes the project type but leaves the settings pages as they
  // are; the preview follows every type.
  if (type != 0) ShowSettingsPages();
  ShowPreview(type);
}

void CTabProject::HighlightTypeInForce() {
  const QSignalBlocker block(tree_);
  QTreeWidgetItem* node = NodeOf(services_.project.projectType);
  tree_->setCurrentItem(node);
  // If no node carries the type, the current item becomes null and the selection is cleared, so
  // nothing is highlighted.
  if (!node) tree_->clearSelection();
}

void CTabProject::ShowPreview(std::int32_t type) {
  const ProjectPreview preview = services_.project.PreviewOf(type);
  // A preview file path is preferred. Otherwise the HTML is shown with a base URL of appFolder
  // plus resources/DE/, so its relative links resolve there.
  if (!preview.path.empty()) {
    browser_->Navigate(preview.path);
    return;
  }
  browser_->setHtml(QString::fromStdString(preview.html),
                    CExplorer1::FileUrl(services_.project.appFolder + "resources/DE/"));
}

// The settings pages of the window show the values the choice left.
void CTabProject::ShowSettingsPages() {
  QWidget* top = window();
  // The settings pages are found anywhere in the window, not only among this page's children.
  for (auto* page : top->findChildren<CTabOptions*>()) page->ShowValues();
  for (auto* page : top->findChildren<CTabOptions2*>()) page->ShowValues();
}

void CTabProject::NewProject() {
  QTreeWidgetItem* root = tree_->topLevelItem(0);
  // Before SetUpPage has built the catalogue there is no root, and nothing happens.
  if (!root) return;
  {
    const QSignalBlocker block(tree_);
    tree_->setCurrentItem(root);
  }
  // Type 0 is applied directly, without WouldClearItems or the question.
  services_.project.SelectProjectType(0);
  ShowPreview(0);
  // Only the root's direct children are collapsed; the expanded state of deeper groups stays as it
  // was.
  for (int index = 0; index < root->childCount(); ++index) root->child(index)->setExpanded(false);
}
