#include "platform/PortsSerie.h"

#include <sys/stat.h>

#include <QFile>
#include <QSerialPortInfo>
#include <algorithm>

namespace {
QStringList& declares() {
  static QStringList l;
  return l;
}
}  // namespace

void DeclarePortSerie(const QString& peripherique) {
  if (!peripherique.isEmpty() && !declares().contains(peripherique)) declares().append(peripherique);
}

void OublieDeclarationsPorts() { declares().clear(); }

QStringList ListePortsSerie() {
  QStringList l = declares();
  // enumeration from the system's device tables: no port is opened
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) l.append(info.systemLocation());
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
  return stat(QFile::encodeName(peripherique).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool isPortCOM(int n) { return isPortCOM(NomPortCOM(n)); }
