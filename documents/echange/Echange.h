#pragma once
// The exchange layout: measured tables handed over as text (lines, fields apart by TAB, blanks or a CSV separator,
// header lines above the numbers, option sections below them). The acquisition windows, the external acquisition
// programs, pasted spreadsheet cells and spreadsheet text files all come through this parser, which makes a new
// document of a table or adds it to the open one as a page, rows or columns. Plain C++: the windows it needs (the
// main window, the quantities window, the variables graph, its two dialogs) are reached through hoteEchange().
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Codes.h"
#include "documents/kv3/Kv3Commun.h"
#include "documents/NomsMemorises.h"

enum TformatSepare { sTab, sBlanc, sCSV };

// What the option sections of a table ask of the first graph of the variables graph window. Ordinates and worlds
// are numbered from 1, as the window numbers them; an empty list or an empty optional leaves the setting alone.
struct TgrapheEchange {
  std::vector<std::string> nomX;     // abscissa of ordinates 1.. (the others take the first one's)
  std::vector<std::string> nomY;     // ordinates 1..; the others emptied
  std::vector<int> mondeY;           // the vertical world (1..10) of each ordinate of nomY
  bool horizontalLineaire = false;   // the horizontal world becomes linear
  std::array<std::optional<bool>, 11> logMonde;  // world j logarithmic
  std::optional<bool> analyseurLogique, grille, orthonorme, polaire, logX, zeroX;
  std::optional<int> taillePoint;
  std::array<std::optional<int>, 7> couleur, motif;  // entries 1..6 of the curves' colours and markers
  std::array<std::optional<int>, 7> ligne;           // ordinate j: 1 points, 2 line, 3 both, 4 spirometry
  std::array<std::optional<bool>, 7> decibel;        // world j in decibels
  std::array<std::optional<bool>, 8> zeroY;          // worlds 1..7 include zero
  bool ordonneesMemeMonde = false;   // the six ordinates on world 1 (a page with an attached file)
  bool configCharge = false;         // the window takes these settings as a loaded configuration
  bool Vide() const;
};

// A table of texts as a window shows it: row 0 names, row 1 units, then the values.
struct TgrilleTexte {
  int lignes = 0, colonnes = 0;
  std::function<std::string(int ligne, int colonne)> cellule;
};

// What the exchange needs of the rest of the program. app/ fills it at start-up; each empty entry has the
// behaviour of a program without that window (tests fill what they check).
struct ThoteEchange {
  // --- options and windows the parser writes into
  std::function<bool()> DataTrie;       // the option "DataTrie": the rows of new documents are already sorted
  std::function<void()> ResetConfig;    // the options a document carries, back to their defaults
  std::function<void()> TracePoints;    // new curves are drawn with points (a date or time that did not read)
  std::function<void(const TgrapheEchange&)> OptionsGraphe;
  // The names dialog over the stored names (TAffecteNomDlg); false for Abandon. Without it: OK as offered.
  std::function<bool(TnomsMemorises&)> AffecteNoms;
  // The add-page dialog (TAddPageExpDlg): 1 new page, 6 new document, 2 abandon. Without it: 1.
  std::function<int(const std::vector<std::string>& actuelles, const std::vector<std::string>& lues)> AjoutPage;
  // The column choice of an export (TSelectColonneDlg): the chosen variables' codes in order; false for Abandon.
  // Without it: every variable, no option ticked.
  std::function<bool(std::vector<TcodeGrandeur>& choix, bool& vraiCsv, bool& valeursSeules, bool csv)> ChoixColonnes;
  // --- the main window
  std::function<bool()> VerifSauve;             // may the open document be closed (after a save)? it is reset
  std::function<void(bool ok)> FinOuvertureFichier;
  std::function<void()> SauveEtatCourant;       // the auto-save file
  std::function<bool(const std::string& nom)> LitFichier;  // opens a document, asking to save the open one
  std::function<void(bool graphe)> MontreFenetres;         // brings the windows forward (graph focused)
  std::function<void()> GrandeursOpen, GrapheOpen;
  std::function<void()> RestaureFenetres;       // a minimized main window restored, the graph shown and focused
  std::function<void(bool visible)> BoutonAcquisition;     // the "Acquisition" button
  // --- the quantities window
  std::function<void()> TraceGridVariab;        // redraws its variables table
  std::function<void()> MajGridVariab;          // its variables table must be rebuilt
  std::function<TgrilleTexte()> GrilleVariables;  // its variables table as it shows it
};
ThoteEchange& hoteEchange();

// Up to 32 names from a header line; 100 quantities and 101 decoded fields at most.
inline constexpr int MaxNomsEntete = 32;
inline constexpr int MaxChampsDecodes = 101;

// The parser of the exchange form: one per program, its fields reused by each parse.
class TechangeTableau {
public:
  TechangeTableau();

  // The text being parsed, one entry per line (CR LF, LF or CR ends a line).
  void DefinitTexte(std::string texte);
  // The same read in place: the bytes stay the caller's and must outlive the parse.
  void DefinitTexteEnPlace(std::string_view texte);
  void Vide();
  const std::vector<std::string_view>& Lignes() const { return donnees; }

