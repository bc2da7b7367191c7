// The planned output files as a six-column table.
#include "ui/output_list_model.h"

#include <array>

#include "ui/display_text.h"

namespace {

constexpr std::array<const char*, 6> kColumns = {"Input-File", "Input-Format", "Output-File", "Output-Format",
                                                 "Folder", "Status"};
// Status is the last of the six columns, so Cell is never asked for it.
constexpr int kStatusColumn = 5;

// Column 4 and any other index fall to the folder; the reference points into the row, so it lives
// only as long as rows_.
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

void OutputListModel::SetRows(std::vector<CProject::OutputListRow> rows, std::vector<FileState> states) {
  beginResetModel();
  rows_ = std::move(rows);
  states_ = std::move(states);
  // States that do not match the rows one to one are dropped, so the Status column stays blank
  // rather than misaligned.
  if (states_.size() != rows_.size()) states_.clear();
  endResetModel();
}

int OutputListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int OutputListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kColumns.size());
}

QVariant OutputListModel::data(const QModelIndex& index, int role) const {
  // Only the display role has data; a row past the end gives an empty value.
  if (!index.isValid() || role != Qt::DisplayRole || index.row() >= rowCount()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  if (index.column() == kStatusColumn) {
    // With no states, as after SetRows without a plan, every status cell is empty.
    if (row >= states_.size()) return {};
    const std::string_view state = FileStateGerman(states_[row]);
    return QString::fromUtf8(state.data(), static_cast<qsizetype>(state.size()));
  }
  return DisplayText(Cell(rows_[row], index.column()));
}

QVariant OutputListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // The row headers count from 1, so row 0 shows 1.
  if (orientation == Qt::Vertical) return section + 1;
  // Any section outside the six columns has no title.
  if (section < 0 || section >= columnCount()) return {};
  return QString(kColumns[static_cast<std::size_t>(section)]);
}
