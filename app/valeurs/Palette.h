#pragma once
// The insertion palette beside the expressions memo: eight tabs of functions, operators, Greek letters, the
// document's quantities and the universal constants. A click inserts text straight at the memo's caret (never
// through the clipboard, which keeps what the user copied) and leaves the caret where the next typing goes.
#include <QWidget>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QListWidget;
class QTabWidget;
class QTextEdit;
class QToolButton;
class Tgrandeur;

// A button of the palette: its caption, its help text and its tag, the number of arguments of a function.
struct TboutonPalette {
  std::string_view legende;
  std::string_view aide;
  int tag = 0;
  bool commande = true;  // a few buttons insert nothing
};
struct TongletPalette {
  std::string_view titre;
  std::span<const TboutonPalette> boutons;
};
// The function tabs ("Statistique" .. "Programme") in their order.
std::span<const TongletPalette> OngletsFonctions();
// The operator buttons of "Grandeurs", each inserting its help text; the letters of "Grec", each its caption.
std::span<const TboutonPalette> BoutonsOperateurs();
std::span<const TboutonPalette> LettresGrecques();

// What a button inserts and how many characters the caret goes back from the end of it: a function of t > 0
// arguments gets "(", t - 1 commas and ")", the caret inside before the first comma.
struct Tinsertion {
  std::string texte;
  int recul = 0;
};
Tinsertion InsertionFonction(const TboutonPalette& b);

// The items of the quantity list ("Grandeurs") with their status texts: the row index and the point count, the
// three indexed forms, the first quantity, the step quantity of a simulation, the other quantities.
struct TelementListe {
  std::string texte, statut;
};
std::vector<TelementListe> ElementsListeGrandeur();
// name, " (unit) " when it has a unit, its kind and calculation names, its expression.
std::string StatutGrandeur(const Tgrandeur& g);

// Inserts at the memo's caret, in place of the selection, and moves the caret recul characters back.
void InsereMemo(QTextEdit* memo, const QString& texte, int recul = 0);

class TPaletteGrandeurs : public QWidget {
public:
  explicit TPaletteGrandeurs(QTextEdit* memo, QWidget* parent = nullptr);

  // The quantity list after a compilation or a quantity dialog.
  void RemplitListeGrandeur();
  // The titles of the universal constants (on showing the tab).
  void RemplitConstantes();
  // A click on a button of a function tab, on an operator or on a letter.
  void BoutonClick(const TboutonPalette& b, bool operateur);
  void ListeGrandeurClick(int ligne);

  QTabWidget* GrandeursPC;
  QListWidget* ListConstanteUniv;
  QListWidget* ListeGrandeur;
  // the tab selectors above the pages, several rows of them
  std::vector<QToolButton*> selecteurs;

  // status line of the window
  std::function<void(const QString&)> statut;
  // a universal constant chosen (its index): the window inserts its lines and compiles
  std::function<void(int)> constanteChoisie;

private:
  QTextEdit* memo_;
  QWidget* OngletBoutons(std::span<const TboutonPalette> boutons, int colonnes, bool operateurs);
  QToolButton* Bouton(QWidget* parent, const TboutonPalette& b, bool operateur);
};
