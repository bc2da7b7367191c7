// `CTabOutput2`, "Ausgabe": what the last run wrote (size, upload time, folder,
// file count, and what failed), the upload and the project files, and the
// preview of the generated start page.
#pragma once

#include "ui/page_slot.h"
#include "ui/tab_page_base.h"

class CExplorer1;
class CLinkStatic2;
class QLabel;
class ReportView;
struct UiServices;

// This page has no editable values: ShowValues does nothing and TakeValues always returns true.
// Only SetUpPage, NewProject and the output notifications do any work.
class CTabOutput2 : public CTabPageBase, public PageSlot {
  Q_OBJECT
 public:
  CTabOutput2(UiServices& services, QWidget* parent = nullptr);

  // ---- PageSlot ----
  QWidget* Widget() override { return this; }
  void SetUpPage() override;
  void ShowValues() override {}
  bool TakeValues() override { return true; }
  void PageEntered() override {}
  void NewProject() override;
  // The output summary notification simply rebuilds all four lines and the failure list from the
  // project.
  void ShowOutputSummary() override { RefreshSummary(); }
  void PointPreview(const std::string& path) override;
  void ShowWarning(const std::string& text) override;

  void RefreshSummary();
  void OnUpload();
  void ShowProjectFiles();

  // These accessors return non-owning pointers to children made in the constructor; Qt's parent
  // chain owns the widgets.
  QLabel* sizeLine() const { return size_; }
  QLabel* timeLine() const { return time_; }
  QLabel* folderLine() const { return folder_; }
  QLabel* countLine() const { return count_; }
  QLabel* warning() const { return warning_; }
  QLabel* uploadLink() const { return uploadLink_; }
  QLabel* filesLink() const { return filesLink_; }
  CLinkStatic2* uploadIcon() const { return uploadIcon_; }
  CLinkStatic2* filesIcon() const { return filesIcon_; }
  CExplorer1* browser() const { return browser_; }
  ReportView* failures() const { return failures_; }

 private:
  QWidget* MakeActions();
  QWidget* MakePreview();
  void ShowPlaceholderPage();

  // The page holds a reference to the services, so they must outlive it.
  UiServices& services_;
  CLinkStatic2* uploadIcon_ = nullptr;
  CLinkStatic2* filesIcon_ = nullptr;
  QLabel* uploadLink_ = nullptr;
  QLabel* filesLink_ = nullptr;
  QLabel* size_ = nullptr;
  QLabel* time_ = nullptr;
  QLabel* folder_ = nullptr;
  QLabel* count_ = nullptr;
  ReportView* failures_ = nullptr;
  QLabel* warning_ = nullptr;
  CExplorer1* browser_ = nullptr;
};
