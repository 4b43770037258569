#pragma once
// What the document files need of the windows, reached without linking them: the texts that windows hold (memos,
// check boxes) and the sections that windows write about themselves. app/ fills both at start-up; the in-memory
// texts serve the auto-save, the Python bridge and the tests, with no window open.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/Codes.h"

class TFichierTexte;
class TlisteIndicateurs;
// Only the kvx files (documents_qt, with QtXml) and the windows make or read one; the plain readers never do.
class QDomElement;

// Texts of the document kept by windows.
class ITextesDocument {
public:
  virtual ~ITextesDocument() = default;
  // Expressions memo of the quantities window ("MEMO GRANDEURS").
  virtual std::vector<std::string> MemoGrandeurs() const = 0;
  virtual void SetMemoGrandeurs(std::vector<std::string> lignes) = 0;
  // Python memo ("MEMO PYTHON") and whether the user edited it.
  virtual std::vector<std::string> MemoPython() const = 0;
  virtual void SetMemoPython(std::vector<std::string> lignes) = 0;
  virtual bool PythonEdite() const = 0;
  virtual void SetPythonEdite(bool edite) = 0;
  // Check box "Pages indépendantes" of the simulation box ("CBPAGESINDEP"). "Remplissage exponentiel" ("LOGBOX")
  // is ctx().RemplissageExponentiel, which the window's check box shows.
  virtual bool PagesIndependantes() const = 0;
  virtual void SetPagesIndependantes(bool independantes) = 0;
  // Model memo of the variables graph ("MODELISATION"; the document's copy is ctx().TexteModelisation).
  virtual void SetMemoModele(std::vector<std::string> lignes) = 0;
  // Model memo of the parameters graph ("MODELEGLB"): written only while that window exists; setting it opens
  // the window.
  virtual bool FenetreModeleGlbExiste() const = 0;
  virtual std::vector<std::string> MemoModeleGlb() const = 0;
  virtual void SetMemoModeleGlb(std::vector<std::string> lignes) = 0;
  // The quantities window compiles its memo and recomputes the pages (after calculations were imported).
  virtual void Recompile() {}
};

// The texts in memory, the default until a window registers.
class TTextesDocumentMemoire : public ITextesDocument {
public:
  std::vector<std::string> memoGrandeurs, memoPython, memoModele, memoModeleGlb;
  bool pythonEdite = false, pagesIndependantes = false, fenetreModeleGlb = false;

  std::vector<std::string> MemoGrandeurs() const override { return memoGrandeurs; }
  void SetMemoGrandeurs(std::vector<std::string> l) override { memoGrandeurs = std::move(l); }
  std::vector<std::string> MemoPython() const override { return memoPython; }
  void SetMemoPython(std::vector<std::string> l) override { memoPython = std::move(l); }
  bool PythonEdite() const override { return pythonEdite; }
  void SetPythonEdite(bool e) override { pythonEdite = e; }
  bool PagesIndependantes() const override { return pagesIndependantes; }
  void SetPagesIndependantes(bool i) override { pagesIndependantes = i; }
  void SetMemoModele(std::vector<std::string> l) override { memoModele = std::move(l); }
  bool FenetreModeleGlbExiste() const override { return fenetreModeleGlb; }
  std::vector<std::string> MemoModeleGlb() const override { return memoModeleGlb; }
  void SetMemoModeleGlb(std::vector<std::string> l) override {
    memoModeleGlb = std::move(l);
    fenetreModeleGlb = true;
  }
};

// An equivalence point of a page on the first graph of the variables graph, as documents hold it: the slope, the
// point, the drawn segment, and the segment's screen coordinates.
struct TequivalenceDocument {
  double pente = 0, ve = 0, phe = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int x1i = 0, y1i = 0, x2i = 0, y2i = 0;
};

// What the document files need of the variables graph: its model options saved with the document and the
// equivalence points of its first graph. The window sets its own at start-up; the default keeps the options in
// memory and has no equivalence point.
class IGrapheVariabDocument {
public:
  virtual ~IGrapheVariabDocument() = default;
  // Menu item "&Pages indépendantes": each page keeps its own model ("MODELEPAGE").
  virtual bool ModelePagesIndependantes() const = 0;
  virtual void SetModelePagesIndependantes(bool independantes) = 0;
  // Uncertainty ellipses and bars drawn ("ELLIPSE"); fits with uncertainties, chi-squared ("CHI2").
  virtual bool AffIncertitude() const = 0;
  virtual void SetAffIncertitude(bool affiche) = 0;
  virtual bool AvecChi2() const = 0;
  virtual void SetAvecChi2(bool avec) = 0;
  // The equivalence points of page p (1..32), and one more read from a document.
  virtual std::vector<TequivalenceDocument> Equivalences(TCodePage p) const = 0;
  virtual void AjouteEquivalence(TCodePage p, const TequivalenceDocument& e) = 0;
  // A document is about to be read into the emptied document: the animated parameters go back to their start.
  virtual void AvantLecture() {}
};

