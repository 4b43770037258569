// The kv3 writer: the document sections, the window sections, then each page.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "base/Avancement.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "documents/kv3/EcritureKv3.h"
#include "documents/FenetresDocument.h"
#include "documents/kv3/FichierKv3.h"
#include "documents/kv3/Kv3Commun.h"
#include "documents/MessagesDocuments.h"
#include "fileio/FichierTexte.h"
#include "fileio/MessagesFichier.h"
#include "fileio/ReelFichier.h"
#include "indicateur/Indicateur.h"
#include "text/TypesVex.h"

namespace kv3 {
TreglageRangees& reglageRangees() {
  static TreglageRangees r;
  return r;
}

}  // namespace kv3

namespace {

constexpr std::string_view EnteteKv3 = "MORVAINE VEXMETRA WINDOWS 1.0";
constexpr std::string_view MotsSectionFenetre[] = {"FOURIER", "FenetreTxt", "GRAPHE VAR",
                                                   "EULER",   "GRAPHE CONST", "STATISTIQUE"};

std::vector<TcodeGrandeur> Codes(const TlisteIndex& l) {
  return std::vector<TcodeGrandeur>(l.index.begin(), l.index.begin() + l.Nbre);
}

void Avance(std::atomic<int64_t>* compte, int64_t lignes) {
  if (compte) *compte += lignes;
  else AvanceEcriture(lignes);
}

// Value rows: a real of 23 characters and a blank per column ("0 " for a variable without an uncertainty
// column, a missing value past a column's end), then CR LF; every row has the same length.
class TformeRangees {
public:
  explicit TformeRangees(std::vector<const TVecteur*> colonnes) : colonnes_(std::move(colonnes)) {
    for (const TVecteur* v : colonnes_) longueur_ += v ? TailleReelFichier + 1 : 2;
  }
  std::size_t Longueur() const { return longueur_; }
  // Rows [debut, fin) into p, which holds (fin - debut) * Longueur() bytes. Only reads the columns.
  void Forme(int debut, int fin, char* p) const {
    for (int i = debut; i < fin; ++i) {
      for (const TVecteur* v : colonnes_) {
        if (!v) {
          *p++ = '0';
        } else {
          EcritReelFichier(p, static_cast<std::size_t>(i) < v->size() ? (*v)[i] : NAN);
          p += TailleReelFichier;
        }
        *p++ = ' ';
      }
      *p++ = '\r';
      *p++ = '\n';
    }
  }

private:
  std::vector<const TVecteur*> colonnes_;
  std::size_t longueur_ = 2;
};

// Blocks of rows formatted by worker threads and written in order by the calling thread. The document does not
// change meanwhile: the calling thread is inside the writer, and the workers only read the columns. Blocks go
// round a ring of two slots per worker; a worker takes the next block and fills its slot once the block that
// used the slot before is written, so text in memory stays a few megabytes whatever the page's size.
class TatelierRangees {
public:
  TatelierRangees(const TformeRangees& forme, int r, int parBloc, int taches, std::atomic<int64_t>* compte)
      : forme_(forme), r_(r), parBloc_(parBloc), blocs_((r + parBloc - 1) / parBloc), cases_(2 * taches),
        compte_(compte) {
    for (std::size_t s = 0; s < cases_.size(); ++s) cases_[s].attendu = static_cast<int>(s);
    try {
      for (int t = 0; t < taches; ++t) ouvriers_.emplace_back([this] { Travaille(); });
    } catch (const std::system_error&) {
      // fewer threads than asked: those started do the work
    }
  }
  ~TatelierRangees() {
    {
      std::lock_guard verrou(m_);
      arret_ = true;
    }
    cv_.notify_all();
    for (auto& t : ouvriers_) t.join();
  }
  TatelierRangees(const TatelierRangees&) = delete;
  TatelierRangees& operator=(const TatelierRangees&) = delete;

  bool Demarre() const { return !ouvriers_.empty(); }

