// Merging another kv3 document as further pages, and importing the calculations of another document.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "documents/kv3/FichierKv3.h"
#include "documents/kv3/Kv3Commun.h"
#include "documents/MessagesDocuments.h"
#include "fileio/FichierTexte.h"
#include "fileio/MessagesFichier.h"
#include "fileio/ReelFichier.h"
#include "data/Liaison.h"

using kv3::Contient;

namespace {

// The static is built on first use and stays empty until SetDialogueFusion fills it. While it is
// empty, DemandeFusion answers Abandon, which makes the merge refuse a column whose name is
// unknown.
TdialogueFusion& dialogueFusion() {
  static TdialogueFusion d;
  return d;
}

std::vector<std::string> NomsExperimentaux() {
  auto& c = ctx();
  std::vector<std::string> noms;
  for (int i = 0; i < c.VariabExp.Nbre; ++i) noms.push_back(c.grandeurs[c.VariabExp.index[i]]->nom);
  return noms;
}

// Callers pass what IndexNom returns without checking it, so a code outside 0..NbGrandeurs-1 must
// be answered false before the table is indexed.
bool EstExperimentale(TcodeGrandeur code, TgenreGrandeur genre) {
  if (code < 0 || code >= ctx().NbGrandeurs) return false;
  const Tgrandeur& g = *ctx().grandeurs[code];
  return g.genreG == genre && g.fonct->genreC == g_experimentale;
}

// The definition lines of the file whose name the document does not define yet (and those without "=").
void AjouteDefinitions(std::vector<std::string> lignes, bool enTete) {
  auto& textes = textesDocument();
  // A copy is edited and handed back whole at the end, so the document's memo does not change
  // while the lines are being examined.
  auto memo = textes.MemoGrandeurs();
  if (enTete) memo.emplace_back(MsgAjoutCalculs);
  for (auto& l : lignes) {
    // Rewritten before the test below, so that the name looked up and the line stored both come
    // from the present syntax.
    l = kv3::ReecritLigneAncienne(std::move(l));
    // The lookup covers the quantities known to the document, not the lines just added: two lines
    // of the file that define the same new name are both kept.
    if (l.find('=') == std::string::npos || IndexNom(kv3::NomDefini(l)) == grandeurInconnue) memo.push_back(std::move(l));
  }
  textes.SetMemoGrandeurs(std::move(memo));
}

// What the merge and the import share: the file, its variable names (acted on once their kinds are known) and
// its constants.
class TlectureAutre {
public:
  explicit TlectureAutre(TFichierTexte& f) : f_(f) {}

protected:
  TFichierTexte& f_;
  std::string l_;
  // Cleared by Refus alone. A refusal deep in a section does not unwind by itself: the reading
  // loops and Avant test this flag, so a method that refuses must return at once.
  bool continuer_ = true;
  std::vector<std::string> nomsVar_;
  std::vector<int> genresVar_;
  // True from the reading of the names until Resout, whose overrides clear it first so that the
  // same names are not resolved twice.
  bool nomsEnAttente_ = false;
  // Code of each constant of the file, by its position there; grandeurInconnue marks a position
  // whose values are read but not stored.
  std::vector<TcodeGrandeur> carteConst_;
  kv3::TavertissementsLecture avert_;

