#pragma once
// The XML form of a document (.kvx): the experimental quantities with their values on every page, the model and
// global parameters, the expressions and model texts, the fit intervals and the elements of the graph windows.
// Written and read as a stream (QXmlStreamWriter/Reader), so that pages of a million rows never become a tree;
// only the small window elements go through QDomElement, to the windows' EcritConfigXML / LitConfigXML.
#include <string>
#include <string_view>

// Reads the file into the new, empty document the main window prepared. True when the root "Vexmetra" was read
// through; false with ctx().MessageLecture set: "N'est pas un fichier Vexmetra XML" leaves the document untouched;
// a file that cannot be read or is not XML gives "Erreur de lecture du fichier" and an emptied document.
bool LitFichierKvx(const std::string& nom);
// The same over the bytes of a file already in memory (tests, fuzzing).
bool LitKvx(std::string_view contenu);

// Writes the document under nom (used unchanged). True when the file was written completely; on failure
// "Erreur d'écriture du fichier" is shown and the old file stays as it was. The document's name and ModifFichier
// are the caller's: a save as kvx may be an export that leaves them alone.
bool EcritFichierKvx(const std::string& nom);
// The same with the date written in "SOURCE" given (days since 30/12/1899): two saves of one document on one date
// are the same bytes.
bool EcritFichierKvx(const std::string& nom, double date);
// The bytes of the file, in memory.
std::string EcritKvx(double date);