  // The blocks in order into f; false when f could not take one. A worker's failure is thrown here.
  bool Ecrit(TFichierTexte& f) {
    for (int b = 0; b < blocs_; ++b) {
      Case& c = cases_[static_cast<std::size_t>(b) % cases_.size()];
      {
        std::unique_lock verrou(m_);
        cv_.wait(verrou, [&] { return arret_ || c.pret == b; });
        if (erreur_) std::rethrow_exception(erreur_);
        if (c.pret != b) return false;
      }
      const bool ok = f.EcritLignes(c.texte);
      {
        std::lock_guard verrou(m_);
        c.attendu = b + static_cast<int>(cases_.size());
        if (!ok) arret_ = true;
      }
      cv_.notify_all();
      if (!ok) return false;
      Avance(compte_, std::min(r_, (b + 1) * parBloc_) - b * parBloc_);
    }
    return true;
  }

private:
  struct Case {
    std::string texte;
    int attendu = 0;  // the block the slot may receive
    int pret = -1;    // the block it holds, formatted
  };

  void Travaille() {
    try {
      for (;;) {
        int b = 0;
        Case* c = nullptr;
        {
          std::unique_lock verrou(m_);
          if (arret_ || prochain_ >= blocs_) return;
          b = prochain_++;
          c = &cases_[static_cast<std::size_t>(b) % cases_.size()];
          cv_.wait(verrou, [&] { return arret_ || c->attendu == b; });
          if (arret_) return;
        }
        // the slot is this worker's until it says the block is ready
        const int debut = b * parBloc_, fin = std::min(r_, debut + parBloc_);
        c->texte.resize(static_cast<std::size_t>(fin - debut) * forme_.Longueur());
        forme_.Forme(debut, fin, c->texte.data());
        {
          std::lock_guard verrou(m_);
          c->pret = b;
        }
        cv_.notify_all();
      }
    } catch (...) {
      {
        std::lock_guard verrou(m_);
        if (!erreur_) erreur_ = std::current_exception();
        arret_ = true;
      }
      cv_.notify_all();
    }
  }

  const TformeRangees& forme_;
  const int r_, parBloc_, blocs_;
  std::vector<Case> cases_;
  std::mutex m_;
  std::condition_variable cv_;
  int prochain_ = 0;
  bool arret_ = false;
  std::exception_ptr erreur_;
  std::atomic<int64_t>* compte_;
  std::vector<std::thread> ouvriers_;
};

// The r rows of the columns into f, by blocks (on worker threads when there are several blocks); false when f
// could not take them. The rows written go to compte when given (a write off the window's thread), else to the
// listener in force.
bool EcritRangees(TFichierTexte& f, const TformeRangees& forme, int r, std::atomic<int64_t>* compte = nullptr) {
  if (r <= 0) return true;
  const auto& reglage = kv3::reglageRangees();
  const int parBloc = reglage.lignesParBloc > 0
                          ? std::min(reglage.lignesParBloc, r)
                          : static_cast<int>(std::clamp<std::size_t>((std::size_t{1} << 20) / forme.Longueur(), 1, r));
  const int blocs = (r - 1) / parBloc + 1;
  const int taches = std::min(blocs, reglage.taches > 0 ? reglage.taches : kv3::ProcesseursDisponibles());
  if (taches > 1) {
    TatelierRangees atelier(forme, r, parBloc, taches, compte);
    if (atelier.Demarre()) return atelier.Ecrit(f);
  }
  std::string texte;
  for (int debut = 0; debut < r; debut += parBloc) {
    const int fin = std::min(r, debut + parBloc);
    texte.resize(static_cast<std::size_t>(fin - debut) * forme.Longueur());
    forme.Forme(debut, fin, texte.data());
    if (!f.EcritLignes(texte)) return false;
    Avance(compte, fin - debut);
  }
  return true;
}

// In a snapshot's text, the place of a value rows section: a line feed after a line's end, which the text holds
// nowhere else (every line ends with CR LF, and the writers turn a CR or LF inside a text into a blank).
constexpr char MarqueRangees = '\n';

class TecrivainKv3 {
public:
  TecrivainKv3(TFichierTexte& f, TsauvegardeKv3 genre, std::string nom) : f_(f), genre_(genre), nom_(std::move(nom)) {}
  // The value rows are kept in *rangees (their columns copied with copie), a mark left in their place.
  void Differe(std::vector<TrangeesKv3>* rangees, bool copie) {
    differees_ = rangees;
    copieDifferees_ = copie;
  }