  // A new document from the text (the caller emptied the previous one) as page 1; false when the text holds no
  // table it knows.
  bool LitDonnees();
  // The text as a page of the open document: 1 added, 6 the user asked for a new document, 2 nothing done.
  int AjouteDonnees();
  // The text's data rows appended to the current page; false when none.
  bool AjouteLignes();
  // The text's columns added to the current page; false when no quantity was created.
  bool AjouteColonnes();

  // The roads of a text: a new document from it after the question to save the open one (false, with a message,
  // when it holds no table); a page added to the open document (a new document when none is open), the result of
  // AjouteDonnees (6 only when the new document was made); rows and columns added to the current page.
  bool ImporteTexte(std::string texte);
  int AjouteTexte(std::string texte);
  bool AjouteLignesTexte(std::string texte);
  bool AjouteColonnesTexte(std::string texte);

  // Spreadsheet text files: read as a new document (the main window closed the open one; false with
  // ctx().MessageLecture), added as a page, and the current page written.
  bool ImporteFichierTableur(const std::string& nom);
  bool AjouteFichierTableur(const std::string& nom);
  bool ExporteFichierTableur(const std::string& nom);

  // Line splitting, shared by the parses.
  void ChoixSeparateur();
  void DecodeEntete(std::string_view ligne, std::vector<std::string>& noms, std::vector<std::string>& unites,
                    bool genere) const;
  bool LitLigneDonnees(bool constantes, std::string_view ligne, int nbre);
  // A line of numbers (isLigneNumerique), quoted text cells allowed in CSV and TAB modes.
  bool EstNumerique(std::string_view ligne) const;

  TformatSepare avecTab = sBlanc;
  char separateurCSV = ';';
  // Quantity codes of the fields of a data row and of the constants row; 127: the field is not stored.
  std::array<TcodeGrandeur, NbreSlots> DecodeVariab{}, DecodeConst{};
  std::array<bool, NbreSlots> isPrecVariab{}, isPrecConst{};
  int NbrePrecVariab = 0, NbrePrecConst = 0;
  int NbreVariabAlire = 0;
  double CoeffTempsVellman = 1, CoeffCH1Vellman = 1, CoeffCH2Vellman = 1;
  int ZeroVellman = 0;
  // The quantities that received time, date and date-and-time fields in the last new document; 127 when none.
  TcodeGrandeur codeTemps = grandeurInconnue, codeDate = grandeurInconnue, codeDateHeure = grandeurInconnue;
  // What the last parse could not keep, said once when it ends.
  kv3::TavertissementsLecture avert;
  bool tropDeColonnes = false;

private:
  std::string texte_;   // the text when it is ours; empty when read in place
  std::string_view vu_;  // the text the lines point into
  std::vector<std::string_view> donnees;

  void DecoupeLignes();
  bool orphy_ = false;
  TgrapheEchange graphe_;
  std::string tampon_;  // the cleaned field being converted

  void RazDecodage(bool document);
  void NomsDialogue();
  void JointGuillemets();
  double ConvertitChamp(std::string_view champ, TcodeGrandeur code, bool& echecDate);
  void Avertit();

  // the forms of a new document
  bool LitEnteteVellman(size_t& ligneDonnees);
  bool LitDonneesVellman(size_t debut, int premiereVariable);
  bool LitFormatDef();
  bool LitFormatVernier();
  bool LitTableauSimple();
  bool LitFormatEchange(size_t premiereNumerique);
  // the parts of the exchange form
  int CreeVariables(const std::vector<std::string>& noms, const std::vector<std::string>& unites, bool constantes);
  void LitSecondeLigneNoms(std::string_view ligne);
  void LitLigneUnites(std::string_view ligne, TcodeGrandeur premier, TcodeGrandeur dernier);
  void LitLigneSignif(std::string_view ligne, TcodeGrandeur premier, TcodeGrandeur dernier);
  std::vector<std::string> ChampsLigne(std::string_view ligne) const;
  size_t LitLignes(size_t i, int nbre);
  size_t LitBlocConstantes(size_t i, bool ajout);
  void LitSections(size_t i, bool ajout);
  void DateEtHeure();
  // option sections: each true (and i past the section) when the line at i is its section
  bool LitIncertitudes(size_t& i);
  bool LitVariabTexte(size_t& i);
  bool LitFichierPage(size_t& i);
  bool LitOrigineTemps(size_t& i);
  bool LitReperes(size_t& i);
  bool LitOptionsGraphe(size_t& i);
};

// Program names handed over by tables and macros are recorded as the document's program, never put into the user's
// list: a program is started without a question only when the user put it there through Options.
bool ProgAcquisitionChoisi(const std::string& chemin);
// Records a sender in NomProgAcquisition.
void InscritProgAcquisition(const std::string& chemin);

// A 16-bit text export of a spectrometer: NUL bytes and ".spc" + CR within the first 128 other characters.
bool EstExportSpectrometre(std::string_view octets);
// The text of a spreadsheet file in UTF-8: a spectrometer export without its first line and doubled carriage
// returns; a Unicode signature chooses UTF-8 or UTF-16; else UTF-8 when valid, Windows-1252 otherwise.
std::string DecodeTexteTableur(std::string_view octets);
// The text of the bytes when they need no decoding (UTF-8, after its signature if any), as a view into them.
bool TexteTableurSansCopie(std::string_view octets, std::string_view& texte);

// The keyword a section line holds, as a case-sensitive substring, and its count.
bool EstSection(std::string_view ligne);