class TGrapheVariabMemoire : public IGrapheVariabDocument {
public:
  bool modelePagesIndependantes = false, affIncertitude = false, avecChi2 = false;

  bool ModelePagesIndependantes() const override { return modelePagesIndependantes; }
  void SetModelePagesIndependantes(bool i) override { modelePagesIndependantes = i; }
  bool AffIncertitude() const override { return affIncertitude; }
  void SetAffIncertitude(bool a) override { affIncertitude = a; }
  bool AvecChi2() const override { return avecChi2; }
  void SetAvecChi2(bool a) override { avecChi2 = a; }
  std::vector<TequivalenceDocument> Equivalences(TCodePage) const override { return {}; }
  void AjouteEquivalence(TCodePage, const TequivalenceDocument&) override {}
};

// The window sections of a document, in the order they are written; each has its keyword after "£0 ".
enum class TsectionFenetre { Fourier, FenetreTxt, GrapheVar, Euler, GrapheConst, Statistique };

// A window's own section. The writer writes the section line, then calls EcritConfig; the reader creates the
// window (Ouvre), then calls LitConfig with f.LigneLue on the section's first "&" line; LitConfig reads
// sub-sections for as long as lines begin with "&" and returns with f.LigneLue on the first line that does not.
class ISectionFenetre {
public:
  virtual ~ISectionFenetre() = default;
  // The section is written only while the window exists (and, for "FenetreTxt", in the manual layout).
  virtual bool AEcrire() const = 0;
  virtual void EcritConfig(TFichierTexte& f) = 0;
  virtual void Ouvre() {}
  virtual void LitConfig(TFichierTexte& f) = 0;
  // The window's element of a kvx document ("Graphe", "FOURIER", "GrapheP", "EULER"; the other sections have
  // none): EcritConfigXML adds its children to the element, LitConfigXML reads them back from it (after Ouvre).
  virtual void EcritConfigXML(QDomElement& element) {}
  virtual void LitConfigXML(const QDomElement& element) {}
};

// The quantities window's place in the manual layout, its sub-section "&5 FENETRE": state (0 normal, 1 minimized,
// 2 maximized), top, left, width, height, one integer a line. A field whose line is no integer is absent.
struct TplaceFenetre {
  std::array<std::optional<int>, 5> champs;
  std::optional<int> etat() const { return champs[0]; }
  std::optional<int> haut() const { return champs[1]; }
  std::optional<int> gauche() const { return champs[2]; }
  std::optional<int> largeur() const { return champs[3]; }
  std::optional<int> hauteur() const { return champs[4]; }
};
void EcritPlaceFenetre(TFichierTexte& f, int etat, int haut, int gauche, int largeur, int hauteur);
// Reads the window's sub-sections as LitConfig does (from f.LigneLue on, while lines begin with "&"): the one named
// "FENETRE" gives the place, any other is skipped by its count; the reading stops at the end of the file. nullopt
// when no "FENETRE" came.
std::optional<TplaceFenetre> LitPlaceFenetre(TFichierTexte& f);

// The texts in force: the quantities window's once app/ has set it (nullptr gives back the in-memory default).
ITextesDocument& textesDocument();
void SetTextesDocument(ITextesDocument* textes);
// Window sections: a window registers itself when created and withdraws (nullptr) when destroyed.
void EnregistreSectionFenetre(TsectionFenetre section, ISectionFenetre* fenetre);
ISectionFenetre* SectionFenetre(TsectionFenetre section);
// The variables graph in force (nullptr gives back the in-memory default).
IGrapheVariabDocument& grapheVariabDocument();
void SetGrapheVariabDocument(IGrapheVariabDocument* graphe);
// The program's list of colour indicators (the indicators dialog keeps it); a page's indicator is saved as its
// position in the list. None until set: pages then save no indicator and read none.
TlisteIndicateurs* listeIndicateursDocument();
void SetListeIndicateursDocument(TlisteIndicateurs* liste);