  void Ecrit() {
    f_.EcritLigne(EnteteKv3);
    EcritDocument();
    EcritFenetres();
    for (int p = 1; p <= ctx().NbrePages; ++p) EcritPage(*ctx().pages[p]);
  }

  // Quantities and lines whose characters the 8-bit code could not keep.
  std::vector<std::string> perdus;

private:
  TFichierTexte& f_;
  TsauvegardeKv3 genre_;
  std::string nom_;
  std::vector<TrangeesKv3>* differees_ = nullptr;
  bool copieDifferees_ = true;
  int p_ = 0;  // model parameters written with every page

  void Section(int n, std::string_view mot) { LigneSection(kv3::Livre, n, mot); }
  void SousSection(int n, std::string_view mot) { LigneSection("&", n, mot); }
  void LigneSection(std::string_view marque, int n, std::string_view mot) {
    std::string ligne(marque);
    ligne.append(std::to_string(n)).append(" ").append(mot);
    f_.EcritLigne(ligne);
  }
  // A line in the 8-bit text code; what it loses is told with its label.
  void Texte(std::string_view texte, std::string_view etiquette) {
    const std::size_t avant = f_.CaracteresPerdus;
    f_.EcritLigneAnsi(texte);
    if (f_.CaracteresPerdus != avant &&
        std::find(perdus.begin(), perdus.end(), etiquette) == perdus.end())
      perdus.emplace_back(etiquette);
  }
  void Nom(const Tgrandeur& g) { Texte(g.nom, g.nom); }
  void Formule(std::string_view ligne) { Texte(kv3::TexteFormule(ligne), "« " + std::string(ligne) + " »"); }
  void Booleen(bool b) { f_.EcritEntier(b ? 1 : 0); }

  template <class F>
  void ParQuantite(const std::vector<TcodeGrandeur>& codes, F&& f) {
    for (TcodeGrandeur code : codes) f(*ctx().grandeurs[code]);
  }

