#pragma once
// Serial ports are device names (/dev/ttyUSB0, /dev/ttyACM0, ...). Port n (1, 2, ...) is the n-th of the sorted
// list of the ports the system lists and those declared by the program (pseudo-terminals, links). A port is
// never opened to test it: opening resets boards through DTR.
#include <QString>
#include <QStringList>

// The ports the kernel knows, from its tty class (racine: /sys/class/tty when empty); none is opened.
QStringList PortsSysteme(const QString& racine = QString());
// A device the system does not list, such as a pseudo-terminal; kept until OublieDeclarationsPorts.
void DeclarePortSerie(const QString& peripherique);
void OublieDeclarationsPorts();
QStringList ListePortsSerie();
// The device of port n; empty when there is no port n.
QString NomPortCOM(int n);
// Port n exists: its device is present as a character device (a busy port counts as present).
bool isPortCOM(int n);
bool isPortCOM(const QString& peripherique);
