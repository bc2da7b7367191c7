// The create page's table of planned output files: one row per picture a run
// would write, as RefreshOutputList lists them, with what the run will do to it.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "model/project.h"

class OutputListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // `states` holds one entry per row, or none when no plan was made.
  void SetRows(std::vector<CProject::OutputListRow> rows, std::vector<FileState> states = {});
  const std::vector<CProject::OutputListRow>& rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<CProject::OutputListRow> rows_;
  std::vector<FileState> states_;
};
