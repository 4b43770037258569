#pragma once
// Files of instruments that are not text tables: FITS spectra, radioactivity counting files (.CPT) and the light
// profiles of a 2048-pixel linear CCD sensor (.EPS). Each reader takes the file's full name and answers true when a
// page was filled; on false ctx().MessageLecture holds the words for the user, and the document is as it was.
// The Lit... readers fill the new, empty document the main window prepared; the Ajoute... readers add one page to
// the open document.
#include <string>
#include <string_view>

// A spectrum: λ (nm) and I. Longer than a page (1,048,576 samples): refused.
bool LitFichierFits(const std::string& nom);
// Needs experimental variables at codes 0 and 1 (λ and I).
bool AjouteFichierFits(const std::string& nom);

// Counting file: N and F by rows, d and dt as page constants.
bool LitFichierCpt(const std::string& nom);
// Needs experimental variables at codes 0 and 1 and experimental constants at codes 2 and 3.
bool AjouteFichierCpt(const std::string& nom);

// CCD profile: x (pixel index) and L (luminance).
bool LitFichierEps(const std::string& nom);
// Needs experimental variables at codes 0 and 1.
bool AjouteFichierEps(const std::string& nom);

// The same readers over the bytes of a file already in memory (tests, fuzzing).
bool LitCpt(std::string_view octets, bool ajout);
bool LitEps(std::string contenu, bool ajout);
