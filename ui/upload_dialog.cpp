// The publishing dialog. The publish runs on a thread of the dialog's own;
// what it reports reaches the widgets as queued calls, and closing the dialog
// stops it and waits for the file in flight.
#include "ui/upload_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/project.h"
#include "model/published_manifest.h"
#include "model/upload_address.h"
#include "platform/password_keyring.h"
#include "ui/ui_services.h"
#include "ui/user_dialogs.h"

namespace {

using Protocol = engine::PublishAddress::Protocol;

// The protocols in the order the box lists them.
constexpr Protocol kProtocols[] = {Protocol::Sftp, Protocol::Ftps, Protocol::Ftp, Protocol::Folder};
// Each name sits at the same index as its protocol in kProtocols, so the box's current index also
// selects the protocol; a reorder has to change both arrays.
constexpr const char* kProtocolNames[] = {"SFTP (SSH)", "FTPS (FTP mit TLS)", "FTP (unverschlüsselt)",
                                          "Ordner (auch Netzlaufwerk)"};

// The row label also becomes the accessible name, so tests and screen readers find each field by
// the text the user sees.
QLineEdit* Field(const QString& label, QFormLayout* form, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setAccessibleName(label);
  form->addRow(label, field);
  return field;
}

// The size is passed explicitly, so the whole std::string is converted without relying on a
// terminating null.
QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

CFtp::CFtp(UiServices& services, QWidget* parent) : QDialog(parent), services_(services) {
  setWindowTitle("Projekt uploaden");
  auto* heading = new QLabel("FTP Upload auf den eigenen Webserver", this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);

  auto* form = new QFormLayout;
  protocol_ = new QComboBox(this);
  for (const char* name : kProtocolNames) protocol_->addItem(QString::fromUtf8(name));
  protocol_->setAccessibleName("Protokoll");
  form->addRow("Protokoll", protocol_);
  server_ = Field("Server", form, this);
  port_ = Field("Port", form, this);
  port_->setValidator(new QIntValidator(1, 65535, port_));
  port_->setPlaceholderText("Standard");
  user_ = Field("Benutzer", form, this);
  password_ = Field("Passwort", form, this);
  password_->setEchoMode(QLineEdit::Password);
  savePassword_ = new QCheckBox("Passwort speichern", this);
  savePassword_->setToolTip(QString::fromUtf8("Im Schlüsselbund des Desktops, nie in der Projektdatei"));
  form->addRow(QString(), savePassword_);
  folder_ = Field("Ordner auf dem Server", form, this);
  folder_->setPlaceholderText("/var/www/album");

  // The address the project keeps, the password never.
  std::string why;
  // Fields are filled only when the project's kept address parses. A protocol that matches no
  // entry leaves the box at index 0 (SFTP). The password field always starts empty.
  if (const auto kept = engine::ParsePublishAddress(services_.project.publishAddress, why)) {
    for (int i = 0; i < static_cast<int>(std::size(kProtocols)); ++i) {
      if (kProtocols[i] == kept->protocol) protocol_->setCurrentIndex(i);
    }
    server_->setText(Text(kept->host));
    // A port of 0 leaves the field empty, so its "Standard" placeholder shows. Address() reads an
    // empty field back as 0.
    if (kept->port != 0) port_->setText(QString::number(kept->port));
    user_->setText(Text(kept->user));
    folder_->setText(Text(kept->path));
  }
  // The kept protocol was set before this connect, so it fired no hint; the explicit call that
  // follows sets the first placeholder.
  connect(protocol_, &QComboBox::currentIndexChanged, this, &CFtp::ShowPasswordHint);
  ShowPasswordHint();
  // AskKeyring builds its address from the fields, so it has to run after they are filled from the
  // project.
  AskKeyring();

  progress_ = new QProgressBar(this);
  progress_->setAccessibleName("Fortschritt");
  // A range of 0..1 at value 0 shows an empty bar. Start switches it to 0..0 (busy) and Finished
  // back to 0..1.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  status_ = new QLabel(this);
  status_->setWordWrap(true);
  status_->setAccessibleName("Stand");
  failures_ = new QListWidget(this);
  failures_->setAccessibleName("Fehler");
  failures_->setVisible(false);

  auto* ownProgram = new QLabel(QString::fromUtf8(
      "<a href=\"#\">Lieber selbst kopieren: Ausgabeordner und FTP-Adresse im Dateimanager öffnen</a>"), this);
  ownProgram->setAccessibleName("Mit eigenem Programm hochladen");
  connect(ownProgram, &QLabel::linkActivated, this, &CFtp::OpenWithOwnProgram);

  const struct {
    const char* text;
    void (CFtp::*command)();
  } commands[] = {{"Verbindung testen", &CFtp::TestConnection},
                  {"Hochladen", &CFtp::Publish},
                  {"Stopp", &CFtp::Stop},
                  {"Schließen", &CFtp::reject}};
  auto* buttons = new QHBoxLayout;
  for (const auto& command : commands) {
    auto* button = new QPushButton(QString::fromUtf8(command.text), this);
    connect(button, &QPushButton::clicked, this, command.command);
    buttons->addWidget(button);
    // The stretch after the first button separates "Verbindung testen" from the other three.
    if (std::string_view(command.text) == "Verbindung testen") buttons->addStretch(1);
  }
  // button() looks buttons up by their visible text, so the strings here and in SetRunning must
  // match the table exactly.
  button("Hochladen")->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(line);
  layout->addLayout(form);
  layout->addWidget(progress_);
  layout->addWidget(status_);
  layout->addWidget(failures_);
  layout->addWidget(ownProgram);
  layout->addLayout(buttons);
  setMinimumWidth(520);
  SetRunning(false);
}

// A running publish sees cancel_ through the reference engine::Publish holds. worker_ is declared
// last, so it is destroyed and joined first, then keyring_.
CFtp::~CFtp() { cancel_ = true; }

// A password kept for the project's address shows as a ticked box; the
// password itself stays in the keyring until a publish needs it.
void CFtp::AskKeyring() {
  const engine::PublishAddress address = Address();
  // A folder needs no password and an address without a host has no keyring place. KeyringAsked()
  // is true at once in both cases.
  if (address.protocol == Protocol::Folder || address.host.empty()) {
    keyringAsked_ = true;
    return;
  }
  // The keyring place is worked out here, on the dialog's thread; the thread touches only the
  // keyring. A KeyringError counts as no kept password.
  keyring_ = std::jthread([this, place = engine::PasswordPlaceOf(address)] {
    bool kept = false;
    try {
      kept = platform::LookupPassword(place).has_value();
    } catch (const platform::KeyringError&) {
    }
    // The answer comes back as a queued call, so keyringAsked_ and the widgets are only ever
    // written on the dialog's thread. If a publish started in the meantime, it has already read
    // the box, so the box is left alone.
    QMetaObject::invokeMethod(this, [this, kept] {
      keyringAsked_ = true;
      if (!kept || running_) return;
      passwordKept_ = true;
      savePassword_->setChecked(true);
      ShowPasswordHint();
    }, Qt::QueuedConnection);
  });
}

// What an empty password field means for the chosen protocol.
void CFtp::ShowPasswordHint() {
  // std::max guards against currentIndex() being -1 on an empty box. For example, index 3 gives
  // Folder and therefore no placeholder.
  const Protocol protocol = kProtocols[std::max(0, protocol_->currentIndex())];
  password_->setPlaceholderText(passwordKept_               ? QString::fromUtf8("im Schlüsselbund gespeichert")
                                : protocol == Protocol::Sftp ? QString::fromUtf8("leer: SSH-Schlüssel")
                                                             : QString());
}

// A linear search over every descendant push button; it returns null when no text matches.
QPushButton* CFtp::button(const QString& text) const {
  for (QPushButton* candidate : findChildren<QPushButton*>()) {
    if (candidate->text() == text) return candidate;
  }
  return nullptr;
}

// The password is not part of the address. An empty or non-numeric port gives toInt() 0, which
// stands for the protocol's default.
engine::PublishAddress CFtp::Address() const {
  engine::PublishAddress address;
  address.protocol = kProtocols[std::max(0, protocol_->currentIndex())];
  address.host = server_->text().trimmed().toStdString();
  address.port = port_->text().toInt();
  address.user = user_->text().trimmed().toStdString();
  address.path = folder_->text().trimmed().toStdString();
  return address;
}

// All inputs are disabled while running, so the fields a retry reads again cannot change
// mid-publish. Only "Stopp" is enabled.
void CFtp::SetRunning(bool running) {
  running_ = running;
  for (QWidget* input :
       std::initializer_list<QWidget*>{protocol_, server_, port_, user_, password_, savePassword_, folder_}) {
    input->setEnabled(!running);
  }
  button("Hochladen")->setEnabled(!running);
  button("Verbindung testen")->setEnabled(!running);
  button("Stopp")->setEnabled(running);
}

void CFtp::Publish() { Start(false); }
void CFtp::TestConnection() { Start(true); }

// This only raises the flag handed to engine::Publish; the dialog stays running until Finished
// arrives.
void CFtp::Stop() {
  if (!running_) return;
  cancel_ = true;
  status_->setText(QString::fromUtf8("Wird angehalten, sobald die laufende Datei angekommen ist …"));
}

void CFtp::Start(bool testOnly) {
  if (running_) return;
  const engine::PublishAddress address = Address();
  // A folder target needs no server; every remote protocol does.
  if (address.protocol != Protocol::Folder && address.host.empty()) {
    services_.dialogs.Information(this, "Projekt uploaden", "Bitte geben Sie den Server an.");
    return;
  }
  // The warning about plain FTP is asked only for a real upload, not for a connection test.
  if (address.protocol == Protocol::Ftp && !testOnly &&
      services_.dialogs.Question(this, "Projekt uploaden",
                                 QString::fromUtf8("FTP überträgt Ihr Passwort und alle Dateien unverschlüsselt. "
                                                   "Trotzdem hochladen?")) != UserDialogs::Answer::Yes) {
    return;
  }
  // The address is written to the project before anyone knows whether it connects.
  services_.project.publishAddress = engine::PublishAddressText(address);
  // Everything the worker needs is copied here on the dialog's thread, so the worker reads no
  // widget.
  const std::string site = services_.project.lastRunFolder;
  const std::string typed = password_->text().toStdString();
  const bool save = savePassword_->isChecked();
  const std::string accepted = acceptedKey_;
  failures_->clear();
  failures_->setVisible(false);
  progress_->setRange(0, 0);  // busy until the first count arrives
  status_->setText(QString::fromUtf8(testOnly ? "Verbindung wird geprüft …" : "Verbindung wird aufgebaut …"));
  // This is reset before the thread starts; otherwise a flag left from an earlier Stop would end
  // the new publish at once.
  cancel_ = false;
  SetRunning(true);
  started_ = std::chrono::steady_clock::now();
  worker_ = std::jthread([this, address, site, typed, save, accepted, testOnly] {
    engine::PublishResult result;
    const bool remote = address.protocol != Protocol::Folder;
    std::string password = typed;
    // For a remote address, an empty field falls back to the keyring. If nothing is found or the
    // keyring fails, the password stays empty, which for SFTP means key login.
    if (remote && password.empty()) {
      try {
        password = platform::LookupPassword(engine::PasswordPlaceOf(address)).value_or("");
      } catch (const platform::KeyringError&) {
      }
    }
    try {
      // Passing acceptedKey_ lets a server the user accepted earlier in this dialog connect on the
      // retry.
      std::unique_ptr<platform::RemoteFolder> folder = engine::OpenRemoteFolder(address, password, accepted);
      // A test opens the folder and reads the published manifest. A RemoteError here reports a
      // failed login or folder the same way a failed publish does.
      if (testOnly) {
        folder->Open();
        folder->Read(std::string(kPublishedManifest));
      } else {
        // Each step is posted by value to the dialog's thread. For example, done 3 of total 10
        // shows the bar at 3/10, with the elapsed seconds measured from started_.
        const auto progress = [this](const engine::PublishProgress& step) {
          QMetaObject::invokeMethod(this, [this, step] {
            progress_->setRange(0, static_cast<int>(step.total));
            progress_->setValue(static_cast<int>(step.done));
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started_);
            status_->setText(Text(engine::PublishProgressGerman(step, elapsed)) + "\n" + Text(step.path));
          }, Qt::QueuedConnection);
        };
        // The last argument lets engine::Publish open further connections with the same address,
        // password and accepted key.
        result = engine::Publish(site, *folder, progress, cancel_,
                                 [&] { return engine::OpenRemoteFolder(address, password, accepted); });
      }
    } catch (const platform::RemoteError& error) {
      result.outcome = engine::PublishResult::Outcome::NotConnected;
      result.error = error.what();
      result.unknownKey = error.unknownKey();
    }
    // Kept only once the server took it; unticked, an older one goes.
    if (remote && result.outcome != engine::PublishResult::Outcome::NotConnected) {
      try {
        // A password is stored only when the box is ticked and one was typed. Unticked, any kept
        // one is removed. A keyring failure becomes a notice only when saving.
        if (save && !typed.empty()) platform::StorePassword(engine::PasswordPlaceOf(address), typed);
        if (!save) platform::ForgetPassword(engine::PasswordPlaceOf(address));
      } catch (const platform::KeyringError& error) {
        if (save) result.notices.push_back(std::string("Das Passwort wurde nicht gespeichert: ") + error.what());
      }
    }
    // The result is copied into the queued call, so Finished reads no state shared with the
    // worker.
    QMetaObject::invokeMethod(this, [this, result, testOnly] { Finished(result, testOnly); }, Qt::QueuedConnection);
  });
}

