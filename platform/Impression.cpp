/*
 * Runs one print job at a time, from DebutImpression to FinImpression, with its painter and
 * position held in variables of this file. Starting a job picks the printer or asks for a PDF
 * file, opens the painter and prints the user's name as first line. Text, cells and grids are then
 * drawn at gEtat.y, and LigneSuivanteImpression moves down and changes page when needed. The
 * public drawing functions return at once when no job is open, while the private helpers count on
 * an open painter. Callers keep their own y, which the functions taking it by reference bring up
 * to date.
 */
#include "platform/Impression.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "base/Reglages.h"
#include "base/Services.h"
#include "platform/Dialogues.h"
#include "platform/MessagesImpression.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"

#include <unistd.h>

namespace {
// Margins, limits and current position of the job; encre tells whether something has been drawn on
// the current page.
TetatImpression gEtat;
// A printer set from outside takes precedence over the system one and is not deleted here.
QPrinter* gImprimante = nullptr;
QPrinter* gImprimanteSysteme = nullptr;  // kept to the end: never destroyed after the application object
// Holds a painter just while a job is open, which is how the functions below test for one.
std::unique_ptr<QPainter> gCanevas;
TchoixFichierPdf gChoixPdf;
// a PDF file chosen for the job: written under a temporary name beside it, renamed at the end
std::string gCiblePdf, gTempPdf;

QFont PoliceImpression() {
  QFont police(QString::fromStdString(reglages().NomPoliceGraphe));
  police.setPointSize(std::max(1, reglages().TaillePoliceImprimante));
  return police;
}

// Font, black pen, no brush, no text flags.
void PreparePinceau() {
  gCanevas->setFont(PoliceImpression());
  gCanevas->setPen(QPen(Qt::black, 0));
  gCanevas->setBrush(Qt::NoBrush);
}

// At least 1, so that moving to the next line makes progress.
int HauteurPolice() { return std::max(1, gCanevas->fontMetrics().height()); }

int HauteurLigneCourante() { return gEtat.hauteurLigne > 0 ? gEtat.hauteurLigne : HauteurPolice(); }

void DimensionsPage(int diviseurMarge) {
  // The margin comes from the width and serves all four sides: a width of 2100 divided by 21 gives
  // 100 and a right limit of 2000.
  gEtat.largeurPage = gCanevas->device()->width();
  gEtat.hauteurPage = gCanevas->device()->height();
  gEtat.marge = gEtat.largeurPage / diviseurMarge;
  gEtat.limiteDroite = gEtat.largeurPage - gEtat.marge;
  gEtat.limiteBas = gEtat.hauteurPage - gEtat.marge;
}

// Text drawn with its top at the current line.
void EcritTexte(int x, const QString& texte) {
  // Empty text leaves no mark, so encre keeps its value.
  if (texte.isEmpty()) return;
  gCanevas->drawText(x, gEtat.y + gCanevas->fontMetrics().ascent(), texte);
  gEtat.encre = true;
}

void RegleHorizontale(int gauche, int droite) {
  gCanevas->drawLine(gauche, gEtat.y, droite, gEtat.y);
  gEtat.encre = true;
}

bool EchecDebut(std::string_view message, std::string* erreur) {
  if (erreur) *erreur = std::string(message);
  return false;
}

// An empty file of a name of its own in the folder of cible (so that the rename stays in one file system).
std::string CreeFichierTempDans(const std::string& cible) {
  namespace fs = std::filesystem;
  // Made absolute because a bare file name has no parent folder.
  const fs::path dossier = fs::absolute(fs::path(cible)).parent_path();
  // mkstemp replaces the six X in place and creates the file; the descriptor is closed because the
  // printer opens the file by name.
  std::string modele = (dossier / ".vexmetra-impression-XXXXXX").string();
  const int fd = mkstemp(modele.data());
  if (fd < 0) return {};
  close(fd);
  return modele;
}

// The end of a job on a chosen PDF file: the file renamed over its name when complete, else removed; the next
// job asks again.
void TermineFichierPdf(bool complet) {
  // Nothing to do for a job that went to a real printer.
  if (gTempPdf.empty()) return;
  std::error_code ec;
  if (complet) std::filesystem::rename(gTempPdf, gCiblePdf, ec);
  // A failed rename also removes the temporary file, so no half-named file is left beside the
  // target.
  if (!complet || ec) std::filesystem::remove(gTempPdf, ec);
  Imprimante()->setOutputFileName({});
  gTempPdf.clear();
  gCiblePdf.clear();
}
}  // namespace