  void Suivante() { f_.LitLigne(l_); }
  // Returns fewer than n lines when the file ends early, and notes it in avert_; callers must go
  // by the size of the result, not by n.
  std::vector<std::string> Ansi(int n) { return kv3::LignesAnsi(f_, n, avert_.debutIncomplet); }
  void Refus(std::string_view message) {
    AfficheErreur(std::string(message));
    continuer_ = false;
  }
  void NomsVar(int n) {
    nomsVar_.clear();
    for (auto& nom : Ansi(n)) nomsVar_.push_back(kv3::NomLu(std::move(nom)));
    // GenresVar appends without clearing, so the kinds of an earlier list have to go here or they
    // would be matched to the new names.
    genresVar_.clear();
    nomsEnAttente_ = true;
  }
  void GenresVar(int n) {
    for (int i = 0; i < n; ++i) genresVar_.push_back(f_.LitEntier());
  }
  // The file's experimental columns, in the order of its rows: by their kinds when known, else the first names,
  // as many as the open document has experimental variables.
  std::vector<std::string> ColonnesFichier(bool avecGenres) const {
    std::vector<std::string> colonnes;
    for (std::size_t i = 0; i < nomsVar_.size(); ++i) {
      // With names t, U, P of which only t and U have the experimental kind, the result is t, U.
      // Without kinds and with two experimental variables open, it is also the first two. A name
      // that has no matching kind is left out.
      if (avecGenres ? (i < genresVar_.size() && genresVar_[i] == g_experimentale)
                     : static_cast<int>(i) < ctx().VariabExp.Nbre)
        colonnes.push_back(nomsVar_[i]);
    }
    return colonnes;
  }
  // The file's variables are acted on once their kinds are known (or at the first other section).
  virtual void Resout(bool avecGenres) = 0;
  // Before a section: pending names resolved; false once the reading must stop.
  bool Avant(std::string_view ligne) {
    // GENRE VAR is let through because it resolves the names itself, with better information. Any
    // other section forces the fallback, since a page's rows cannot be placed before the columns
    // are mapped.
    if (nomsEnAttente_ && !Contient(ligne, "GENRE VAR")) Resout(false);
    return continuer_;
  }
  // The sections the merge and the import read alike; false for the others.
  bool SectionCommune(std::string_view ligne, int n, std::string_view refus, bool enTete) {
    if (Contient(ligne, "NOM CONST")) {
      NomsConst(n, refus);
    } else if (Contient(ligne, "NOM VAR")) {
      NomsVar(n);
    } else if (Contient(ligne, "GENRE VAR")) {
      GenresVar(n);
      if (nomsEnAttente_) Resout(true);
    } else if (Contient(ligne, "MEMO GRANDEURS")) {
      AjouteDefinitions(Ansi(n), enTete);
    } else {
      return false;
    }
    // Each branch has consumed its own items; this moves LigneLue to the next header, which the
    // calling loop tests.
    Suivante();
    return true;
  }
  // Constants: unknown names become experimental constants; those the open document has experimental must be
  // the first ones.
  void NomsConst(int n, std::string_view refus) {
    carteConst_.clear();
    const auto noms = Ansi(n);
    for (std::size_t i = 0; i < noms.size(); ++i) {
      TcodeGrandeur code = IndexNom(kv3::NomLu(noms[i]));
      if (code == grandeurInconnue) code = AjouteGrandeurExp(kv3::NomLu(noms[i]), Constante);
      if (code == grandeurInconnue) avert_.maxGrandeurs = true;
      if (static_cast<int>(i) < ctx().ConstExp.Nbre && !EstExperimentale(code, Constante)) return Refus(refus);
      // A known name that is not a constant still takes an entry, otherwise the values after it
      // would shift to the wrong constants.
      carteConst_.push_back(code < ctx().NbGrandeurs && ctx().grandeurs[code]->genreG == Constante ? code
                                                                                                  : grandeurInconnue);
    }
  }
};

class TfusionKv3 : public TlectureAutre {
public:
  TfusionKv3(TFichierTexte& f, std::string prefixe) : TlectureAutre(f), prefixe_(std::move(prefixe)) {}

  void Lit() {
    Suivante();
    // Each branch must leave LigneLue on the next section header: the merge ends at the first line
    // that is not one.
    while (continuer_ && kv3::EstSection(f_.LigneLue)) {
      // Copied, because LigneLue changes as soon as the section's items are read.
      const std::string ligne = f_.LigneLue;
      const int n = NbreItemSection(ligne);
      if (!Avant(ligne)) break;
      if (SectionCommune(ligne, n, MsgErreurALecture, false)) {
      } else if (Contient(ligne, "PAGE")) {
        Page();
      } else {
        kv3::SauteSection(f_, n);
      }
    }
  }

  kv3::TavertissementsLecture& avert() { return avert_; }

private:
  std::string prefixe_;
  // Code of each experimental column of the file, in row order, built by Resout and used by Page
  // to store the rows.
  std::vector<TcodeGrandeur> carteVar_;
  bool pageAjoutee_ = false;

