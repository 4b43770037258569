#pragma once
// Astronomical tables in the VOTable XML format (ephemerides of astronomy services): every FIELD a quantity, every
// TABLEDATA a page, every TR a row. Elements are matched with the prefix "vot" written out ("vot:FIELD"): a file
// without it is refused. Built on QtCore's streaming XML reader, apart from the Qt-free readers of documents/.
#include <string>
#include <string_view>

// Reads the file into the new, empty document the main window prepared. True when the root was accepted and the
// whole file read, pages or not; false with ctx().MessageLecture set: "N'est pas un fichier Votable" leaves the
// document untouched, any later failure empties it.
bool LitFichierVOTable(const std::string& nom);
// The same over the bytes of a file already in memory (tests, fuzzing).
bool LitVOTable(std::string_view contenu);
