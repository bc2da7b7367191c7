// The report list: columns, rows and their tool tips.
#include "ui/report_view.h"

#include "imaging/run_report.h"

namespace {

// A picture that is damaged, of a type no decoder takes or cost its worker (a
// crash, a hang, a limit) is named in the user's words; the exact reason stays
// in the tool tip.
QString ReasonText(const ReportEntry& entry) {
  return entry.kind == ReportKind::Damaged ? QString::fromUtf8("Die Datei ist beschädigt oder wird nicht unterstützt")
                                           : QString::fromStdString(entry.reason);
}

}  // namespace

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
    auto* row = new QTreeWidgetItem(QStringList{texts[0], texts[1], ReasonText(entry)});
    for (int column = 0; column < texts.size(); ++column) row->setToolTip(column, texts[column]);
    rows.append(row);
  }
  addTopLevelItems(rows);
  for (int column = 0; column < columnCount(); ++column) resizeColumnToContents(column);
}
