// `CTabProject`, "Projektauswahl": the catalogue of project types on the left,
// information about the selected node in a browser on the right. Choosing a
// node, by mouse or keys, makes it the project type (`SelectProjectType`) and
// brings the settings pages up to date.
#pragma once

#include <cstdint>

#include "ui/page_slot.h"
#include "ui/tab_page_base.h"

class CExplorer1;
class QTreeWidget;
class QTreeWidgetItem;
struct TemplateNode;
struct UiServices;

class CTabProject : public CTabPageBase, public PageSlot {
  Q_OBJECT
 public:
  // The data role that carries a node's project type number.
  static constexpr int kNumberRole = Qt::UserRole + 1;

  CTabProject(UiServices& services, const ShellColours& colours, QWidget* parent = nullptr);

  QWidget* Widget() override { return this; }
  void SetUpPage() override;
  // Selects the project's type (an opened project's), without applying it again.
  void ShowValues() override;
  bool TakeValues() override { return true; }
  void PageEntered() override {}
  // Selects the root and collapses every group.
  void NewProject() override;

  QTreeWidget* tree() const { return tree_; }
  CExplorer1* browser() const { return browser_; }

 private:
  void AddNodes(const TemplateNode& node, QTreeWidgetItem* item);
  // The catalogue node carrying `type`, or null.
  QTreeWidgetItem* NodeOf(std::int32_t type) const;
  void SelectionChanged(QTreeWidgetItem* current);
  // The node of the type in force is current and the only one selected.
  void HighlightTypeInForce();
  void ShowPreview(std::int32_t projectType);
  void ShowSettingsPages();

  UiServices& services_;
  QTreeWidget* tree_;
  CExplorer1* browser_;
};
