// `CTabOptions2`, "Projekt - Einstellungen": table geometry, the user's own web
// page, where captions come from, the slideshow script options, and the colours,
// font and text size of the pages. It shows and reads the project's
// ProjectSettingsValues; ranges, caption rules, colour texts and locks are the core's.
#pragma once

#include <QList>
#include <array>
#include <string>

#include "model/page_values.h"
#include "ui/page_slot.h"
#include "ui/tab_page_base.h"

class CStaticColorPreview;
class NumericEdit;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
struct UiServices;
namespace page_form {
class EmptyFieldNote;
}

class CTabOptions2 : public CTabPageBase, public PageSlot {
  Q_OBJECT
 public:
  // Every control into the project's values; an empty numeric field keeps its value.
  void ReadControls();
  CTabOptions2(UiServices& services, const ShellColours& colours, QWidget* parent = nullptr);

  QWidget* Widget() override { return this; }
  void SetUpPage() override {}
  void ShowValues() override;
  bool TakeValues() override;
  void PageEntered() override {}
  void NewProject() override {}

  void OnChooseColour(StyleRow row);
  void OnStandard(StyleRow row);
  void OnChooseOwnPage();
  void OnCaptionClicked(int option);

 private:
  struct StyleRowControls {
    QLineEdit* edit = nullptr;  // null for the font row
    CStaticColorPreview* preview = nullptr;
    QPushButton* choose = nullptr;
    QPushButton* standard = nullptr;
  };
  QWidget* MakeProjectSection();
  QWidget* MakeCaptionSection();
  QWidget* MakeScriptSection();
  QWidget* MakeTableSection();
  QWidget* MakeStyleSection();
  NumericEdit* AddNumericRow(QGridLayout* grid, int line, NumericField field, const char* label,
                             const char* note);
  std::string& StyleValue(StyleRow row);
  void ShowFontFace(const std::string& value);

  UiServices& services_;
  NumericEdit* columns_ = nullptr;
  NumericEdit* rows_ = nullptr;
  QLineEdit* ownPage_ = nullptr;
  QPushButton* chooseOwnPage_ = nullptr;
  std::array<QCheckBox*, 4> captions_{};
  QCheckBox* fadeEffect_ = nullptr;
  NumericEdit* slideDuration_ = nullptr;
  QCheckBox* noJavaScript_ = nullptr;
  NumericEdit* tableWidth_ = nullptr;
  NumericEdit* tableBorder_ = nullptr;
  NumericEdit* cellSpacing_ = nullptr;
  NumericEdit* cellPadding_ = nullptr;
  std::array<StyleRowControls, 6> style_{};
  QComboBox* fontFace_ = nullptr;
  QList<NumericEdit*> numeric_;
  QList<QWidget*> readingOrder_;
  page_form::EmptyFieldNote* emptyNote_ = nullptr;
};
