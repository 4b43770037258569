#pragma once
// The variables graph's section of a kv3 document ("GRAPHE VAR"), as a plain record: what the window saves of its
// three graphs, its options and its state, read and written here without any widget. The window fills the record
// with its current state before reading (so that a block the file lacks leaves that state as it was) and applies
// it afterwards; it fills it before writing.
//
// A document is outside input: every count, index and keyword is checked, unreadable lines keep the value they
// would have replaced, and nothing here ever stops the load.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TFichierTexte;

namespace sectiongv {

constexpr int NbreGraphes = 3;
constexpr int NbreOrdonnees = 6;
constexpr int NbreMondes = 11;
constexpr int NbrePages = 32;
constexpr int NbreOptions = 25;
// Ranges of the enumerations kept as integers (graph engine): Tligne, Tmotif, Tgraduation, the trace and option
// sets.
constexpr int NbreLignes = 4, NbreMotifs = 17, NbreGraduations = 5;
constexpr uint32_t MasqueTrace = (1u << 14) - 1, MasqueOptionGraphe = (1u << 8) - 1, MasqueOptionModele = 7;
constexpr int TraceTexte = 10, TraceSonagramme = 11;  // bits the reader drops
// Tools the section names (Tcurseur ordinals).
constexpr int OutilSelect = 0, OutilReticuleData = 5, OutilReticuleModele = 13;
// Lines of a "VAREVO" block that mean something; the others are skipped.
constexpr int LignesVarevo = 18;

struct Tordonnee {
  int Ligne = 0;  // Tligne
  int32_t couleur = 0;
  int Motif = 0;  // Tmotif
  std::string nomX, nomY;
  uint32_t Trace = 1;  // the set of Ttrace, bit k for ordinal k
  int iMonde = 1;
  bool operator==(const Tordonnee&) const = default;
};

// One data reticle: its pixel, the point it rides, its values, the curve and world it follows and the quantity
// by name ("zzzzz" written for none).
struct Treticule {
  int xi = 0, yi = 0, indexPoint = 0;
  double valeurX = 0, valeurY = 0;
  int indexCourbe = 0;
  int monde = 0;
  std::string nom;
  bool operator==(const Treticule&) const = default;
};

struct Tgraphe {
  bool aEcrire = false;  // writer: this graph's blocks are written
  int NbreOrdonnee = 0;  // writer: settings 1..n are written
  std::array<Tordonnee, NbreOrdonnees + 1> ordonnee;  // 1..6
  std::array<int, NbreMondes> Graduation{};
  std::array<bool, NbreMondes> zeroInclus{}, axeInverse{};
  std::array<double, NbreMondes> minDefaut{}, maxDefaut{};
  uint32_t OptionGraphe = 0, OptionModele = 0;
  bool superposePage = false, FilDeFer = false;
  int indicateur = -1;  // place in the indicators' list, -1 none
  int PasPoint = 1;
  double zeroPolaire = 0;
  bool useDefault = false;
  double MiniTemps = 0, MaxiTemps = 0;
  std::array<Treticule, 2> reticule;  // reticles 4 and 5
  uint32_t optionCurseur = 0;
};

// Options every graph writes in its OPTIONS block: settings of the whole program (the last block read wins).
struct Toptions {
  int tracePointDefaut = 1, ordreSpline = 3, taillePoint = 3;
  bool AffIncertitude = false, projeteVecteur = false, identification = false, prolongeVecteur = false;
  double echelleVecteur = 1, niveauGris = 1;
  bool couleurVitesseImposee = false, AjusteOrigine = false, selectionVecteur = false;
  int NvecteurMax = 64, NtexteMax = 16, widthEcran = 1;
  bool BandeConfiance = false, BandePrediction = false;
  int reperePage = 2;  // the kvx element only
};

struct Tfenetre {
  bool present = false;
  int etat = 0, haut = 0, gauche = 0, largeur = 0, hauteur = 0;
};

// A block kept as read, written back as it was (the animation blocks until the animation reads them).
struct TblocBrut {
  std::string entete;
  std::vector<std::string> lignes;
};

struct TsectionGrapheVar {
  std::array<Tgraphe, NbreGraphes + 1> graphe;  // 1..3
  Toptions options;
  // Colour of ordinate setting i when its line does not read (the options' colours).
  std::array<int32_t, NbreOrdonnees + 1> couleurDefaut{};

