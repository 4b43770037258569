#pragma once
// The external acquisition programs (dossiers().ListeProgAcquisition, sorted, letter case ignored, at most 13).
// Every insertion, from the settings files, the options dialog or an exchange peer, goes through
// AjouteAcquisition: only an existing executable file, never the configuration tool.
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t MaxProgAcquisition = 13;

// The program named by the text after its first "=" (all of it when there is none): an absolute path to an
// existing regular file that the user may run, not listed yet, whose name without extension is not
// "configvexmetra"; unless forced, no listed program may have the same name without extension. False (list
// unchanged) otherwise, and when the list is full.
bool AjouteAcquisition(std::string_view texte, bool force);
// An absolute path to an existing regular file that the user may run, whose name without extension is not
// "configvexmetra": what both programs accept as an acquisition program.
bool ProgrammeAcquisitionAccepte(const std::string& chemin);
// The options dialog's addition: when 13 programs are listed the last one gives its place. False when the
// program is refused.
bool AjouteAcquisitionRemplace(const std::string& chemin);
// Removes the program at this place of the list's order; false when there is none.
bool EnleveAcquisition(std::size_t index);
// The name shown: without folder and extension.
std::string NomAcquisitionAffiche(const std::string& chemin);

// The built-in programs looked for in the program's folder, then in the shared installation folders (skipping
// the program's own), the first found of each name added, until more than 12 are listed.
void AjouteAcquisitionDefaut(const std::string& repertoireProgramme);
// The folder of the running program, with a final '/'.
std::string RepertoireProgrammeCourant();