  void EcritDocument();
  void EcritFenetres();
  void EcritPage(Tpage& page);
  void Rangees(const Tpage& page, int r, const std::vector<TcodeGrandeur>& codes, bool incertitudes);
};

void TecrivainKv3::EcritDocument() {
  auto& c = ctx();
  const auto variab = Codes(c.Variab), exp = Codes(c.VariabExp), constExp = Codes(c.ConstExp),
             constPython = Codes(c.ConstPython), constTexte = Codes(c.ConstTexte), constGlb = Codes(c.ConstGlb);
  const int nv = static_cast<int>(variab.size());

  Section(nv, "NOM VAR");
  ParQuantite(variab, [&](const Tgrandeur& g) { Nom(g); });
  Section(nv, "GENRE VAR");
  ParQuantite(variab, [&](const Tgrandeur& g) { f_.EcritEntier(g.fonct->genreC); });
  Section(nv, "UNITE VAR");
  ParQuantite(variab, [&](const Tgrandeur& g) { Texte(g.UniteDonnee ? g.nomUnite() : "", g.nom); });
  if (!c.nomTri.empty() && IndexNomGrandeur(c.nomTri) != 0) {
    Section(1, "GrandeurTri");
    Texte(c.nomTri, c.nomTri);
  }
  Section(nv, "FORMAT VAR");
  ParQuantite(variab, [&](const Tgrandeur& g) { f_.EcritEntier(g.FormatU); });
  if (std::any_of(variab.begin(), variab.end(), [&](int k) { return c.grandeurs[k]->AffSignif; })) {
    Section(nv, "AFF VAR");
    ParQuantite(variab, [&](const Tgrandeur& g) { Booleen(g.AffSignif); });
  }
  if (c.NbrePages > 0 && (c.pages[1]->StoechBecher > 1 || c.pages[1]->StoechBurette > 1)) {
    Section(2, "DOSAGE");
    f_.EcritEntier(c.pages[1]->StoechBecher);
    f_.EcritEntier(c.pages[1]->StoechBurette);
  }
  Section(nv, "PRECISION VAR");
  ParQuantite(variab, [&](const Tgrandeur& g) { f_.EcritEntier(g.PrecisionU); });
  if (std::any_of(variab.begin(), variab.end(), [&](int k) { return c.grandeurs[k]->GenreMecanique != gm_position; })) {
    Section(nv, "MECA VAR");
    ParQuantite(variab, [&](const Tgrandeur& g) {
      // the position's name in the 8-bit text code, as every name: a Greek name (θ) is kept
      if (g.GenreMecanique == gm_position) f_.EcritLigne("0");
      else Texte(std::to_string(g.GenreMecanique) + " " + g.nomVarPosition, g.nom);
    });
  }
  Section(static_cast<int>(exp.size()), "SIGNIF VAR");
  ParQuantite(exp, [&](const Tgrandeur& g) { Texte(g.fonct->expression, g.nom); });

  std::vector<TcodeGrandeur> constantes = constExp;
  constantes.insert(constantes.end(), constPython.begin(), constPython.end());
  const int nc = static_cast<int>(constExp.size());
  if (!constantes.empty()) {
    Section(static_cast<int>(constantes.size()), "NOM CONST");
    ParQuantite(constantes, [&](const Tgrandeur& g) { Nom(g); });
  }
  if (!constPython.empty()) {
    Section(static_cast<int>(constantes.size()), "GENRE CONST");
    ParQuantite(constantes, [&](const Tgrandeur& g) { f_.EcritEntier(g.fonct->genreC); });
  }
  if (nc > 0) {
    Section(nc, "UNITE CONST");
    ParQuantite(constExp, [&](const Tgrandeur& g) { Texte(g.UniteDonnee ? g.nomUnite() : "", g.nom); });
    Section(nc, "SIGNIF CONST");
    ParQuantite(constExp, [&](const Tgrandeur& g) { Texte(g.fonct->expression, g.nom); });
    Section(nc, "FORMAT CONST");
    ParQuantite(constExp, [&](const Tgrandeur& g) { f_.EcritEntier(g.FormatU); });
    Section(nc, "PRECISION CONST");
    ParQuantite(constExp, [&](const Tgrandeur& g) { f_.EcritEntier(g.PrecisionU); });
    Section(nc, "AFF CONST");
    ParQuantite(constExp, [&](const Tgrandeur& g) { Booleen(g.AffSignif); });
  }
  if (!constantes.empty() && !c.ListeConstAffichees.empty()) {
    Section(static_cast<int>(c.ListeConstAffichees.size()), "PANEL CONST");
    for (const auto& nom : c.ListeConstAffichees) Texte(nom, nom);
  }
  if (std::any_of(exp.begin(), exp.end(), [&](int k) {
        return !c.grandeurs[k]->IncertCalcA->expression.empty() || !c.grandeurs[k]->IncertCalcB->expression.empty();
      })) {
    Section(static_cast<int>(exp.size()), "INCERTITUDE");
    ParQuantite(exp, [&](const Tgrandeur& g) { Formule(g.IncertCalcA->expression); });
    Section(static_cast<int>(exp.size()), "INCERT_TYPEB");
    ParQuantite(exp, [&](const Tgrandeur& g) { Formule(g.IncertCalcB->expression); });
  }
  if (!constTexte.empty()) {
    Section(static_cast<int>(constTexte.size()), "NOM TC");
    ParQuantite(constTexte, [&](const Tgrandeur& g) { Nom(g); });
    Section(static_cast<int>(constTexte.size()), "SIGNIF TC");
    ParQuantite(constTexte, [&](const Tgrandeur& g) { Texte(g.fonct->expression, g.nom); });
  }
  if (!constGlb.empty()) {
    Section(static_cast<int>(constGlb.size()), "INCERT GLB");
    ParQuantite(constGlb, [&](const Tgrandeur& g) { f_.EcritReel(g.IncertCourante); });
  }

  auto parametre = [&](TgenreGrandeur genre, int i) -> const Tgrandeur* {
    return c.parametres[genre - ParamGlb][i].get();
  };
  p_ = std::clamp(c.NbreParamNormal(), 0, MaxParam);
  if (grapheVariabDocument().ModelePagesIndependantes() && p_ > 0)
    while (p_ < MaxParam && parametre(ParamNormal, p_ + 1) && !parametre(ParamNormal, p_ + 1)->nom.empty()) ++p_;
  if (p_ > 0) {
    Section(p_, "NOM PARAM");
    for (int i = 1; i <= p_; ++i) Nom(*parametre(ParamNormal, i));
    Section(p_, "UNITE PARAM");
    for (int i = 1; i <= p_; ++i) Texte(parametre(ParamNormal, i)->nomUnite(), parametre(ParamNormal, i)->nom);
  }
  const int pg = std::clamp(c.NbreParamGlb(), 0, MaxParam);
  if (pg > 0) {
    Section(pg, "NOM GLB");
    for (int i = 1; i <= pg; ++i) Nom(*parametre(ParamGlb, i));
    Section(pg, "VALEUR PARAM GLB");
    for (int i = 1; i <= pg; ++i) f_.EcritReel(parametre(ParamGlb, i)->valeurCourante);
  }

  const auto& r = reglages();
  auto& graphe = grapheVariabDocument();
  auto& textes = textesDocument();
  Section(1, "TRIGO");
  Booleen(r.AngleEnDegre);
  Section(1, "uniteSI");
  Booleen(r.UniteSI);
  if (graphe.AffIncertitude()) {
    Section(1, "ELLIPSE");
    Booleen(true);
  }
  if (graphe.AvecChi2()) {
    Section(1, "CHI2");
    Booleen(true);
  }
  if (c.DonneesDejaTriees) {
    Section(1, "TRIDATA");
    Booleen(true);
  }
  if (c.genreAcquisition == 5) {
    Section(1, "LOGBOX");
    Booleen(c.RemplissageExponentiel);
    Section(1, "CBPAGESINDEP");
    Booleen(textes.PagesIndependantes());
  }
  if (const auto memo = textes.MemoGrandeurs(); !memo.empty()) {
    Section(static_cast<int>(memo.size()), "MEMO GRANDEURS");
    for (const auto& l : memo) Formule(l);
  }
  if (const auto python = textes.MemoPython();
      !python.empty() && (c.VariabPython.Nbre > 0 || c.ConstPython.Nbre > 0 || textes.PythonEdite())) {
    Section(static_cast<int>(python.size()), "MEMO PYTHON");
    for (const auto& l : python) Texte(l, "« " + l + " »");
  }
  if (!c.TexteModelisation.empty()) {
    Section(static_cast<int>(c.TexteModelisation.size()), "MODELISATION");
    for (const auto& l : c.TexteModelisation) Formule(l);
  }
  if (textes.FenetreModeleGlbExiste())
    if (const auto glb = textes.MemoModeleGlb(); !glb.empty()) {
      Section(static_cast<int>(glb.size()), "MODELEGLB");
      for (const auto& l : glb) Formule(l);
    }
  Section(2, "ACQUISITION");
  const int source = c.genreAcquisition >= 0 && c.genreAcquisition < static_cast<int>(NomsSourceAcquisition.size())
                         ? c.genreAcquisition
                         : 1;
  f_.EcritLigne(NomsSourceAcquisition[source]);
  f_.EcritLigne(c.NomProgAcquisition);
}

void TecrivainKv3::EcritFenetres() {
  for (int s = 0; s < 6; ++s) {
    ISectionFenetre* fenetre = SectionFenetre(static_cast<TsectionFenetre>(s));
    if (!fenetre || !fenetre->AEcrire()) continue;
    Section(0, MotsSectionFenetre[s]);
    fenetre->EcritConfig(f_);
  }
}

void TecrivainKv3::Rangees(const Tpage& page, int r, const std::vector<TcodeGrandeur>& codes, bool incertitudes) {
  // an uncertainty column not made yet holds missing values: written as a column without rows
  static const TVecteur sansLignes;
  std::vector<const TVecteur*> colonnes;
  for (TcodeGrandeur code : codes) {
    const TVecteur* v = incertitudes ? page.IncertVar[code].get() : page.ValeurVar[code].get();
    colonnes.push_back(!v && incertitudes && page.ValeurVar[code] ? &sansLignes : v);
  }
  if (!differees_) {
    EcritRangees(f_, TformeRangees(std::move(colonnes)), r);
    return;
  }
  // the rows a column holds, up to r (the form writes a missing value past a column's end)
  TrangeesKv3& copie = differees_->emplace_back();
  copie.lignes = r;
  for (const TVecteur* v : colonnes) {
    if (!v || !copieDifferees_) {
      copie.colonnes.push_back(v);
      continue;
    }
    // made as the page's columns are (huge pages for a long one: the window waits for this copy)
    const std::size_t n = std::min<std::size_t>(r, v->size());
    auto& c = copie.copies.emplace_back(std::make_unique<TVecteur>());
    RedimensionneColonne(*c, n, 0);
    std::copy(v->begin(), v->begin() + static_cast<std::ptrdiff_t>(n), c->begin());
    copie.colonnes.push_back(c.get());
  }
  f_.EcritLignes(std::string_view(&MarqueRangees, 1));
}

void TecrivainKv3::EcritPage(Tpage& page) {
  namespace fs = std::filesystem;
  auto& c = ctx();
  const auto exp = Codes(c.VariabExp), python = Codes(c.VariabPython), texte = Codes(c.VariabTexte),
             constExp = Codes(c.ConstExp), constPython = Codes(c.ConstPython), constTexte = Codes(c.ConstTexte);
  const std::string etiquettePage = "page " + std::to_string(page.Numero);
  Section(1, "PAGE COMMENT");
  Texte(page.CommentaireP, etiquettePage);

  // empty trailing rows are not written; the user's save removes them from the page too
  int r = page.nmes();
  if (genre_ == TsauvegardeKv3::Utilisateur) {
    kv3::RetireLignesVides(page);
    r = page.nmes();
  } else if (!exp.empty()) {
    auto vide = [&](int ligne) {
      return std::all_of(exp.begin(), exp.end(), [&](int k) {
        const auto& col = page.ValeurVar[k];
        return !col || static_cast<std::size_t>(ligne) >= col->size() || std::isnan((*col)[ligne]);
      });
    };
    while (r > 0 && vide(r - 1)) --r;
  }

  if (r > 0) {
    SousSection(r, "VALEUR VAR");
    Rangees(page, r, exp, false);
    if (!python.empty()) {
      SousSection(r, "VALEUR PYTHON");
      Rangees(page, r, python, false);
    }
    if (!texte.empty()) {
      SousSection(r, "TEXTE VAR");
      for (TcodeGrandeur code : texte)
        for (int i = 0; i < r; ++i) Texte(page.getTexteVar(code, i), c.grandeurs[code]->nom);
    }
    // uncertainties typed by the user (not all computed by formulas) are data: written whenever a value exists
    const bool tapees = std::any_of(exp.begin(), exp.end(), [&](int k) {
      const Tgrandeur& g = *c.grandeurs[k];
      const auto& col = page.IncertVar[k];
      if (!g.IncertCalcA->expression.empty() || !g.IncertCalcB->expression.empty() || !col) return false;
      const int n = std::min(r, static_cast<int>(col->size()));
      return std::any_of(col->begin(), col->begin() + n, [](double u) { return !std::isnan(u); });
    });
    if (tapees) {
      SousSection(r, "INCERT VAR");
      Rangees(page, r, exp, true);
    }
  }
  if (!constExp.empty()) {
    SousSection(static_cast<int>(constExp.size()), "VALEUR CONST");
    for (TcodeGrandeur k : constExp) f_.EcritReel(page.ValeurConst[k]);
    SousSection(static_cast<int>(constExp.size()), "INCERT CONST");
    for (TcodeGrandeur k : constExp) f_.EcritReel(page.IncertConst[k]);
  }
  if (!constPython.empty()) {
    SousSection(static_cast<int>(constPython.size()), "VALEUR PYCONST");
    for (TcodeGrandeur k : constPython) f_.EcritReel(page.ValeurConst[k]);
  }
  if (!constTexte.empty()) {
    SousSection(static_cast<int>(constTexte.size()), "TEXTE CONST");
    for (TcodeGrandeur k : constTexte) Texte(page.TexteConst[k], c.grandeurs[k]->nom);
  }
  SousSection(2, "OPTIONS");
  Booleen(page.Active);
  Booleen(page.Experimentale);
  if (page.Stat->StatOK) {
    const int n = std::min(page.Stat->Nbre(), static_cast<int>(page.Stat->Donnees.size()));
    SousSection(n, "VALEUR STAT");
    for (int i = 0; i < n; ++i) f_.EcritReel(page.Stat->Donnees[i]);
  }
  if (grapheVariabDocument().ModelePagesIndependantes() && !page.TexteModeleP.empty()) {
    SousSection(static_cast<int>(page.TexteModeleP.size()), "MODELEPAGE");
    for (const auto& l : page.TexteModeleP) Formule(l);
  }
  if (page.debutFFT > 0) {
    SousSection(2, "BORNES FFT");
    f_.EcritEntier(page.debutFFT);
    f_.EcritEntier(page.finFFT);
  }
  if (p_ > 0) {
    SousSection(p_, "VALEUR PARAM");
    for (int i = 1; i <= p_; ++i) f_.EcritReel(page.ValeurParam[0][i]);
    SousSection(p_, "INCERT PARAM");
    for (int i = 1; i <= p_; ++i) f_.EcritReel(page.incertParam[i]);
    SousSection(p_, "STDEV PARAM");
    for (int i = 1; i <= p_; ++i) f_.EcritReel(page.incert95Param[i]);
  }
  if (const int m = std::clamp(c.NbreModele, 0, 4); m > 0) {
    SousSection(m, "DEBUT");
    for (int i = 1; i <= m; ++i) f_.EcritEntier(page.Debut[i]);
    SousSection(m, "FIN");
    for (int i = 1; i <= m; ++i) f_.EcritEntier(page.Fin[i]);
  }
  if (!page.NomFichierBitMapStocke().empty()) {
    // the user's save copies the attached file beside the new document; the copies leave it where it is
    if (genre_ == TsauvegardeKv3::Utilisateur) page.VerifNomBitmap(nom_);
    SousSection(1, "BITMAP");
    std::string nom = page.NomFichierBitMapStocke();
    nom = nom.substr(nom.find_last_of("/\\") == std::string::npos ? 0 : nom.find_last_of("/\\") + 1);
    f_.EcritLigne(nom);
  }
  if (TlisteIndicateurs* liste = listeIndicateursDocument(); liste && page.indicateurP) {
    const auto& l = liste->indicateurs;
    auto it = std::find_if(l.begin(), l.end(), [&](const auto& i) { return i.get() == page.indicateurP; });
    if (it != l.end()) {
      SousSection(1, "INDICATEUR");
      f_.EcritEntier(it - l.begin());
    }
  }
  if (const auto equivalences = grapheVariabDocument().Equivalences(page.Numero); !equivalences.empty()) {
    SousSection(static_cast<int>(equivalences.size()), "EQUIVALENCE");
    for (const auto& e : equivalences) {
      std::string ligne;
      for (double x : {e.pente, e.ve, e.phe, e.x1, e.y1, e.x2, e.y2}) {
        AjouteReelFichier(ligne, x);
        ligne.push_back(' ');
      }
      ligne += std::to_string(e.x1i) + " " + std::to_string(e.y1i) + " " + std::to_string(e.x2i) + " " +
               std::to_string(e.y2i);
      f_.EcritOctets(ligne);
    }
  }
  if (!page.ListeRepere.empty()) {
    SousSection(static_cast<int>(page.ListeRepere.size()), "REPERE");
    for (const auto& rep : page.ListeRepere) f_.EcritLigne(FormatReelFichier(rep.Valeur) + "\t" + rep.Texte);
  }
}

std::string NomKv3(const std::string& nom) {
  return std::filesystem::path(nom).replace_extension(".kv3").string();
}

}  // namespace

