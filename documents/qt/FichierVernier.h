#pragma once
// Data files of a data-logging program (.cmbl, .qmbl, .xmbl: XML). Each data set of the file becomes a page, each
// column of numbers an experimental variable with its unit and meaning, the calculated columns formula lines of the
// expressions memo, the editable named constants constants of the document. Read with QtCore's streaming XML
// reader; a file that declares entities is refused.
#include <string>
#include <string_view>

// Into the new, empty document the main window prepared; in a document that has a current page, the file's data
// sets are added as pages instead, each when it has as many columns of numbers as the document has experimental
// variables, its columns matched by name. True when a data set of more than 2 rows was stored. On false
// ctx().MessageLecture holds the words for the user; a file that does not read also shows them in an error box,
// and leaves an open document as it was (a new one empty).
bool LitFichierVernier(const std::string& nom);
// The add-file command's logger files: the same reader, the open document having a page.
bool AjouteFichierVernier(const std::string& nom);
// The same over the bytes of a file already in memory (tests, fuzzing).
bool LitVernier(std::string_view contenu);