  void Resout(bool avecGenres) override;
  void Page();
};

void TfusionKv3::Resout(bool avecGenres) {
  auto& c = ctx();
  nomsEnAttente_ = false;
  carteVar_.clear();
  // This only informs the user; the merge goes on without those values.
  if (avecGenres)  // data the open document has, that the file computes
    for (std::size_t i = 0; i < nomsVar_.size() && i < genresVar_.size(); ++i)
      if (genresVar_[i] != g_experimentale && EstExperimentale(IndexNom(nomsVar_[i]), Variable))
        AfficheErreur(std::string(MsgValeursDe) + nomsVar_[i] + std::string(MsgNonDonnees));
  for (const std::string& nom : ColonnesFichier(avecGenres)) {
    TcodeGrandeur code = IndexNom(nom);
    if (code == grandeurInconnue) {
      std::string choisi;
      const TreponseFusion reponse = DemandeFusion(nom, NomsExperimentaux(), choisi);
      if (reponse == TreponseFusion::Creer) {
        // the existing pages get missing values, not invented measurements
        code = AjouteGrandeurExp(nom, Variable);
        // The unknown code is still pushed below, so the column keeps its place and its values are
        // dropped.
        if (code == grandeurInconnue) avert_.maxGrandeurs = true;
      } else if (reponse == TreponseFusion::Remplacer) {
        code = IndexNom(choisi);
        if (code == grandeurInconnue) {
          // the first variable that no earlier column took
          for (int k = 0; k < c.NbGrandeurs; ++k)
            if (c.grandeurs[k]->genreG == Variable &&
                std::find(carteVar_.begin(), carteVar_.end(), k) == carteVar_.end()) {
              code = k;
              break;
            }
        }
        if (code >= c.NbGrandeurs || c.grandeurs[code]->genreG != Variable) code = grandeurInconnue;  // dropped
      } else {
        // Refus rolls nothing back: quantities created for earlier columns remain in the document.
        return Refus(MsgErreurALecture);
      }
    } else {
      if (code >= c.NbGrandeurs || c.grandeurs[code]->genreG != Variable) return Refus(MsgErreurALecture);
      Tgrandeur& g = *c.grandeurs[code];
      if (g.fonct->genreC != g_experimentale) {
        // The name is computed in the open document but measured in the file; it can hold the
        // file's values only if it stops being computed, hence the question.
        if (!OuiNon(std::string(MsgTransformer) + g.nom + std::string(MsgEnExperimentale)))
          return Refus(MsgErreurALecture);
        g.fonct->genreC = g_experimentale;
        MajListesGrandeurs();
        // the line that defines exactly this name goes
        auto memo = textesDocument().MemoGrandeurs();
        // Names are compared whole: for U, the line "U=R*I" matches and "U2=R*I" does not. Left in
        // place, the line would still define a quantity that is now measured.
        auto it = std::find_if(memo.begin(), memo.end(), [&](const std::string& l) { return kv3::NomDefini(l) == g.nom; });
        if (it != memo.end()) {
          memo.erase(it);
          textesDocument().SetMemoGrandeurs(std::move(memo));
        }
      }
    }
    // One entry per column, even a dropped one: LitRangees takes the size of this map as the
    // number of values a row must give, and a row with fewer counts as damaged.
    carteVar_.push_back(code);
  }
}

void TfusionKv3::Page() {
  auto& c = ctx();
  std::string commentaire;
  f_.LitLigneAnsi(commentaire);
  const bool ajoutee = pageAjoutee_ ? NouvellePage() : AjoutePage();
  // After this failure LigneLue is on the line following the comment, normally a sub-section. Lit
  // does not take that for a section, so the merge stops there.
  if (!ajoutee) {
    avert_.maxPages = c.NbrePages >= MaxPages;
    Suivante();
    return;
  }
  pageAjoutee_ = true;
  Tpage& page = *c.pages[c.pageCourante];
  page.CommentaireP = prefixe_ + commentaire;
  page.ModifiedP = true;
  Suivante();
  // The page's full set of experimental variables: LitRangees puts NAN in those the file does not
  // give, for each row it adds.
  std::vector<TcodeGrandeur> exp(c.VariabExp.index.begin(), c.VariabExp.index.begin() + c.VariabExp.Nbre);
  while (kv3::EstSousSection(f_.LigneLue)) {
    const std::string ligne = f_.LigneLue;
    const int n = NbreItemSection(ligne);
    auto a = [&](std::string_view mot) { return Contient(ligne, mot); };
    auto reels = [&](auto&& f) {
      for (int i = 0; i < n && !f_.Eof(); ++i) {
        double x;
        f_.LitReel(x);
        f(i, x);
      }
    };
    // Set when LitRangees stopped on a line it has already taken as LigneLue; reading another one
    // at the end of the loop would lose that header.
    bool ligneEnAttente = false;
    if (a("VALEUR") && a("VAR")) {
      ligneEnAttente = kv3::LitRangees(f_, page, carteVar_, n, false, true, exp, avert_);
      kv3::RetireLignesVides(page);
    } else if (a("VALEUR") && a("PYCONST")) {
      // Tested before CONST, because "PYCONST" contains "CONST". The lines are read and discarded
      // to keep the position in the file.
      kv3::LignesAnsi(f_, n, avert_.debutIncomplet);
    } else if (a("VALEUR") && a("CONST")) {
      reels([&](int i, double x) {
        if (static_cast<std::size_t>(i) < carteConst_.size() && carteConst_[i] != grandeurInconnue)
          page.ValeurConst[carteConst_[i]] = x;
      });
    } else if (a("VALEUR") && a("PARAM")) {
      reels([&](int i, double x) {
        // Parameter slots start at 1: the first value read goes to index 1. Values beyond MaxParam
        // are read but not stored.
        if (i < MaxParam) page.ValeurParam[0][i + 1] = x;
      });
    } else if (a("TEXTE") && a("VAR")) {
      // The count n applies to each text variable: with two of them and n = 10, the section takes
      // 20 lines.
      for (int t = 0; t < c.VariabTexte.Nbre; ++t) {
        const auto textes = Ansi(n);
        for (std::size_t r = 0; r < textes.size() && r < static_cast<std::size_t>(MaxLignes); ++r)
          page.setTexteVar(c.VariabTexte.index[t], static_cast<int>(r), textes[r]);
      }
    } else if (a("TEXTE") && a("CONST")) {
      const auto textes = Ansi(n);
      for (std::size_t i = 0; i < textes.size() && i < static_cast<std::size_t>(c.ConstTexte.Nbre); ++i)
        page.TexteConst[c.ConstTexte.index[i]] = textes[i];
    } else if (a("REPERE")) {
      for (int i = 0; i < n; ++i) {
        Suivante();
        if (f_.FinFichier) break;
        const std::size_t tab = l_.find('\t');
        // The line is a value, a tab, then a label: "12.5\tpic" gives 12.5 and "pic". Without a
        // tab, substr takes the whole line as the value and the label is empty.
        std::string_view valeur = std::string_view(l_).substr(0, tab);
        while (!valeur.empty() && valeur.front() == ' ') valeur.remove_prefix(1);
        page.AjouteRepere(tab == std::string::npos ? std::string() : l_.substr(tab + 1), LitReelItem(valeur));
      }
    } else {
      for (int i = 0; i < n && !f_.FinFichier; ++i) Suivante();
    }
    if (!ligneEnAttente) Suivante();
  }
}

class TimportCalculs : public TlectureAutre {
public:
  using TlectureAutre::TlectureAutre;