bool EcritFichierKv3(const std::string& nom, TsauvegardeKv3 genre) {
  const std::string cible = NomKv3(nom);
  TFichierTexte f;
  if (!f.OuvreEcriture(cible)) {
    AfficheErreur(std::string(MsgErreurEcriture));
    return false;
  }
  return EcritFichierKv3(f, cible, genre);
}

bool EcritFichierKv3(TFichierTexte& f, const std::string& cible, TsauvegardeKv3 genre) {
  std::vector<std::string> perdus;
  bool ok = false;
  try {
    TecrivainKv3 ecrivain(f, genre, cible);
    ecrivain.Ecrit();
    perdus = std::move(ecrivain.perdus);
    ok = f.Ferme();
  } catch (const std::exception&) {
    ok = false;
  }
  f.Abandonne();
  if (!ok) {
    AfficheErreur(std::string(MsgErreurEcriture));
    return false;
  }
  if (genre == TsauvegardeKv3::Utilisateur) {
    ctx().ModifFichier = false;
    if (!perdus.empty()) {
      std::string liste;
      const std::size_t montres = std::min<std::size_t>(perdus.size(), 10);
      for (std::size_t i = 0; i < montres; ++i) liste += (i ? ", " : "") + perdus[i];
      if (perdus.size() > montres) liste += ", …";
      services().dialogues->Information(std::string(MsgCaracteresPerdus) + "\n" + liste);
    }
  }
  return true;
}