  // read: 0 one graph, 1 a second beside, 2 a second below (the last "Bis" or "Ter" block met)
  int nbreGraphe = 0;
  bool configCharge = false;  // a block was read
  int outil = OutilSelect;    // writer: CURSEUR is written with the data reticle; reader: RetModele sets its tool
  bool ecritModeleCalc = false;
  std::array<bool, NbrePages + 1> ModeleCalc{};  // 1..32
  int nbrePages = 0;                            // writer: MODELECALC lines
  Tfenetre fenetre;
  bool animationTemporelle = false;  // an "ANIMATION temporelle" block was read (or is to be written)
  int positionAnimation = 0;
  bool lignePoint = true;
  std::vector<TblocBrut> animation;  // parameter animation blocks, kept
  // The graphical model of an old document ("VAREVO"): its first lines (18 at most), for graphical model 1 of
  // the window. Read, never written.
  bool varevoLu = false;
  std::vector<std::string> varevo;
  // Per-page settings of the first graph are in use: the writer writes them, the reader sets it on meeting one.
  bool grapheParPage = false;
  // Blocks read and skipped: unknown keywords, and the graph engine's blocks when no one reads them or their page
  // is out of range.
  int blocsSautes = 0;
  // The graph engine's blocks that did not read and were dropped.
  int blocsEndommages = 0;
};

// The lines of an equivalence's text form (graph engine), the count of a "TANGENTE" block.
constexpr int LignesTangente = 10;

// The graph engine's own blocks inside the section: annotations ("DESSIN"), the equivalences of the first graph
// ("TANGENTE" and the page number) and the per-page settings ("DEBUT PAGE" ... "FIN"), written and read by whoever
// holds the graphs. Without one the writer leaves them out and the reader skips them.
//
// Each block is read alone: its reader gets a file that holds that block only, its header as LigneLue, so that a
// damaged block is dropped (false) and never disturbs what follows it.
class IBlocsGraphe {
public:
  virtual ~IBlocsGraphe() = default;
  // The annotations of graph g (1..3) to save, with the lines of each; written after the section's header.
  virtual int NbreDessins(int graphe) const = 0;
  virtual int NbreDataDessin(int graphe, int k) const = 0;
  virtual void EcritDessin(TFichierTexte& f, int graphe, int k) const = 0;
  // The equivalences of the first graph on page p (1..32), LignesTangente lines each.
  virtual int NbreTangentes(int page) const = 0;
  virtual void EcritTangente(TFichierTexte& f, int page, int k) const = 0;
  // The settings of page p, whole: from their own "DEBUT PAGE" header to their "FIN"; nothing when it has none.
  virtual void EcritPage(TFichierTexte& f, int page) const = 0;
  virtual bool LitDessin(TFichierTexte& bloc, int graphe) = 0;
  // page 1..32
  virtual bool LitTangente(TFichierTexte& bloc, int page) = 0;
  // bloc holds the sub-blocks that follow the page number, the first one's header as LigneLue; page 1..32.
  virtual bool LitPage(TFichierTexte& bloc, int page) = 0;
};

// Reads the blocks from f.LigneLue (a "&" line) while lines begin with "&"; f.LigneLue ends on the first other line.
void LitSection(TFichierTexte& f, TsectionGrapheVar& s, IBlocsGraphe* blocs = nullptr);
void EcritSection(TFichierTexte& f, const TsectionGrapheVar& s, const IBlocsGraphe* blocs = nullptr);

// The header "&" + count + " " + keyword.
std::string Entete(int n, const std::string& mot);

}  // namespace sectiongv