  // True when the calculations were imported.
  bool Lit() {
    Suivante();
    while (continuer_ && !f_.FinFichier) {
      // Unlike the merge, the import passes over lines that are not section headers and searches
      // on to the end of the file.
      if (!kv3::EstSection(f_.LigneLue)) {
        Suivante();
        continue;
      }
      const std::string ligne = f_.LigneLue;
      const int n = NbreItemSection(ligne);
      if (!Avant(ligne)) break;
      auto& c = ctx();
      auto& textes = textesDocument();
      if (SectionCommune(ligne, n, MsgVariablesNonCompatibles, true)) {
      } else if (Contient(ligne, "MEMO PYTHON")) {
        // This memo is replaced, as are the model texts below, whereas the definitions of
        // quantities are added to those already there.
        textes.SetMemoPython(Ansi(n));
        Suivante();
      } else if (Contient(ligne, "MODELISATION")) {
        c.TexteModelisation = Ansi(n);
        textes.SetMemoModele(c.TexteModelisation);
        Suivante();
      } else if (Contient(ligne, "MODELEGLB")) {
        textes.SetMemoModeleGlb(Ansi(n));
        Suivante();
      } else if (Contient(ligne, "PAGE")) {
        Page();
        // Only the first page is visited, for its constants; the import takes no measurements.
        break;
      } else {
        kv3::SauteSection(f_, n);
      }
    }
    // A refusal makes this false, but texts set by earlier sections stay as they are.
    return continuer_;
  }

private:
  // The open document's experimental variables must be the file's first experimental columns.
  void Resout(bool avecGenres) override {
    nomsEnAttente_ = false;
    const auto colonnes = ColonnesFichier(avecGenres);
    const int k = ctx().VariabExp.Nbre;
    if (static_cast<int>(avecGenres ? colonnes.size() : nomsVar_.size()) < k) return Refus(MsgVariablesNonCompatibles);
    for (int i = 0; i < k; ++i)
      if (!EstExperimentale(IndexNom(avecGenres ? colonnes[i] : nomsVar_[i]), Variable))
        return Refus(MsgVariablesNonCompatibles);
  }