void CFtp::Finished(const engine::PublishResult& result, bool testOnly) {
  worker_ = std::jthread();  // ended: joined at once
  SetRunning(false);
  progress_->setRange(0, 1);
  using Outcome = engine::PublishResult::Outcome;
  if (result.outcome == Outcome::NotConnected) {
    progress_->setValue(0);
    // If the user accepts the shown key, it is remembered and the same mode starts again.
    // SetRunning(false) has already run, so Start's running_ check lets it through.
    if (!result.unknownKey.empty() &&
        services_.dialogs.Question(
            this, "Unbekannter Server",
            QString::fromUtf8("Der Server %1 ist noch nicht bekannt. Er weist sich mit diesem Schlüssel aus:\n\n%2\n\n"
                              "Stimmt er mit dem überein, den Ihnen Ihr Anbieter nennt, und wollen Sie dem Server "
                              "vertrauen?")
                .arg(server_->text(), Text(result.unknownKey))) == UserDialogs::Answer::Yes) {
      acceptedKey_ = result.unknownKey;
      Start(testOnly);
      return;
    }
    status_->setText(QString::fromUtf8("Nicht hochgeladen: ") + Text(result.error));
    return;
  }
  // Notices, such as a password that could not be saved, are listed before the run's own failures.
  progress_->setValue(1);
  for (const std::string& notice : result.notices) failures_->addItem(Text(notice));
  if (testOnly) {
    status_->setText(QString::fromUtf8("Die Verbindung steht: Anmeldung und Ordner sind in Ordnung."));
    failures_->setVisible(failures_->count() > 0);
    return;
  }
  QString summary = Text(engine::PublishSummaryGerman(result.counts));
  // cancel_ is still set when Stop was pressed, so the summary is marked "Angehalten".
  if (cancel_) summary = QString::fromUtf8("Angehalten: ") + summary;
  status_->setText(summary);
  // stopped holds why the publish broke off part way; each entry in failures is one file that
  // failed.
  if (!result.stopped.empty()) failures_->addItem(QString::fromUtf8("Abgebrochen: ") + Text(result.stopped));
  for (const std::string& failure : result.failures) failures_->addItem(Text(failure));
  failures_->setVisible(failures_->count() > 0);
}

// Joining here blocks the dialog's thread until the worker returns; afterwards the controls are
// put back to idle before the dialog closes.
void CFtp::reject() {
  if (running_) {
    cancel_ = true;
    worker_ = std::jthread();  // waits for the file in flight
    SetRunning(false);
  }
  QDialog::reject();
}

// The last run's folder, whatever the create page shows now; an address with
// user and password encoded, so that neither can move the host.
void CFtp::OpenWithOwnProgram() {
  // Server and folder text are joined without a separator; for example, "web" and "/var/www/album"
  // give "web/var/www/album". The user and password go to UploadTargets separately.
  const std::string server = server_->text().toStdString() + folder_->text().toStdString();
  for (const std::string& target : UploadTargets(services_.project.lastRunFolder, server, user_->text().toStdString(),
                                                 password_->text().toStdString())) {
    // Empty targets from UploadTargets are skipped; each of the others goes to the desktop.
    if (!target.empty()) services_.openWithDesktop(target);
  }
}