const TetatImpression& etatImpression() { return gEtat; }

// Imprimante() is asked afresh at each step, so the printer must stay the same from the start of a
// job to its end. A null pointer goes back to the system printer.
void DefinitImprimante(QPrinter* imprimante) { gImprimante = imprimante; }

QPrinter* Imprimante() {
  if (gImprimante) return gImprimante;
  if (!gImprimanteSysteme) gImprimanteSysteme = new QPrinter(QPrinter::HighResolution);
  return gImprimanteSysteme;
}

QPainter* CanevasImpression() { return gCanevas.get(); }

bool DebutImpression(QPageLayout::Orientation orientation, int& y, std::string* erreur) {
  if (gCanevas) FinImpression();  // a job left open by a failed window
  QPrinter* imprimante = Imprimante();
  // Without a print system Qt turns the printer into a PDF writer with no file: that is no printer either.
  bool sansImprimante = imprimante->outputFormat() == QPrinter::NativeFormat
                            ? !imprimante->isValid()
                            : imprimante->outputFileName().isEmpty();
  if (sansImprimante && gChoixPdf) {
    // Qt's PDF printer: the user names the file, the job is written beside it and renamed when complete
    const std::string cible = gChoixPdf();
    // The temporary name does not end in .pdf, so the format has to be set explicitly. A cancelled
    // choice leaves it untouched.
    if (!cible.empty()) imprimante->setOutputFormat(QPrinter::PdfFormat);
    // Cancelling fails with an empty message, which lets the caller tell it from a real error.
    if (cible.empty()) return EchecDebut({}, erreur);
    const std::string temp = CreeFichierTempDans(cible);
    if (temp.empty()) return EchecDebut(MsgImpressionImpossible, erreur);
    gCiblePdf = cible;
    gTempPdf = temp;
    imprimante->setOutputFileName(QString::fromStdString(temp));
    sansImprimante = false;
  }
  if (sansImprimante) return EchecDebut(MsgAucuneImprimante, erreur);

  // Saved before the change; a failed start and FinImpression both put it back.
  gEtat.orientationSauvee = imprimante->pageLayout().orientation();
  imprimante->setPageOrientation(orientation);
  imprimante->setDocName(qs(MsgTitreImpression));
  // Kept local until begin succeeds, so gCanevas does not hold a painter that cannot draw.
  auto canevas = std::make_unique<QPainter>();
  if (!canevas->begin(imprimante)) {
    imprimante->setPageOrientation(gEtat.orientationSauvee);
    TermineFichierPdf(false);
    return EchecDebut(MsgImpressionImpossible, erreur);
  }
  gCanevas = std::move(canevas);
  DimensionsPage(21);
  gEtat.x = gEtat.marge;
  gEtat.y = gEtat.marge;
  gEtat.hauteurLigne = 0;
  gEtat.encre = false;
  PreparePinceau();
  // Leaves y on the line after the name, where the caller goes on.
  ImprimeLigne(QString::fromStdString(dossiers().NomUtilisateur), y);
  return true;
}

