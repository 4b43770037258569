#pragma once
// The program block: the modules' start, the single-instance guard, the forms that live as long as the program
// (created from one ordered list, the main window first) and the message loop.
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "app/demarrage/LigneCommande.h"

class TFVexmetraMain;

// The long-lived forms, in their order of creation. Later parts of the program fill their slot.
enum class TformeProgramme { Principal, Options, DDE, ChoixModele, Indicateurs, ConstantesUniv, Coordonnees, Nombre };
using TcreateurForme = std::function<QObject*(TFVexmetraMain& principal)>;
void EnregistreCreateurForme(TformeProgramme forme, TcreateurForme createur);

// Creates the forms in order (the main window from the command line); the main window.
TFVexmetraMain* CreeFormesProgramme(const TligneCommande& ligne);
// The forms created, in order.
const std::vector<QObject*>& FormesProgramme();
void DetruitFormesProgramme();

// The readers and writers of the document formats, registered with the main window's dispatch.
void EnregistreFormatsDocuments();
// The child windows of the folders below app/ in their slots of the main window (before it is created).
void EnregistreFenetresProgramme();

// The whole program; the value main() returns.
int ExecuteVexmetra(int argc, char** argv);
