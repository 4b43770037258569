#pragma once
// What the tests of the print and LaTeX dialogs share: a five-page document, the quantities window and the
// variables graph as recording fakes in the reports registry, the settings file in a private folder, the printer
// as a PDF file, and PDFs read back through poppler's pdftotext.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../../core/tests/fileio/DossierTemp.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Definitions.h"
#include "data/Contexte.h"
#include "data/LignesLatex.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "documents/FenetresRapport.h"
#include "platform/ChoixPages.h"
#include "platform/Dialogues.h"
#include "platform/Impression.h"
#include "text/Dossiers.h"

namespace rapports {

// The variables table of the current page: t and x, as the quantities window shows it.
class TValeursFactices : public IValeursRapport {
public:
  int majs = 0;
  std::vector<TCodePage> pagesVues;
  TgrilleTexte GrilleVariab() override {
    const TCodePage p = ctx().pageCourante;
    pagesVues.push_back(p);
    const int n = ctx().pages[p]->nmes();
    return {n + 2, 2, [p](int l, int c) -> std::string {
              if (l == 0) return c == 0 ? "t" : "x";
              if (l == 1) return c == 0 ? "s" : "m";
              return std::to_string(p * 100 + (l - 2) * 10 + c);
            }};
  }
  TgrilleTexte GrilleParam() override {
    return {3, 2, [](int l, int c) -> std::string { return l == 0 ? (c ? "k" : "Page") : l == 1 ? "" : "7"; }};
  }
  bool GrilleParamGlbVisible() override { return false; }
  TgrilleTexte GrilleParamGlb() override { return {}; }
  void MajGridVariab() override { ++majs; }
};

// The variables graph: a line per printout or picture naming the page it was made for; fails on demand.
class TGrapheFactice : public IGrapheVariabRapport {
public:
  bool superpose = false, modele = true, panneau = true, echoue = false;
  int equivalences = 0, redessins = 0;
  std::vector<TCodePage> pagesImprimees, pagesLatex;
  void ImprimerGraphe(int& y) override {
    if (echoue) throw std::runtime_error("Le graphe n'a pas pu être dessiné");
    pagesImprimees.push_back(ctx().pageCourante);
    ImprimeLigne(QString("GRAPHE page %1").arg(ctx().pageCourante), y);
  }
  bool VersLatex(const std::string&) override {
    if (echoue) throw std::runtime_error("Le graphe n'a pas pu être dessiné");
    pagesLatex.push_back(ctx().pageCourante);
    AjouteLigneLatex("");
    AjouteLigneLatex("\\begin{tikzpicture}");
    AjouteLigneLatex("\\begin{axis}[height=4cm,width=6cm,title={GRAPHE page " + std::to_string(ctx().pageCourante) + "}]");
    AjouteLigneLatex("\\addplot coordinates {(0,0) (1,1)};");
    AjouteLigneLatex("\\end{axis}");
    AjouteLigneLatex("\\end{tikzpicture}");
    AjouteLigneLatex("");
    return true;
  }
  bool SuperposePage() override { return superpose; }
  int NbreEquivalences() override { return equivalences; }
  bool TableauTangentes(TgrilleTexte& t) override {
    t = {3, 2, [](int l, int c) -> std::string { return l == 0 ? (c ? "pH" : "V") : l == 1 ? "" : "12.5"; }};
    return true;
  }
  bool ModeleDefini() override { return modele; }
  bool PanneauModeleOuvert() override { return panneau; }
  void RedessinePage() override { ++redessins; }
};

class Fixture : public ::testing::Test {
protected:
  TDossierTemp dossier;
  TTextesDocumentMemoire textes;
  TValeursFactices valeurs;
  TGrapheFactice graphe;
  TDialoguesMemoire boites;
  std::unique_ptr<QPrinter> pdf;