void FinImpression() {
  if (!gCanevas) return;
  // end() comes first: it finishes the output, and the printer's state is read after it. The
  // result decides whether the PDF file is renamed or removed.
  const bool ecrit = gCanevas->end() && Imprimante()->printerState() != QPrinter::Aborted &&
                     Imprimante()->printerState() != QPrinter::Error;
  gCanevas.reset();
  Imprimante()->setPageOrientation(gEtat.orientationSauvee);
  TermineFichierPdf(ecrit);
}

void DefinitChoixFichierPdf(TchoixFichierPdf choix) { gChoixPdf = std::move(choix); }

std::string ChoixFichierPdfDialogue() {
  QFileDialog d(nullptr, qs(MsgTitreFichierPdf));
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  d.setDefaultSuffix("pdf");
  d.setNameFilter(qs(MsgFiltrePdf));
  // Opens in the data folder, or in the user's folder when that is not set.
  const std::string& dossier = dossiers().RepertoireData.empty() ? dossiers().RepertoireUtilisateur
                                                                 : dossiers().RepertoireData;
  if (!dossier.empty()) d.setDirectory(QString::fromStdString(dossier));
  if (ExecuteDialogue(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().first().toStdString();
}

void InitPageImprimante(int& y) {
  if (!gCanevas) return;
  bool paysage = Imprimante()->pageLayout().orientation() == QPageLayout::Landscape;
  // Measured again because the orientation sets the divisor: a landscape width of 3000 gives a
  // margin of 100.
  DimensionsPage(paysage ? 30 : 21);
  gEtat.x = gEtat.marge;
  // A y above the margin, such as 0, starts at the margin; one below the bottom limit starts a new
  // page.
  y = std::max(y, gEtat.marge);
  gEtat.hauteurLigne = 0;
  PreparePinceau();
  if (y > gEtat.limiteBas) {
    NouvellePageImpression();
    y = gEtat.y;
  } else {
    gEtat.y = y;
  }
}

void ReserveLignes(int n, int& y) {
  if (!gCanevas) return;
  PreparePinceau();
  // One line more than asked, counted in long long so that a large n cannot overflow. Three lines
  // of 40 need 160: at y 3000 on a page of 3100 that changes page.
  long long besoin = (static_cast<long long>(std::max(n, 0)) + 1) * HauteurPolice();
  if (y + besoin > gCanevas->device()->height()) {
    NouvellePageImpression();
    y = 0;
    InitPageImprimante(y);
  } else {
    InitPageImprimante(y);
    // On the same page, a blank line separates the block from what comes before.
    ImprimeLigne(QString(), y);
  }
}

void ImprimeLigne(const QString& texte, int& y) {
  if (!gCanevas) return;
  EcritTexte(gEtat.x, texte);
  gEtat.x += gCanevas->fontMetrics().horizontalAdvance(texte);
  LigneSuivanteImpression();
  // Read back after the line change, which may have gone to the top of a new page.
  y = gEtat.y;
}

void NouvellePageImpression() {
  if (!gCanevas) return;
  // The position goes back to the top margin, so a caller holding its own y must read it again.
  gEtat.x = gEtat.marge;
  gEtat.y = gEtat.marge;
  gEtat.encre = false;
  Imprimante()->newPage();
}

void MarquePageImprimee() {
  // Drawing made directly on CanevasImpression() does not set encre; this call records it.
  if (gCanevas) gEtat.encre = true;
}

void LigneSuivanteImpression() {
  if (!gCanevas) return;
  gEtat.x = gEtat.marge;
  // Read before hauteurLigne is cleared below, as the line being left sets the step.
  int h = HauteurLigneCourante();
  gEtat.y += h;
  // Changes page when the next line would not fit whole: with a limit of 3000 and h = 40, y 2960
  // stays and 2961 moves on.
  if (gEtat.y > gEtat.limiteBas - h) NouvellePageImpression();
  gEtat.hauteurLigne = 0;
}

void EcritCelluleImpression(const QString& texte, int largeurColonne, int colonne) {
  if (!gCanevas) return;
  gEtat.x = gEtat.marge + colonne * largeurColonne;
  if (reglages().ImpressionGrille) {
    // The rule stands 3 units before the next column: margin 100, width 200 and column 2 give text
    // at 500 and a rule at 697. The text is not cut to the column.
    int xRegle = gEtat.x + largeurColonne - 3;
    gCanevas->drawLine(xRegle, gEtat.y - 1, xRegle, gEtat.y - 1 + HauteurLigneCourante());
    gEtat.encre = true;
  }
  EcritTexte(gEtat.x, texte);
}

void ImprimeGrille(const TGrilleTexte& grille, int& y) {
  if (!gCanevas || !grille.cellule) return;
  // Swapped so that each grid column becomes a printed line, and just when there are fewer columns
  // than rows.
  const bool transpose = reglages().PermuteColLig && grille.colonnes < grille.lignes;
  // refused before anything is drawn, so that no page is started for it
  if (transpose && grille.lignes > 64) {
    AfficheErreur(std::string(MsgGrandTableauInterdit));
    return;
  }
  InitPageImprimante(y);
  LigneSuivanteImpression();
  const bool regles = reglages().ImpressionGrille;
  // Wide enough for ChiffresSignif + 6 letters A: 4 digits give the width of 10 letters.
  const int largeurColonne =
      std::max(1, gCanevas->fontMetrics().horizontalAdvance(QString(std::max(0, reglages().ChiffresSignif) + 6, 'A')));
  // a font too large for the page still prints one column per block
  const int colonnesParBloc = std::max(1, (gEtat.largeurPage - 2 * gEtat.marge) / largeurColonne);
  if (regles) RegleHorizontale(gEtat.marge, gEtat.limiteDroite);

  if (transpose) {
    // The first printed column holds the headings, so 6 columns leave room for 5 grid rows per
    // block.
    const int lignesParBloc = std::max(1, colonnesParBloc - 1);
    // Rows 0 and 1, joined as "name (unit)", form the heading, so data starts at row 2. With 12
    // rows and 5 per block, the blocks hold rows 2 to 6 and 7 to 11.
    for (int debut = 2; debut < grille.lignes; debut += lignesParBloc) {
      const int fin = std::min(grille.lignes, debut + lignesParBloc);
      for (int c = 0; c < grille.colonnes; ++c) {
        QString entete = grille.cellule(c, 0);
        QString unite = grille.cellule(c, 1);
        if (!unite.isEmpty()) entete += " (" + unite + ")";
        EcritCelluleImpression(entete, largeurColonne, 0);
        for (int l = debut; l < fin; ++l) EcritCelluleImpression(grille.cellule(c, l), largeurColonne, 1 + l - debut);
        LigneSuivanteImpression();
        if (regles) RegleHorizontale(gEtat.marge, gEtat.limiteDroite);
      }
    }
  } else {
    // rows 0, 1 and 2, then one in pas: at most about 64 data rows
    const int pas = grille.lignes / 64 + 1;
    for (int debut = 0; debut < grille.colonnes; debut += colonnesParBloc) {
      const int fin = std::min(grille.colonnes, debut + colonnesParBloc);
      const int droite = gEtat.marge + (fin - debut) * largeurColonne;
      if (regles) RegleHorizontale(gEtat.marge, droite);
      // With 200 rows pas is 4, and rows 0, 1, 2, 6, 10 and so on up to 198 are printed.
      for (int l = 0; l < grille.lignes; l = l < 2 ? l + 1 : l + pas) {
        for (int c = debut; c < fin; ++c) EcritCelluleImpression(grille.cellule(c, l), largeurColonne, c - debut);
        LigneSuivanteImpression();
        if (regles) RegleHorizontale(gEtat.marge, droite);
      }
    }
  }
  // Two line steps leave a gap before whatever the caller prints next.
  LigneSuivanteImpression();
  LigneSuivanteImpression();
  y = gEtat.y;
}
