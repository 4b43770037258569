#pragma once
// The one table of the settings keys: for each key of the settings files, its section, type, how each reader
// takes it (not at all, keeping the current value when the key is missing, or resetting a fixed default), its
// accepted range, which writers write it, and the variable it stands for. The readers and writers of
// FichiersReglages.h run down this table; the tests check it key by key.
#include <array>
#include <climits>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The readers: W the main window at start, M the module set and acquisition programs, U the user file, G the
// general file.
enum TlecteurReglages { lecW, lecM, lecU, lecG };

enum class TgenreCle { Booleen, Entier, Couleur, Texte };

struct TlectureCle {
  enum Tgenre : unsigned char { NonLu, Courant, Fixe };
  Tgenre genre = NonLu;
  long long defaut = 0;  // Fixe: what a missing or unreadable key gives
};

struct TcleReglage {
  std::string section, cle;
  TgenreCle genre = TgenreCle::Entier;
  std::array<TlectureCle, 4> lecture{};  // by TlecteurReglages
  bool O = false, C = false;             // written by the options' OK, by the main window's close
  // Accepted values after the reading rule: out of range, `borne` clamps, otherwise the key counts as unreadable.
  long long mini = LLONG_MIN, maxi = LLONG_MAX;
  bool borne = false;
  // The value written (colours as signed 32-bit numbers, as the files hold them) and the value stored.
  std::function<long long()> valeur;
  std::function<void(long long)> affecte;
  // The key's own reading rule, before the range (a size made even, 0 read as 2, ...).
  std::function<long long(long long)> regle;
  // Written only when this answers true.
  std::function<bool()> ecrire;
  // Text keys: a non-empty text replaces the value, an empty or missing one keeps it.
  std::function<std::string()> texte;
  std::function<void(const std::string&)> affecteTexte;

  bool LuPar(TlecteurReglages l) const { return lecture[l].genre != TlectureCle::NonLu; }
};

const std::vector<TcleReglage>& TableCles();
// The key of the table (section and key compared without case); nullptr when none.
const TcleReglage* ChercheCle(std::string_view section, std::string_view cle);

// A colour value of the files: 0x00BBGGRR, or a system colour (0x800000nn or 0xFF0000nn, nn up to 30).
bool CouleurValide(long long valeur);

// Where the [Repertoire] Temp option goes: the private temporary folder is chosen again from it. Tests and the
// fuzz target replace it.
using TchoixTemp = std::function<void(const std::string& dossier)>;
void DefinitChoixRepertoireTemp(TchoixTemp choix);  // nullptr: ChoisitRepertoireTemp
