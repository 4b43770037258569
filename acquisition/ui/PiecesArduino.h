#pragma once
// The widgets every board window has: the seven coloured value labels, the channel grid (with or without a title
// row), the command box with "Envoyer" and the three command buttons, and the grid read into the plot's channels.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "serie/ReglagesArduino.h"

class QAction;
class QLabel;
class QToolBar;
class QSerialPort;
class QLineEdit;
class QGroupBox;
class QPushButton;
class QTableWidget;
class QWidget;
class TgrapheArduino;

// A button of a board window's toolbar, named for the tests.
QAction* ActionArduino(QToolBar& barre, const char* texte, const char* nom);
QWidget* PanneauLabelsArduino(QWidget* parent, std::array<QLabel*, 7>& labels);
// rows lignes (the first a title row when titre), 8 columns; column 0 holds titres, never edited
QTableWidget* GrilleArduino(QWidget* parent, const std::vector<const char*>& titres, bool ligneTitre);
// The command box and its four buttons; envoi is "Envoyer", commande(tag) the buttons 1 to 3.
QGroupBox* CommandesArduino(QWidget* parent, QLineEdit*& edit, std::array<QPushButton*, 4>& boutons,
                            const std::function<void()>& envoi, const std::function<void(int)>& commande);
// Each button shows its caption, or its command when it has none; a button without command is hidden.
void MontreBoutonsCommande(std::array<QPushButton*, 4>& boutons, QLineEdit& edit,
                           const std::array<std::string, 4>& commande, const std::array<std::string, 4>& caption);
// Grid cells (rows premiere to premiere + 3, column v + 1 for channel v) to and from the settings and channels.
void GrilleVersVoiesArduino(const QTableWidget& grille, int premiere, TgrilleArduino& g, TgrapheArduino& graphe);
void VoiesVersGrilleArduino(QTableWidget& grille, int premiere, const TgrilleArduino& g);
// The names and units handed over with the table: an empty name becomes "x" + channel.
void NomsTransfertArduino(QTableWidget& grille, int premiere, int derniereVoie, std::array<std::string, 7>& noms,
                          std::array<std::string, 7>& unites);

// The serial port to open: the stored device when present, else the legacy number "Com" in the list, else the
// first port present; empty when none is.
QString ChoisitPortArduino(const std::string& port, int com, const QStringList& liste);
// Opens the port at baud, 8 bits, no parity, one stop bit, no flow control; false after "Problème voie série".
bool OuvrePortArduino(QSerialPort& voie, const QString& port, int baud);
