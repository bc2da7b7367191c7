// `CTabOutput`, "Erstellen": the project's name and folders, the planned output
// files, and "Projekt erstellen". During a run the animation plays over the list.
#pragma once

#include "ui/page_slot.h"
#include "ui/tab_page_base.h"

class BusyAnimation;
class OutputListModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
struct UiServices;

class CTabOutput : public CTabPageBase, public PageSlot {
  Q_OBJECT
 public:
  CTabOutput(UiServices& services, QWidget* parent = nullptr);

  // ---- PageSlot ----
  QWidget* Widget() override { return this; }
  void SetUpPage() override;
  void ShowValues() override;
  bool TakeValues() override;
  void PageEntered() override;
  void NewProject() override;
  void RunPageCommand() override { OnCreateProject(); }
  void ShowAnimation(bool running) override;
  void ShowProgress(const std::string& text) override;

  // ---- Commands ----
  void OnProjectNameChanged(const QString& text);
  void ChooseProjectFolder();
  void OpenProjectFolder();
  void OnCreateProject();

  QLineEdit* nameField() const { return name_; }
  QLineEdit* projectFolderField() const { return projectFolder_; }
  QLineEdit* outputFolderField() const { return outputFolder_; }
  QTableView* outputList() const { return list_; }
  OutputListModel* outputRows() const { return rows_; }
  QCheckBox* rebuildAllBox() const { return rebuildAll_; }
  QLabel* planSummary() const { return planSummary_; }
  BusyAnimation* animation() const { return animation_; }
  QPushButton* button(const QString& text) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* MakeProjectData();
  void PlaceAnimation();
  // The planned files, each with what the run will do to it, and their count.
  void ShowPlan();

  UiServices& services_;
  QLineEdit* name_ = nullptr;
  QLineEdit* projectFolder_ = nullptr;
  QLineEdit* outputFolder_ = nullptr;
  QTableView* list_ = nullptr;
  OutputListModel* rows_ = nullptr;
  QCheckBox* rebuildAll_ = nullptr;
  QLabel* planSummary_ = nullptr;
  BusyAnimation* animation_ = nullptr;
};