  void SetUp() override {
    ResetContexte();
    reglages() = {};
    SetTextesDocument(&textes);
    EnregistreValeursRapport(&valeurs);
    EnregistreGrapheVariabRapport(&graphe);
    for (auto g : {TgrapheRapport::Parametres, TgrapheRapport::Fourier, TgrapheRapport::Statistique})
      EnregistreGrapheRapport(g, nullptr);
    services().dialogues = &boites;
    DefinitChoixPages(nullptr);
    choixPagesParDefaut() = {};
    dossiers().NomFichierIni = dossier / "Vexmetra.ini";
    dossiers().NomUtilisateur = "Mme Durand";
    pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    pdf->setOutputFileName(QString::fromStdString(dossier / "sortie.pdf"));
    DefinitImprimante(pdf.get());
  }
  void TearDown() override {
    FinImpression();
    DefinitImprimante(nullptr);
    DefinitPuitsDialogues(nullptr);
    EnregistreValeursRapport(nullptr);
    EnregistreGrapheVariabRapport(nullptr);
    SetTextesDocument(nullptr);
    services().dialogues = &dialoguesParDefaut();
    ResetContexte();
  }

  // Five pages of t (s) and x (m), page p titled "essai p"; pages 2, 3 and 5 active; the current page is 4.
  void Document(int pages = 5) {
    auto& c = ctx();
    for (const char* nom : {"t", "x"}) {
      const TcodeGrandeur k = AjouteGrandeurExp(nom, Variable);
      c.grandeurs[k]->fonct->genreC = g_experimentale;
      c.grandeurs[k]->SetNomUnite(nom[0] == 't' ? "s" : "m");
    }
    c.grandeurs[IndexNom("x")]->fonct->expression = "position du mobile";
    MajListesGrandeurs();
    for (int p = 1; p <= pages; ++p) {
      ASSERT_TRUE(p == 1 ? AjoutePage() : NouvellePage());
      Tpage& page = *c.pages[p];
      page.CommentaireP = "essai " + std::to_string(p);
      page.SetNmes(3);
      page.Active = p == 2 || p == 3 || p == 5;
      page.TexteResultatModele = {"x=A*t résultat " + std::to_string(p)};
    }
    c.pageCourante = std::min(4, pages);
    c.TexteModelisation = {"'modèle de chute", "x=A*t"};
    textes.SetMemoGrandeurs({"'mouvement uniforme", "v=x/t"});
    int pos = 0, lon = 0;
    ASSERT_TRUE(CompileDefinitions(textes.memoGrandeurs, pos, lon)) << c.MessageErreur;
  }

  // The constant m0 (kg) shown in the page bar, 1.5 on page 1, 2.5 on page 2...; its text on page p.
  std::string ConstanteAffichee(TCodePage p) {
    auto& c = ctx();
    TcodeGrandeur k = IndexNom("m0");
    if (k == grandeurInconnue) {
      k = AjouteGrandeurExp("m0", Constante);
      c.grandeurs[k]->SetNomUnite("kg");
      MajListesGrandeurs();
      for (TCodePage q = 1; q <= c.NbrePages; ++q) c.pages[q]->ValeurConst[k] = q + 0.5;
      c.ListeConstAffichees = {"m0"};
    }
    return c.grandeurs[k]->formatNomEtUnite(c.pages[p]->ValeurConst[k]);
  }
  static std::string Commande(const QString& programme, const QStringList& arguments) {
    QProcess p;
    p.start(programme, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return {};
    return p.readAllStandardOutput().toStdString();
  }
  std::string TextePdf() const {
    return Commande("pdftotext", {"-layout", pdf->outputFileName(), "-"});
  }
};

// Position of each text in s, in order; npos for the first one missing or out of order.
inline bool DansLOrdre(const std::string& s, const std::vector<std::string>& textes, std::string* manquant) {
  size_t pos = 0;
  for (const std::string& t : textes) {
    const size_t trouve = s.find(t, pos);
    if (trouve == std::string::npos) {
      *manquant = t;
      return false;
    }
    pos = trouve + t.size();
  }
  return true;
}

}  // namespace rapports
