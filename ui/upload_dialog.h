// `CFtp`, "Projekt uploaden": server, user and password of the user's FTP
// server. "Upload" opens the output folder of the last run and the server in the
// desktop's file manager, between which the user copies the files. Nothing
// typed here is kept: every opening starts empty, and the password is never
// written anywhere.
#pragma once

#include <QDialog>

class QLineEdit;
struct UiServices;

class CFtp : public QDialog {
  Q_OBJECT
 public:
  explicit CFtp(UiServices& services, QWidget* parent = nullptr);

  QLineEdit* serverField() const { return server_; }
  QLineEdit* userField() const { return user_; }
  QLineEdit* passwordField() const { return password_; }

  // "Upload".
  void accept() override;

 private:
  UiServices& services_;
  QLineEdit* server_;
  QLineEdit* user_;
  QLineEdit* password_;
};
