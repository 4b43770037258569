#pragma once
// Which reader opens a document and which writer saves it, by the upper-cased extension. The readers and writers
// belong to the folders below app/ (documents/, acquisition/, video/): each registers its function here when the
// program starts; a row without its function answers with a French message instead.
#include <functional>
#include <string>

enum class TgenreLecteur {
  Kv3, Kvd, Csv, Cpt, Eps, Kvx, Lab, Vernier, Video, Son, VOTable, Image, Fits, Hdf5, Tableur, Nombre
};

// The extension of a file name, dot included, in upper case; empty when the name has none.
std::string ExtensionMajuscule(const std::string& nom);
// The dispatch table of an opening: first match wins, any other extension is a spreadsheet text. ".TXT" goes to
// the instrument reader only with the Pasco layout; ".CSV" always does (the reader is told the layout).
TgenreLecteur ChoixLecteur(const std::string& extensionMajuscule, bool isPasco);

// A reader reads ctx().NomFichierData; false with its words in ctx().MessageLecture. isPasco: the Pasco layout.
using TlecteurDocument = std::function<bool(const std::string& nom, bool isPasco)>;
void EnregistreLecteur(TgenreLecteur genre, TlecteurDocument lecteur);
bool LecteurPresent(TgenreLecteur genre);
// Runs the row's reader; a row without one answers false with a message naming the extension.
bool LitAvecLecteur(TgenreLecteur genre, const std::string& nom, bool isPasco);

enum class TgenreEcrivain { Kv3, Kvx, TexteTab, Csv, Nombre };
// A writer saves the whole document to nom; false when it could not (it told the user itself).
using TecrivainDocument = std::function<bool(const std::string& nom)>;
void EnregistreEcrivain(TgenreEcrivain genre, TecrivainDocument ecrivain);
bool EcrivainPresent(TgenreEcrivain genre);
// Runs the row's writer; a row without one shows a French message and answers false.
bool EcritAvecEcrivain(TgenreEcrivain genre, const std::string& nom);

// Every row empty again (tests).
void VideRegistreFichiers();
