// `CTabOptions`, "Bild - Einstellungen": the three output sizes with their
// presets and prefixes, the images folder, filter, format and quality, the
// watermark and the IPTC/JPEG dialog. It shows and reads the project's
// ImageSettingsValues; presets, ranges and locks are the core's.
#pragma once

#include <QList>
#include <array>

#include "ui/page_slot.h"
#include "ui/tab_page_base.h"

class NumericEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
struct UiServices;
namespace page_form {
class EmptyFieldNote;
}

class CTabOptions : public CTabPageBase, public PageSlot {
  Q_OBJECT
 public:
  // Every control into the project's values; an empty numeric field keeps its value.
  void ReadControls();
  CTabOptions(UiServices& services, const ShellColours& colours, QWidget* parent = nullptr);

  QWidget* Widget() override { return this; }
  void SetUpPage() override {}
  void ShowValues() override;
  bool TakeValues() override;
  void PageEntered() override {}
  void NewProject() override { ShowValues(); }

  // The commands of the page's buttons and lists, as a click runs them.
  void OnPresetChosen(int row, int index);
  void OnChooseWatermark();
  void OnClearWatermark();
  void OnEditMetadataTexts();

 private:
  struct SizeRowControls {
    QComboBox* presets;
    NumericEdit* width;
    NumericEdit* height;
    QLineEdit* prefix;
  };
  QWidget* MakeSizeSection();
  QWidget* MakeFormatSection();
  QWidget* MakeWatermarkSection();
  void ShowQualityTip(int value);

  UiServices& services_;
  std::array<SizeRowControls, 3> rows_{};
  QLineEdit* storageFolder_ = nullptr;
  QCheckBox* keepNames_ = nullptr;  // batch conversion only
  QComboBox* filter_ = nullptr;
  QLabel* rulesText_ = nullptr;
  QLabel* rulesPicture_ = nullptr;
  QComboBox* format_ = nullptr;
  QPushButton* metadata_ = nullptr;
  QSlider* quality_ = nullptr;
  QLineEdit* watermarkFile_ = nullptr;
  QPushButton* chooseWatermark_ = nullptr;
  QPushButton* clearWatermark_ = nullptr;
  QComboBox* position_ = nullptr;
  NumericEdit* transparency_ = nullptr;
  NumericEdit* watermarkSize_ = nullptr;
  NumericEdit* offsetX_ = nullptr;
  NumericEdit* offsetY_ = nullptr;
  QList<NumericEdit*> numeric_;
  QList<QWidget*> readingOrder_;
  page_form::EmptyFieldNote* emptyNote_ = nullptr;
};
