// A page for window tests: a plain page with one control, recording every call
// the main window makes on it as "<index>:<call>".
#pragma once

#include <QCheckBox>
#include <QStringList>
#include <memory>

#include "ui/page_slot.h"
#include "ui/tab_page_base.h"
#include "ui/ui_services.h"

namespace ui_testing {

class RecordingPage : public CTabPageBase, public PageSlot {
  Q_OBJECT
 public:
  RecordingPage(int index, std::shared_ptr<QStringList> calls, QWidget* parent);

  QWidget* Widget() override { return this; }
  void SetUpPage() override { Record("SetUpPage"); }
  void ShowValues() override { Record("ShowValues"); }
  bool TakeValues() override {
    Record("TakeValues");
    return true;
  }
  void PageEntered() override { Record("PageEntered"); }
  void NewProject() override { Record("NewProject"); }
  void RunPageCommand() override { Record("RunPageCommand"); }
  void ShowOutputSummary() override { Record("ShowOutputSummary"); }
  void RefreshAlbumViews() override { Record("RefreshAlbumViews"); }
  void WorkFinished() override { Record("WorkFinished"); }

  QCheckBox* control() const { return control_; }

 private:
  void Record(const QString& call) { calls_->append(QString("%1:%2").arg(index_).arg(call)); }

  int index_;
  std::shared_ptr<QStringList> calls_;
  QCheckBox* control_;
};

// A page maker for CGalvoraDlg whose pages all record into `calls`.
inline auto RecordingPages(std::shared_ptr<QStringList> calls) {
  return [calls](int index, UiServices&, QWidget* parent) -> PageSlot* {
    return new RecordingPage(index, calls, parent);
  };
}

}  // namespace ui_testing
