// `CFtp`, "Projekt uploaden": publishes the last run's site to the user's web
// space over SFTP, FTPS, FTP or into a folder, sending only what changed (see
// engine/publish.h). The server's address is kept in the project; the password
// never: with "Passwort speichern" it goes into the desktop's keyring, which
// is asked off the window's thread (it may ask the user to unlock it).
// "Verbindung testen" tries the login alone. A server not known yet is
// shown with its key for the user to accept. The old way, handing the output
// folder and an ftp:// address to the desktop, stays as a link.
#pragma once

#include <QDialog>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/publish.h"
#include "engine/publish_address.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
struct UiServices;

class CFtp : public QDialog {
  Q_OBJECT
 public:
  explicit CFtp(UiServices& services, QWidget* parent = nullptr);
  ~CFtp() override;

  QComboBox* protocolBox() const { return protocol_; }
  QLineEdit* serverField() const { return server_; }
  QLineEdit* portField() const { return port_; }
  QLineEdit* userField() const { return user_; }
  QLineEdit* passwordField() const { return password_; }
  QCheckBox* savePasswordBox() const { return savePassword_; }
  QLineEdit* folderField() const { return folder_; }
  QProgressBar* progressBar() const { return progress_; }
  QLabel* statusLabel() const { return status_; }
  QListWidget* failureList() const { return failures_; }
  QPushButton* button(const QString& text) const;
  bool Running() const { return running_; }
  // The look into the keyring for the kept address has answered.
  bool KeyringAsked() const { return keyringAsked_; }

  // "Hochladen".
  void Publish();
  // "Verbindung testen".
  void TestConnection();
  // "Stopp": the file being sent arrives, then the publish ends.
  void Stop();
  // The link: the output folder and the server's ftp address to the desktop.
  void OpenWithOwnProgram();
  // "Schließen" (and Escape) while publishing: stops first.
  void reject() override;

 private:
  engine::PublishAddress Address() const;
  void Start(bool testOnly);
  void Finished(const engine::PublishResult& result, bool testOnly);
  void SetRunning(bool running);
  void AskKeyring();
  void ShowPasswordHint();

  UiServices& services_;
  QComboBox* protocol_;
  QLineEdit* server_;
  QLineEdit* port_;
  QLineEdit* user_;
  QLineEdit* password_;
  QCheckBox* savePassword_;
  QLineEdit* folder_;
  QProgressBar* progress_;
  QLabel* status_;
  QListWidget* failures_;
  std::string acceptedKey_;  // a new server's key the user accepted in this dialog
  bool running_ = false;
  bool keyringAsked_ = false;
  bool passwordKept_ = false;  // for the address the dialog opened with
  std::chrono::steady_clock::time_point started_;
  std::atomic<bool> cancel_{false};
  std::jthread keyring_;  // the first look into the keyring
  std::jthread worker_;   // last: joined before the fields it reads go
};
