// A list of what a run or an import could not do: one row per report entry,
// with the file read, the file that should have been written and the reason.
#pragma once

#include <QTreeWidget>

class RunReport;

class ReportView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ReportView(QWidget* parent = nullptr);
  void ShowReport(const RunReport& report);
};
