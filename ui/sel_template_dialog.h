// CSelTemplate, "Eigene Vorlage": the user's own web page with the marker and
// the control set of the own-page project types. Opened by the project settings
// page and by the create command when such a project has no page yet. On OK
// the page goes into the project's page values; the control set clicked is the
// project's at once and returns to the one before if the dialog is cancelled.
#pragma once

#include <QDialog>
#include <cstdint>

class CListBoxST;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
struct UiServices;

class CSelTemplate : public QDialog {
  Q_OBJECT
 public:
  explicit CSelTemplate(UiServices& services, QWidget* parent = nullptr);

  // The page path as the field holds it.
  QString TemplatePath() const;
  CListBoxST* SetList() const { return setList_; }

  void accept() override;
  void reject() override;

 private:
  void AddControlSets();
  void SelectSet(std::int32_t number);
  void SetClicked();
  void Browse();

  UiServices& services_;
  std::int32_t setAtOpening_;
  QLineEdit* pathField_;
  CListBoxST* setList_;
  QStandardItemModel* sets_;
};
