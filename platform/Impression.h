#pragma once
// The line printer of the windows that print: one job at a time on the printer in use, a current position in
// printer device units, lines, table cells, page breaks, and text grids printed as tables.
#include <QPageLayout>
#include <QString>
#include <functional>
#include <string>

class QPainter;
class QPrinter;

struct TetatImpression {
  int x = 0, y = 0;
  int marge = 0;         // left margin, also the top one
  int limiteDroite = 0;  // page width - margin
  int limiteBas = 0;     // page height - margin
  int hauteurLigne = 0;  // 0: the font height
  int largeurPage = 0, hauteurPage = 0;
  bool encre = false;  // something drawn on the current page
  QPageLayout::Orientation orientationSauvee = QPageLayout::Portrait;
};
const TetatImpression& etatImpression();

// The printer the jobs go to (not owned; the caller keeps it alive); nullptr: the system's default printer.
void DefinitImprimante(QPrinter* imprimante);
QPrinter* Imprimante();
// The painter of the job under way; nullptr when none.
QPainter* CanevasImpression();

// Starts a job in that orientation and prints the user's name as its first line; y is the position after it.
// False when there is no printer or the job cannot start: nothing is printed, the printer keeps its
// orientation and erreur receives the French message for the calling window.
bool DebutImpression(QPageLayout::Orientation orientation, int& y, std::string* erreur = nullptr);
// Ends the job and gives the printer back the orientation it had before.
void FinImpression();

// Printing to a PDF file: with Qt's PDF printer and no file named yet, DebutImpression asks this chooser for the
// file (empty: the user cancelled; the job does not start and erreur is empty). nullptr: no PDF without a file.
using TchoixFichierPdf = std::function<std::string()>;
void DefinitChoixFichierPdf(TchoixFichierPdf choix);
// The program's chooser: a save dialog for a .pdf file in the data folder.
std::string ChoixFichierPdfDialogue();

// The routines below do nothing when no job is under way.
void InitPageImprimante(int& y);
// A new page when n + 1 lines no longer fit below y, otherwise an empty line.
void ReserveLignes(int n, int& y);
void ImprimeLigne(const QString& texte, int& y);
void NouvellePageImpression();
// What a window drew on the job's page by itself (a graph) counts as printed: a page that must start after what
// is printed does not leave this one blank.
void MarquePageImprimee();
void LigneSuivanteImpression();
void EcritCelluleImpression(const QString& texte, int largeurColonne, int colonne);

// A grid of texts: row 0 holds the headers, row 1 the units, the data rows follow.
struct TGrilleTexte {
  int colonnes = 0;
  int lignes = 0;
  std::function<QString(int colonne, int ligne)> cellule;
};
// Columns are cut into blocks of the page's width; of more than 64 data rows only every (rows div 64 + 1)-th is
// printed. With PermuteColLig a grid with fewer columns than rows is printed transposed, and refused
// ("Impression de grand tableau interdite", nothing printed) beyond 64 rows.
void ImprimeGrille(const TGrilleTexte& grille, int& y);
