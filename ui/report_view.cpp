// The report list: columns, rows and their tool tips.
#include "ui/report_view.h"

#include "model/run_report.h"

ReportView::ReportView(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(3);
  setHeaderLabels({"Quelldatei", "Zieldatei", "Grund"});
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAlternatingRowColors(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void ReportView::ShowReport(const RunReport& report) {
  clear();
  QList<QTreeWidgetItem*> rows;
  for (const ReportEntry& entry : report.Entries()) {
    const QStringList texts{QString::fromStdString(entry.source), QString::fromStdString(entry.target),
                            QString::fromStdString(entry.reason)};
    auto* row = new QTreeWidgetItem(texts);
    for (int column = 0; column < texts.size(); ++column) row->setToolTip(column, texts[column]);
    rows.append(row);
  }
  addTopLevelItems(rows);
  for (int column = 0; column < columnCount(); ++column) resizeColumnToContents(column);
}