  void Page() {
    std::string commentaire;
    f_.LitLigneAnsi(commentaire);
    Suivante();
    while (kv3::EstSousSection(f_.LigneLue)) {
      const std::string ligne = f_.LigneLue;
      const int n = NbreItemSection(ligne);
      // PYCONST is excluded by name since it also contains "CONST"; it is skipped below like the
      // other sub-sections.
      if (Contient(ligne, "VALEUR") && Contient(ligne, "CONST") && !Contient(ligne, "PYCONST")) {
        Tpage* page = ctx().pageCouranteP();
        for (int i = 0; i < n && !f_.Eof(); ++i) {
          double x;
          f_.LitReel(x);
          // A missing constant is imported as 0, whereas the merge stores the value as read.
          if (std::isnan(x)) x = 0;
          if (page && static_cast<std::size_t>(i) < carteConst_.size() && carteConst_[i] != grandeurInconnue)
            page->ValeurConst[carteConst_[i]] = x;
        }
        if (page) AffecteConstParam(*page);
        // Leaves the file in the middle of the page, which is fine because Lit stops reading right
        // after Page.
        return;
      }
      for (int i = 0; i < n && !f_.FinFichier; ++i) Suivante();
      Suivante();
    }
  }
};

// For "essais/a.kv3" this gives "a.kv3 : ", put before each merged page's own comment to show
// where it came from.
std::string Prefixe(const std::string& nom) { return std::filesystem::path(nom).filename().string() + " : "; }

}  // namespace

void SetDialogueFusion(TdialogueFusion dialogue) { dialogueFusion() = std::move(dialogue); }

TreponseFusion DemandeFusion(const std::string& nom, const std::vector<std::string>& experimentales,
                             std::string& nomChoisi) {
  const auto& dialogue = dialogueFusion();
  return dialogue ? dialogue(nom, experimentales, nomChoisi) : TreponseFusion::Abandon;
}

void AjouteFichierKv3(const std::string& nom) {
  TFichierTexte f;
  std::string erreur;
  if (!f.OuvreLecture(nom, &erreur)) return AfficheErreur(erreur);
  AjouteFichierKv3(f, nom);
}

void AjouteFichierKv3(TFichierTexte& f, const std::string& nom) {
  if (!f.VerifEnteteFichier()) {
    AfficheErreur(std::string(MsgFormatFichierIncorrect));
    return;
  }
  TfusionKv3 fusion(f, Prefixe(nom));
  try {
    fusion.Lit();
  } catch (const std::exception&) {
    // what was merged stays
    AfficheErreur(std::string(MsgErreurLectureFichier));
  }
  f.Ferme();
  // Runs after a failure too, since quantities and pages merged before it remain in the document.
  MajListesGrandeurs();
  fusion.avert().Affiche();
}

void LitCalculKv3(const std::string& nom) {
  // With an error code, the test reports a bad path as false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(nom, ec)) {
    AfficheErreur(std::string(MsgFichierNonTrouve) + " : " + nom);
    return;
  }
  TFichierTexte f;
  std::string erreur;
  if (!f.OuvreLecture(nom, &erreur)) return AfficheErreur(erreur);
  LitCalculKv3(f);
}

void LitCalculKv3(TFichierTexte& f) {
  if (!f.VerifEnteteFichier()) {
    AfficheErreur(std::string(MsgFormatFichierIncorrect));
    return;
  }
  TimportCalculs import(f);
  bool ok = false;
  try {
    ok = import.Lit();
  } catch (const std::exception&) {
    AfficheErreur(std::string(MsgErreurLectureFichier));
    ok = false;
  }
  f.Ferme();
  // After a refusal or a read error nothing is recompiled and no update is sent.
  if (!ok) return;
  try {
    textesDocument().Recompile();
    EnvoieMaj(majFichier);
  } catch (const std::exception&) {
  }
}
