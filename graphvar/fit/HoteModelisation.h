#pragma once
// What the fit asks of the variables graph window that owns it: its model memo, its modelling panel, its graphs.
// The fit never touches a widget: the window implements this interface; the recording fake below serves the
// tests and the Qt-free builds. Boxes go through IDialogues, the end-of-fit notice through INotifieur, the
// message pump between iterations through IProgression (core/base/Services.h).
#include <string>
#include <utility>
#include <vector>

// Model options of graph 1 (its OptionModele).
struct TOptionModeleGraphe {
  bool Echelle = false;    // rescale the graph to the model
  bool Extrapole = false;  // compute the models outside their fit intervals
  bool Manuel = false;     // models set by hand only
};

// An ordinate setting of a graph: the names of its horizontal and vertical quantities.
struct TCoordonneeGraphe {
  std::string nomX, nomY;
  bool operator==(const TCoordonneeGraphe&) const = default;
};

class IHoteModelisation {
public:
  virtual ~IHoteModelisation() = default;

  // The model memo, one string per line (no line ends).
  virtual std::vector<std::string> LignesModele() = 0;
  // Rewrites the memo (blank lines taken away at its ends); the memo's change handler must not run meanwhile.
  virtual void RemplaceLignesModele(const std::vector<std::string>& lignes) = 0;
  // Selects `longueur` characters from character `debut` of memo line `ligne` (characters, not bytes), and gives
  // the memo the focus when it shows.
  virtual void SelectionneModele(int ligne, int debut, int longueur) = 0;
  virtual void FocusModele() = 0;

  // The modelling panel.
  virtual bool PanneauModeleOuvert() = 0;  // the splitter of the modelling panel is not snapped
  virtual bool GrilleStatistiqueVisible() = 0;  // the Monte-Carlo grid is shown
  virtual void Sablier(bool actif) = 0;    // hourglass cursor
  virtual void ActivePanelAjuste(bool actif) = 0;
  virtual void ActiveMajBtn(bool actif) = 0;
  // The button "Equa. diff." with its hint, or hidden.
  virtual void BoutonEquaDiff(bool visible, const std::string& hint) = 0;
  virtual void TrigoVisible(bool visible) = 0;
  virtual void MajMenusModele() = 0;
  virtual void AjustePanneauModele() = 0;
  virtual void FocusParametre() = 0;
  // Parameter row p (1..10): shown with its name and value text, or hidden.
  virtual void AfficheParametre(int p, const std::string& nom, const std::string& valeur) = 0;
  virtual void CacheParametre(int p) = 0;
  // The result lines of the current page were rebuilt (TModelisation::Resultats).
  virtual void MajResultats() = 0;
  // The mouse tool of graphical models gives way to the selection tool.
  virtual void QuitteOutilModeleGraphique() = 0;

  // The graphs.
  virtual TOptionModeleGraphe OptionModele() = 0;  // graph 1's
  // First ordinate setting of graphs 1..3 (index 0..2); empty names for a graph that is not shown.
  virtual std::vector<TCoordonneeGraphe> PremieresCoordonnees() = 0;
  // Graph g (1..3) shows exactly these ordinate settings (the others cleared).
  virtual void ChangeCoordonnees(int graphe, const std::vector<TCoordonneeGraphe>& coordonnees) = 0;
  // The graphs must draw the models again (gmModele) and repaint.
  virtual void ModeleModifie() = 0;
  virtual std::string NomAbscisseGraphe1() = 0;
  // Graph 1's horizontal world is to be rescaled to the data and the model at the next paint.
  virtual void EchelleSelonModele() = 0;
  // The model curves of every page are to be rebuilt at the next paint.
  virtual void CourbesModelePerimees() = 0;
  // A fit iteration ended (the window shows the parameters and results and redraws when VisuAjuste is on).
  virtual void Iteration(int iteration) = 0;
  // "π" or "ω" in a model: the quantities window asks whether to switch angles to radians.
  virtual void PassageEnRadian() = 0;
};

// The recording fake: a memo of lines, graphs as lists of settings, every call counted.
class THoteModelisationMemoire : public IHoteModelisation {
public:
  std::vector<std::string> memo;
  struct Selection {
    int ligne = -1, debut = 0, longueur = 0;
  } selection;
  bool panneauOuvert = true, grilleStat = false, sablier = false, panelAjuste = true, majBtn = false;
  bool equaDiffVisible = false, trigoVisible = false;
  std::string hintEquaDiff;
  TOptionModeleGraphe options;
  std::vector<std::vector<TCoordonneeGraphe>> graphes{{{"", ""}}, {}, {}};  // graphs 1..3, empty when hidden
  std::vector<std::pair<std::string, std::string>> parametres = std::vector<std::pair<std::string, std::string>>(11);
  std::vector<bool> parametreVisible = std::vector<bool>(11, false);
  std::vector<int> iterations;
  int focusMemo = 0, focusParametre = 0, menus = 0, panneau = 0, resultats = 0, modeleModifie = 0, echelle = 0,
      courbes = 0, radian = 0, outil = 0, memoRemplace = 0;

  std::vector<std::string> LignesModele() override { return memo; }
  void RemplaceLignesModele(const std::vector<std::string>& l) override {
    memo = l;
    ++memoRemplace;
  }
  void SelectionneModele(int l, int d, int n) override { selection = {l, d, n}; }
  void FocusModele() override { ++focusMemo; }
  bool PanneauModeleOuvert() override { return panneauOuvert; }
  bool GrilleStatistiqueVisible() override { return grilleStat; }
  void Sablier(bool a) override { sablier = a; }
  void ActivePanelAjuste(bool a) override { panelAjuste = a; }
  void ActiveMajBtn(bool a) override { majBtn = a; }
  void BoutonEquaDiff(bool v, const std::string& h) override {
    equaDiffVisible = v;
    hintEquaDiff = h;
  }
  void TrigoVisible(bool v) override { trigoVisible = v; }
  void MajMenusModele() override { ++menus; }
  void AjustePanneauModele() override { ++panneau; }
  void FocusParametre() override { ++focusParametre; }
  void AfficheParametre(int p, const std::string& nom, const std::string& valeur) override {
    parametres.at(p) = {nom, valeur};
    parametreVisible.at(p) = true;
  }
  void CacheParametre(int p) override { parametreVisible.at(p) = false; }
  void MajResultats() override { ++resultats; }
  void QuitteOutilModeleGraphique() override { ++outil; }
  TOptionModeleGraphe OptionModele() override { return options; }
  std::vector<TCoordonneeGraphe> PremieresCoordonnees() override {
    std::vector<TCoordonneeGraphe> r;
    for (const auto& g : graphes) r.push_back(g.empty() ? TCoordonneeGraphe{} : g.front());
    return r;
  }
  void ChangeCoordonnees(int g, const std::vector<TCoordonneeGraphe>& c) override { graphes.at(g - 1) = c; }
  void ModeleModifie() override { ++modeleModifie; }
  std::string NomAbscisseGraphe1() override { return graphes[0].empty() ? std::string() : graphes[0][0].nomX; }
  void EchelleSelonModele() override { ++echelle; }
  void CourbesModelePerimees() override { ++courbes; }
  void Iteration(int it) override { iterations.push_back(it); }
  void PassageEnRadian() override { ++radian; }
};