TinstantaneKv3::TinstantaneKv3() = default;
TinstantaneKv3::~TinstantaneKv3() = default;

bool TinstantaneKv3::Prend(const std::string& nom, bool copieColonnes) {
  nom_ = NomKv3(nom);
  texte_.clear();
  rangees_.clear();
  try {
    TFichierTexte f;
    f.OuvreEcritureMemoire();
    TecrivainKv3 ecrivain(f, TsauvegardeKv3::Copie, nom_);
    ecrivain.Differe(&rangees_, copieColonnes);
    ecrivain.Ecrit();
    texte_ = f.PrendTexte();
    return true;
  } catch (const std::exception&) {
    // memory short for a copy
    texte_.clear();
    rangees_.clear();
    return false;
  }
}

int64_t TinstantaneKv3::Lignes() const {
  int64_t n = 0;
  for (const TrangeesKv3& r : rangees_) n += r.lignes;
  return n;
}

bool TinstantaneKv3::Ecrit(std::atomic<int64_t>* lignes) const {
  TFichierTexte f;
  if (!f.OuvreEcriture(nom_)) return false;
  bool ok = true;
  try {
    std::size_t debut = 0;
    for (const TrangeesKv3& r : rangees_) {
      std::size_t marque = debut;
      while ((marque = texte_.find(MarqueRangees, marque)) != std::string::npos && marque > 0 &&
             texte_[marque - 1] == '\r')
        ++marque;
      if (marque == std::string::npos) throw std::logic_error("marque absente");
      ok = ok && f.EcritLignes(std::string_view(texte_).substr(debut, marque - debut));
      ok = ok && EcritRangees(f, TformeRangees(r.colonnes), r.lignes, lignes);
      debut = marque + 1;
    }
    ok = ok && f.EcritLignes(std::string_view(texte_).substr(debut)) && f.Ferme();
  } catch (const std::exception&) {
    ok = false;
  }
  f.Abandonne();
  return ok;
}
