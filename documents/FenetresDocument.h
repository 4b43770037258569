#pragma once
// What the document files need of the windows, reached without linking them: the texts that windows hold (memos,
// check boxes) and the sections that windows write about themselves. app/ fills both at start-up; the in-memory
// texts serve the auto-save, the Python bridge and the tests, with no window open.
#include <string>
#include <vector>

class TFichierTexte;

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
};

// The texts in force: the quantities window's once app/ has set it (nullptr gives back the in-memory default).
ITextesDocument& textesDocument();
void SetTextesDocument(ITextesDocument* textes);
// Window sections: a window registers itself when created and withdraws (nullptr) when destroyed.
void EnregistreSectionFenetre(TsectionFenetre section, ISectionFenetre* fenetre);
ISectionFenetre* SectionFenetre(TsectionFenetre section);
