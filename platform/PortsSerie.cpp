/*
 * Builds the port list afresh at each call from the kernel's tty entries and the devices declared
 * during the run. Port numbers are positions in that sorted list, so a number can name another
 * device once a port appears or goes; the device name is the stable key.
 */
#include "platform/PortsSerie.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {
QStringList& declares() {
  static QStringList l;
  return l;
}
}  // namespace

QStringList PortsSysteme(const QString& racine) {
  // The system's serial port lister opens legacy ports to probe them; reading the tty class attributes does not.
  QStringList l;
  const QString base = racine.isEmpty() ? QStringLiteral("/sys/class/tty") : racine;
  for (const QString& nom : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
    const QString dossier = base + QLatin1Char('/') + nom;
    // The last part of the driver link's target is the driver's name; without a link it is empty.
    const QString pilote = QFileInfo(QFileInfo(dossier + QStringLiteral("/device/driver")).symLinkTarget()).fileName();
    if (pilote.isEmpty()) continue;  // consoles and pseudo-terminals have no device
    if (pilote == QLatin1String("serial8250")) {
      // the placeholders of absent legacy ports have type 0 (unknown)
      QFile type(dossier + QStringLiteral("/type"));
      if (!type.open(QIODevice::ReadOnly)) continue;
      const QByteArray t = type.readAll().trimmed();
      if (t.isEmpty() || t == "0") continue;
    }
    l.append(QStringLiteral("/dev/") + nom);
  }
  return l;
}

void DeclarePortSerie(const QString& peripherique) {
  if (!peripherique.isEmpty() && !declares().contains(peripherique)) declares().append(peripherique);
}

void OublieDeclarationsPorts() { declares().clear(); }

QStringList ListePortsSerie() {
  QStringList l = declares() + PortsSysteme();
  // The order is by character, so ttyUSB10 comes before ttyUSB2. Sorting must precede unique,
  // which removes only neighbouring duplicates, such as a declared port the system also lists.
  std::sort(l.begin(), l.end());
  l.erase(std::unique(l.begin(), l.end()), l.end());
  return l;
}

QString NomPortCOM(int n) {
  QStringList l = ListePortsSerie();
  return n >= 1 && n <= l.size() ? l[n - 1] : QString();
}

bool isPortCOM(const QString& peripherique) {
  if (peripherique.isEmpty()) return false;
  struct stat st {};
  // stat follows links, so a link to a character device counts as a port.
  return stat(QFile::encodeName(peripherique).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool isPortCOM(int n) { return isPortCOM(NomPortCOM(n)); }
