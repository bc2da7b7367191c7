// `CIPTCTags`, "IPTC/JPEG Bildbeschreibung bearbeiten": the five metadata texts
// of the project, each comment optionally taken from every image's caption, and
// "Als Standard speichern" for the next start. The project's texts change only
// when the caller takes Texts() after "Übernehmen".
#pragma once

#include <QDialog>

#include "model/metadata_texts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct UiServices;

class CIPTCTags : public QDialog {
  Q_OBJECT
 public:
  explicit CIPTCTags(UiServices& services, QWidget* parent = nullptr);

  // The texts as the fields hold them, untrimmed.
  MetadataTexts Texts() const;
  void OnSaveDefaults();
  // What "Als Standard speichern" reported; empty before it was used.
  QString savedNote() const;

 private:
  void ShowTexts(const MetadataTexts& texts);
  void ToggleImageCaption(QCheckBox* box);

  UiServices& services_;
  QLineEdit* title_;
  QLineEdit* caption_;
  QCheckBox* captionFromImage_;
  QLineEdit* author_;
  QLineEdit* copyright_;
  QLineEdit* jpegComment_;
  QCheckBox* jpegCommentFromImage_;
  QPushButton* saveDefaults_;
  QPushButton* apply_;
  QPushButton* cancel_;
  QLabel* saved_;
};
