#pragma once
// The about box: the program's name, its version, the contact and mailing-list lines, and a button that opens the
// page of the latest version. Created for one showing.
#include <QDialog>
#include <QUrl>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

// Opens a document or web page with the desktop's program; false when it could not. Tests put a recorder here.
using TouvreUrl = std::function<bool(const QUrl&)>;
void DefinitOuvreUrl(TouvreUrl ouvre);  // nullptr: QDesktopServices
bool OuvreUrl(const QUrl& url);
// A web page of the installation's settings: "Impossible d'accéder à <adresse>" when it cannot be opened.
void OuvrePageWeb(const std::string& adresse);

class TAboutBox : public QDialog {
public:
  explicit TAboutBox(QWidget* parent = nullptr);
  QLabel *ProductName, *Version, *Contact, *Liste;
  QPushButton *MiseAJourBtn, *OKBtn;
};
