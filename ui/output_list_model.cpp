// The planned output files as a five-column table.
#include "ui/output_list_model.h"

#include <array>

#include "ui/display_text.h"

namespace {

constexpr std::array<const char*, 5> kColumns = {"Input-File", "Input-Format", "Output-File", "Output-Format",
                                                 "Folder"};

const std::string& Cell(const CProject::OutputListRow& row, int column) {
  switch (column) {
    case 0: return row.inputFile;
    case 1: return row.inputFormat;
    case 2: return row.outputFile;
    case 3: return row.outputFormat;
    default: return row.folder;
  }
}

}  // namespace

void OutputListModel::SetRows(std::vector<CProject::OutputListRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int OutputListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int OutputListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kColumns.size());
}

QVariant OutputListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole || index.row() >= rowCount()) return {};
  return DisplayText(Cell(rows_[static_cast<std::size_t>(index.row())], index.column()));
}

QVariant OutputListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= columnCount()) return {};
  return QString(kColumns[static_cast<std::size_t>(section)]);
}
