// The animation by parameter: a slider per experimental constant (the first 13), the frame computed for the values
// of the sliders or taken back from the cache, the value banner, the settings dialog and the animation blocks of the
// window's section.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "base/Services.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "fileio/ReelFichier.h"
#include "model/ReglagesGraphe.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "ui/PaintBoxGraphe.h"
#include "graphvar/ui/animation/PanneauAnimation.h"

namespace {

bool EstConstante(const Tgrandeur* g) { return g && (g->genreG == Constante || g->genreG == ConstanteGlb); }

// Slider position of a value: checked before it becomes an integer.
int PositionSlider(const TparamAnimation& p, int maximum) {
  // Inverse of the formula in AnimSliderChange. Linear: start 2, step 0.5 and value 4 give
  // position 4. Logarithmic: start 1, ratio 10 and value 1000 give position 3.
  const double q = p.VariationLog ? std::log10(p.ValeurA / p.DebutA) / std::log10(p.PasA) : (p.ValeurA - p.DebutA) / p.PasA;
  // Converting NaN or an infinity to int is undefined, and equal ends with a zero step give 0/0
  // here.
  if (!std::isfinite(q)) return 0;
  return static_cast<int>(std::clamp(std::nearbyint(q), 0.0, static_cast<double>(maximum)));
}

// The lines of a kept block, read as the document's line routines read them.
class TlecteurBloc {
public:
  // Keeps a reference to the lines, so the block must outlive the reader. Reading past the end
  // gives empty strings, which lets a short block be read without a bounds check in the caller.
  explicit TlecteurBloc(const std::vector<std::string>& l) : lignes_(l) {}
  void LitLigne(std::string& s) { s = i_ < lignes_.size() ? lignes_[i_++] : std::string(); }
  void LitLigneAnsi(std::string& s) { LitLigne(s); }
  double LitReelDefaut(double defaut) {
    std::string s;
    LitLigne(s);
    const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    std::string t = a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (t == "NAN" || t == "INF" || t == "+INF" || t == "-INF") return defaut;
    return StrToFloatPoint(t);
  }
  size_t Reste() const { return lignes_.size() - std::min(i_, lignes_.size()); }

private:
  const std::vector<std::string>& lignes_;
  size_t i_ = 0;
};

// Counterpart of TlecteurBloc: each call adds one line, so the number of calls made for a
// parameter is the number of lines it takes in the block.
class TecrivainBloc {
public:
  std::vector<std::string> lignes;
  void EcritReel(double x) { lignes.push_back(FormatReelFichier(x)); }
  void EcritLigneAnsi(const std::string& s) { lignes.push_back(s); }
  void EcritEntier(long long n) { lignes.push_back(std::to_string(n)); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// slots

void TPanneauAnimation::AnimationParamClick() {
  auto& c = ctx();
  if (!c.pageCouranteP() || c.ConstExp.Nbre < 1) {
    RetablitMenu();
    return;
  }
  // Read before mode_ is overwritten. A click while the parameter animation is already on only
  // redraws, unless InitManuelleAfaire asks for a full initialisation.
  const bool nouveau = mode_ != 2;
  AnimationParam->setChecked(true);
  mode_ = 2;
  OptionsAnimBtn->show();
  OuvrePanneau();
  minuterie_->Arrete();
  LabelTempsAnim->hide();
  VideoTrackBar->hide();
  TitreAnimCB->show();
  VisibleBarre(f_.RandomBtn, c.ContientAleatoire);
  LignePointCB->hide();
  G1().avecAnimTemporelle = false;
  // gmXY makes the next ReconstruitCourbes rebuild the curves and drop the kept frames, instead of
  // returning early.
  for (int i = 1; i <= 3; ++i) f_.Graphes[i]->modif = {gmXY};
  if (nouveau || InitManuelleAfaire) InitAnimationParam();
  else TraceAnimationParam();
}

void TPanneauAnimation::InitAnimationParam() {
  auto& c = ctx();
  c.NbreParamAnim = std::min(c.ConstExp.Nbre, 13);
  const int n = c.NbreParamAnim;
  AnimationParam->setVisible(n > 0);
  if (n == 0 && ModeParam()) AnimationNoneClick();
  if (!ModeParam() || c.NbrePages < 1) return;
  Tpage* page = c.pageCouranteP();
  bool dialogue = false;
  for (int i = 0; i < n; ++i) {
    const TcodeGrandeur code = c.ConstExp.index[i];
    TparamAnimation& p = c.ParamAnim[i];
    p.codeA = code;
    const Tgrandeur* g = grandeur(code);
    // A slot whose constant still has the same name keeps its range, step and activity. The match
    // is by position, so a constant that moves to another slot gets a new range there.
    if (!g || (p.nomA == g->nom && !p.Ainitialiser)) continue;
    // a new constant at this slot: its range from the first and last pages
    p.nomA = g->nom;
    double premier = c.page(1).ValeurConst[code], dernier = c.page(c.NbrePages).ValeurConst[code];
    p.Ainitialiser = isReelInvalide(premier) || isReelInvalide(dernier);
    if (isReelInvalide(premier)) premier = 1;
    if (isReelInvalide(dernier)) dernier = premier + 1;
    p.DebutA = premier;
    p.FinA = dernier;
    Ordonne(p.DebutA, p.FinA);
    p.VariationLog = false;
    if (p.FinA == p.DebutA) p.FinA = p.DebutA + 1;
    // One slider position is one step, so the range is spread over the whole slider: 0 to 10 with
    // a maximum of 100 gives 0.1. The lower bound of 1 avoids a division by zero.
    p.PasA = (p.FinA - p.DebutA) / std::max(sliderA[i]->maximum(), 1);
    const double v = page ? page->ValeurConst[code] : std::numeric_limits<double>::quiet_NaN();
    p.ValeurA = isReelValide(v) ? v : (premier + dernier) / 2;
    if (!p.Ainitialiser) dialogue = true;
    // in a simulation the first constant is usually the simulated abscissa's own: not animated at first
    p.Active = !p.Ainitialiser && !(c.genreAcquisition == 5 && i == 0 && n > 1);
  }
  for (int i = 0; i < n; ++i) {
    TparamAnimation& p = c.ParamAnim[i];
    MajBoite(i);
    // Without the blocker, setValue would emit valueChanged for each slot while the later ones are
    // not yet set up.
    const QSignalBlocker bloque(sliderA[i]);
    sliderA[i]->setValue(PositionSlider(p, sliderA[i]->maximum()));
    groupBoxA[i]->show();
  }
  bool actif = false;
  for (int i = 0; i < n; ++i) actif = actif || c.ParamAnim[i].Active;
  if (!actif && n > 0) {
    c.ParamAnim[n - 1].Active = true;
    MajBoite(n - 1);
  }
  for (int i = n; i < 13; ++i) groupBoxA[i]->hide();
  // The current slot must be an active one, because its slider is the one the keyboard moves. If
  // it no longer qualifies, the first active slot takes over, and the loop above has made sure
  // there is one.
  if (ParamAnimCourant < 0 || ParamAnimCourant >= n || !c.ParamAnim[ParamAnimCourant].Active) {
    ParamAnimCourant = 0;
    for (int i = 0; i < n; ++i)
      if (c.ParamAnim[i].Active) {
        ParamAnimCourant = i;
        break;
      }
  }
  // Cleared before any frame is computed, because TraceAnimationParam returns at once while it is
  // set.
  InitManuelleAfaire = false;
  GroupBoxAnimClick(ParamAnimCourant);
  const int avant = frames;
  if (dialogue) GroupBoxAnimDblClick(ParamAnimCourant);
  else AnimSliderChange(ParamAnimCourant);
  // a slider already at the constant's value, or the dialog cancelled: the first frame all the same
  if (frames == avant) CalculAnimationParam();
}

// Caption, height and slider of slot i's box.
void TPanneauAnimation::MajBoite(int i) {
  auto& c = ctx();
  const TparamAnimation& p = c.ParamAnim[i];
  const TcodeGrandeur code = p.codeA;
  if (code >= 0 && code < c.NbGrandeurs) {
    Tgrandeur* g = grandeur(code);
    // ";" between the ends: the decimal separator may be a comma
    groupBoxA[i]->setTitle(QString::fromStdString(g->formatNomEtUnite(p.ValeurA) + " [" + formatReel(p.DebutA) + ";" +
                                                  formatReel(p.FinA) + "]"));
  }
  // An inactive slot keeps only its caption. With a font height of 16 the box is 52 pixels high
  // when active and 28 when not.
  sliderA[i]->setVisible(p.Active);
  const int h = fontMetrics().height();
  groupBoxA[i]->setFixedHeight(p.Active ? 3 * h + 4 : 3 * h / 2 + 4);
}

void TPanneauAnimation::MajCaptions(bool reel3) {
  auto& c = ctx();
  for (int i = 0; i < c.NbreParamAnim; ++i) {
    const TparamAnimation& p = c.ParamAnim[i];
    if (p.codeA < 0 || p.codeA >= c.NbGrandeurs) continue;
    // Without reel3 the whole box is refreshed, slider visibility and height included; with it
    // only the title changes, so drawing a frame does not touch the layout.
    if (!reel3) {
      MajBoite(i);
      continue;
    }
    groupBoxA[i]->setTitle(QString::fromStdString(grandeur(p.codeA)->formatNomEtUnite(p.ValeurA) + " [" +
                                                  formatReel3(p.DebutA) + ";" + formatReel3(p.FinA) + "]"));
  }
}

void TPanneauAnimation::GroupBoxAnimClick(int slot) {
  auto& c = ctx();
  // An inactive slot, or one out of range, leaves the current slot as it was. AnimSliderChange
  // relies on this to recognise a slider it must ignore.
  if (slot >= 0 && slot < c.NbreParamAnim && c.ParamAnim[slot].Active) ParamAnimCourant = slot;
  for (int i = 0; i < 13; ++i) {
    QPalette pal = groupBoxA[i]->palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(i == ParamAnimCourant ? QPalette::Highlight
                                                                                        : QPalette::Button));
    groupBoxA[i]->setPalette(pal);
  }
}

void TPanneauAnimation::OptionsAnimBtnClick() { GroupBoxAnimDblClick(ParamAnimCourant); }

void TPanneauAnimation::GroupBoxAnimDblClick(int) {
  auto& c = ctx();
  minuterie_->Arrete();
  const int n = c.NbreParamAnim;
  // The slot argument is ignored and the dialog covers all n parameters. When no dialog is set, or
  // it returns false, the sliders and the kept frames are left alone.
  if (n <= 0 || !dialogueParam || !dialogueParam(c.ParamAnim.data(), n)) return;
  if (ParamAnimCourant < 0 || ParamAnimCourant >= n) ParamAnimCourant = 0;
  if (!c.ParamAnim[ParamAnimCourant].Active)
    for (int i = 0; i < n; ++i)
      if (c.ParamAnim[i].Active) {
        ParamAnimCourant = i;
        break;
      }
  for (int i = 0; i < n; ++i) {
    TparamAnimation& p = c.ParamAnim[i];
    p.codeA = c.ConstExp.index[i];
    MajBoite(i);
    const int maxi = p.sliderMaxValue();
    const QSignalBlocker bloque(sliderA[i]);
    // The maximum comes before the value, since setValue would otherwise limit the new position to
    // the old maximum.
    sliderA[i]->setMaximum(maxi);
    sliderA[i]->setSingleStep(maxi / 8 + 1);
    sliderA[i]->setPageStep(maxi / 32 + 1);
    sliderA[i]->setValue(PositionSlider(p, maxi));
  }
  // Frames are keyed by slider positions, and a new range or step gives those positions other
  // values. From 0, position 4 means 2 with a step of 0.5 but 4 with a step of 1, so old frames
  // would show the wrong curves.
  for (int i = 1; i <= 3; ++i)
    if (f_.PaintBox[i]->isVisibleTo(&f_)) f_.Graphes[i]->courbesAnim.Clear();
  GroupBoxAnimClick(ParamAnimCourant);
  if (ModeParam()) CalculAnimationParam();
}

void TPanneauAnimation::AnimSliderChange(int slot) {
  auto& c = ctx();
  GroupBoxAnimClick(slot);
  const int k = ParamAnimCourant;
  // a hidden slider of an inactive slot moves nothing
  if (k != slot || k < 0 || k >= c.NbreParamAnim) return;
  TparamAnimation& p = c.ParamAnim[k];
  const int n = sliderA[slot]->value();
  // A logarithmic slot multiplies by PasA at each position: start 1, ratio 1.05 and position 10
  // give about 1.63. A linear slot adds PasA instead. The frame is computed only if the value
  // really changes.
  const double v = p.VariationLog ? p.DebutA * std::pow(p.PasA, n) : n * p.PasA + p.DebutA;
  if (v != p.ValeurA || isReelInvalide(p.ValeurA)) {
    p.ValeurA = v;
    CalculAnimationParam();
    f_.Hote().AffValeurParametre();
  }
}

bool TPanneauAnimation::ToucheAnimation(int touche, bool shift) {
  if (!ModeParam()) return false;
  const int c = std::clamp(ParamAnimCourant, 0, 12);
  QSlider& s = *sliderA[c];
  int v = s.value();
  const int pas = shift ? 8 : 1;
  switch (touche) {
    case Qt::Key_End: v = s.maximum(); break;
    case Qt::Key_Home: v = 0; break;
    case Qt::Key_Up:
    case Qt::Key_Right: v += pas; break;
    case Qt::Key_Left:
    case Qt::Key_Down: v -= pas; break;
    case Qt::Key_PageUp: v += 8; break;
    case Qt::Key_PageDown: v -= 8; break;
    default: return false;
  }
  // Moves past an end stop there: Shift+Left at position 3 asks for -5 and gets 0. Keys not listed
  // above return false with the slider unmoved.
  s.setValue(std::clamp(v, 0, s.maximum()));
  return true;
}

TcleAnimation TPanneauAnimation::Positions() const {
  TcleAnimation cle{};
  // Every slot goes into the key, hidden ones too; the lookup compares only the slots in use.
  for (int i = 0; i < 13; ++i) cle[i] = sliderA[i]->value();
  return cle;
}

// ---------------------------------------------------------------------------------------------------------------
// frames

void TPanneauAnimation::AppliqueFrame(const TcourbeAnim& frame, Tpage& page) {
  // Entry k of the frame belongs to curve k of the graph, so the curve list must be in the order
  // it had when the frame was kept. ReconstruitCourbes ensures this by clearing the frames
  // whenever it rebuilds the curves.
  TgrapheVex& g = G1();
  const int pc = ctx().pageCourante;
  for (int k = 0; k < std::min(g.courbes.Count(), CourbesParFrame); ++k) {
    TCourbe& courbe = *g.courbes[k];
    if (courbe.Pag != pc || !courbe.valX || !courbe.valY) continue;
    CopieValeurs(*courbe.valX, frame.valeurX[k]);
    CopieValeurs(*courbe.valY, frame.valeurY[k]);
    courbe.DebutC = 0;
    courbe.finC = frame.finC[k];
  }
  std::copy_n(frame.valeurConstA.begin(), std::min(frame.valeurConstA.size(), page.ValeurConst.size()),
              page.ValeurConst.begin());
  AffecteConstParam(page);
}

void TPanneauAnimation::RangeFrame(Tpage& page, const TcleAnimation& cle) {
  TgrapheVex& g = G1();
  const int pc = ctx().pageCourante;
  // an entry has room for the first 11 curves: a frame of a graph with more is not kept
  for (int k = CourbesParFrame; k < g.courbes.Count(); ++k)
    if (g.courbes[k]->Pag == pc) return;
  auto frame = std::make_unique<TcourbeAnim>();
  frame->indexCourant = cle;
  frame->pageA = pc;
  for (int k = 0; k < g.courbes.Count(); ++k) {
    const TCourbe& courbe = *g.courbes[k];
    if (courbe.Pag != pc || !courbe.valX || !courbe.valY) continue;
    // finC is the index of the last point, so finC + 1 points are copied: -1 gives none, and 99
    // with arrays of 80 values gives 80.
    const int n = std::clamp(courbe.finC + 1, 0, static_cast<int>(std::min(courbe.valX->size(), courbe.valY->size())));
    frame->valeurX[k].assign(courbe.valX->begin(), courbe.valX->begin() + n);
    frame->valeurY[k].assign(courbe.valY->begin(), courbe.valY->begin() + n);
    frame->finC[k] = courbe.finC;
  }
  frame->valeurConstA.assign(page.ValeurConst.begin(), page.ValeurConst.end());
  Cache().Range(std::move(frame), budgetCache);
}

void TPanneauAnimation::CalculAnimationParam() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page || !isVisibleTo(&f_)) return;
  TgrapheVex& g = G1();
  // Initialisation and rebuilding come before the cache lookup, because a rebuild discards the
  // frames of the old curves.
  if (!g.grapheOK) InitGrapheAnimation();
  if (c.Variab.Nbre >= 2) ReconstruitCourbes();
  for (int i = 0; i < c.NbreParamAnim; ++i) {
    TparamAnimation& p = c.ParamAnim[i];
    if (!p.Active) continue;
    // The index is found again from the name just before it is used to write into the page, and a
    // name that is not found skips the slot.
    p.codeA = IndexNom(p.nomA);
    if (p.codeA < 0 || p.codeA >= c.NbGrandeurs) continue;
    page->ValeurConst[p.codeA] = p.ValeurA;
    grandeur(p.codeA)->valeurCourante = p.ValeurA;
  }
  const TcleAnimation cle = Positions();
  // A page last shown from the cache has columns that lag behind its constants. When the user has
  // moved to another page, the old one is completed now, before pageDepuisCache_ is overwritten
  // below.
  if (pageDepuisCache_ != 0 && pageDepuisCache_ != c.pageCourante) CompletePage();
  if (const TcourbeAnim* frame = Cache().Cherche(c.pageCourante, cle, c.NbreParamAnim)) {
    AppliqueFrame(*frame, *page);
    ++framesCache;
    pageDepuisCache_ = c.pageCourante;
  } else {
    pageDepuisCache_ = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Reset first so that, after recalcul, it tells whether this calculation moved the arrays.
    // Curves hold pointers to those arrays, so a move means creating the curves again rather than
    // adjusting their bounds.
    page->changeAdresse = false;
    recalcul(*page);
    if (page->changeAdresse) {
      CreeCourbesAnimation();
    } else {
      const int n = page->nmes();
      for (int k = 0; k < g.courbes.Count(); ++k) {
        TCourbe& courbe = *g.courbes[k];
        if (courbe.Pag != c.pageCourante || courbe.IndexModele != 0) continue;
        courbe.DebutC = 0;
        courbe.finC = n - 1;
        // a constant drawn against a variable: its line of values follows the new value
        for (auto [tableau, q] : {std::pair{courbe.valX, courbe.varX}, std::pair{courbe.valY, courbe.varY}}) {
          if (!tableau || !EstConstante(q)) continue;
          // A page constant takes its value from the page, other constants from valeurCourante.
          // The array is filled with one copy per measurement: 5 rows and a value of 2 give five
          // 2s, as many as the variable on the other axis.
          const TcodeGrandeur code = IndexNom(q->nom);
          const double v = q->genreG == Constante && code >= 0 && code < NbreSlots ? page->ValeurConst[code]
                                                                                  : q->valeurCourante;
          tableau->assign(static_cast<size_t>(std::max(n, 0)), v);
        }
      }
    }
    f_.AffecteCourbesModele(1);
    Echelle();
    f_.GenereCourbesModele(1);
    f_.GenereCourbesSimulation(1);
    QApplication::restoreOverrideCursor();
    // Kept only after the model and simulation curves are generated, so that the copied arrays
    // include their points.
    RangeFrame(*page, cle);
  }
  ModifMonde = g.useDefault ? false : g.AjusteMonde();
  // A changed scale drops all kept frames, including one just stored. The frame pointer found
  // above refers into this list and must not be used past this point.
  if (ModifMonde) g.courbesAnim.Clear();
  TraceAnimationParam();
}

void TPanneauAnimation::ReconstruitCourbes() {
  TgrapheVex& g = G1();
  TsetModifGraphe& m = g.modif;
  // Returns without work unless one of these changes is pending or there are no curves. The flags
  // are removed at the end, so the call in TraceAnimationParam costs nothing after the one in
  // CalculAnimationParam.
  if (!(m.contient(gmXY) || m.contient(gmValeurs) || m.contient(gmModele) || m.contient(gmPage) ||
        g.courbes.Count() == 0))
    return;
  // the frames of the old curves go with them
  if (m == TsetModifGraphe{gmValeurs}) g.courbes.Clear();
  else g.raz();
  g.courbesAnim.Clear();
  f_.SetCoordonnee(1);
  f_.AffecteCourbesModele(1);
  Echelle();
  f_.GenereCourbesModele(1);
  f_.GenereCourbesSimulation(1);
  for (TmodifGraphe k : {gmXY, gmValeurs, gmModele, gmPage}) m.retire(k);
}

void TPanneauAnimation::CompletePage() {
  // a frame from the cache gave back the curves' arrays only: the page's other columns follow its constants again
  auto& c = ctx();
  // The mark is copied and cleared before recalculating, and the range test covers a page number
  // that no longer exists. The current page is assigned last, after the work on the other page.
  const int p = pageDepuisCache_;
  pageDepuisCache_ = 0;
  if (p >= 1 && p <= c.NbrePages) recalcul(c.page(p));
  if (Tpage* courante = c.pageCouranteP()) {
    AffecteConstParam(*courante);
    AffecteVariableP(*courante, false);
  }
}

void TPanneauAnimation::TraceAnimationParam() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (InitManuelleAfaire || f_.majFichierEnCours || c.LectureEnCours || c.Variab.Nbre < 2 || !page) return;
  TgrapheVex& g = G1();
  ReconstruitCourbes();
  if (g.grapheOK && f_.PaintBox[1]->isVisible()) DessineBitmap();
  MajCaptions(true);
  ClearGrapheAnim = false;
  f_.Hote().MajFourier();
  f_.PaintBox[1]->Invalide();
}

// ---------------------------------------------------------------------------------------------------------------
// banner

void TPanneauAnimation::TitreAnimCBClick() {
  if (!TitreAnimCB->isEnabled()) return;
  TgrapheVex& g = *f_.GrapheCourant;
  Tdessin* bandeau = nullptr;
  for (int k = 0; k < g.Dessins.Count() && !bandeau; ++k)
    if (g.Dessins[k]->Identification == identAnimation) bandeau = g.Dessins[k];
  // Brings the drawing list in line with the box. A box checked while a banner already exists adds
  // no second one, as happens when LitSection checks it for a banner read from the document.
  if (!TitreAnimCB->isChecked()) {
    if (bandeau) g.SupprimeDessin(bandeau);
  } else if (!bandeau) {
    AjouteBandeauAnimation();
  }
  if (ctx().pageCouranteP()) {
    ClearGrapheAnim = true;
    if (ModeParam()) TraceAnimationParam();
    else f_.RedessineGraphe(f_.indexGrCourant);
  }
}

void TPanneauAnimation::AjouteBandeauAnimation() {
  auto& c = ctx();
  TgrapheVex& g = *f_.GrapheCourant;
  auto* d = new Tdessin(&g);
  d->isTexte = true;
  d->avecCadre = true;
  d->isOpaque = true;
  d->hauteur = 6;
  d->Identification = identAnimation;
  d->vertical = false;
  const QWidget* boite = f_.PaintBox[f_.indexGrCourant];
  d->x1i = d->x2i = boite->width() / 2;
  d->y1i = d->y2i = boite->height() / 20;
  if (c.pageCouranteP()) {
    // The position is set in pixels, then converted to graph coordinates: a box of 600 by 400
    // gives 300, 20. A conversion that is not finite falls back to the origin.
    g.MondeRT(d->x1i, d->y1i, 1, d->x1, d->y1);
    if (!std::isfinite(d->x1) || !std::isfinite(d->y1)) d->x1 = d->y1 = 0;
  }
  d->x2 = d->x1;
  d->y2 = d->y1;
  d->pen.couleur = reglagesGraphe().couleurCoord[1];
  std::string ligne;
  for (int i = 0; i < c.NbreParamAnim; ++i) {
    if (!c.ParamAnim[i].Active) continue;
    if (!ligne.empty()) ligne += " ; ";
    // Slots are numbered from 1 in the text: with slots 0 and 2 active the line is "%C1 ; %C3".
    ligne += "%C" + std::to_string(i + 1);
  }
  d->Texte = {ligne};
  g.Dessins.Add(d);
}

// ---------------------------------------------------------------------------------------------------------------
// the window's section

void TPanneauAnimation::EcritSection(sectiongv::TsectionGrapheVar& s) const {
  auto& c = ctx();
  s.animationTemporelle = AnimationTemps->isChecked();
  s.positionAnimation = NbreTickBar->value();
  s.lignePoint = LignePointCB->isChecked();
  s.animation.clear();
  // Settings are also written when no animation is chosen but parameters exist, so they survive a
  // save. The heading tells the two cases apart.
  if (AnimationParam->isChecked() || (AnimationNone->isChecked() && c.NbreParamAnim > 0)) {
    const int m = std::clamp(c.NbreParamAnim, 0, 13);
    TecrivainBloc b;
    // LitSection reads this first line as the number of lines per parameter, so it must match what
    // ecritFichier writes for one.
    b.EcritEntier(7);
    for (int i = 0; i < m; ++i) c.ParamAnim[i].ecritFichier(b);
    b.EcritEntier(NbreTickBar->value());
    // LitSection looks for "manuelle" and "valeurs" in this heading, so the words must stay the
    // same on both sides.
    s.animation.push_back({AnimationNone->isChecked() ? "&0 ANIMATION valeurs" : "&0 ANIMATION manuelle",
                           std::move(b.lignes)});
  }
}

void TPanneauAnimation::LitSection(const sectiongv::TsectionGrapheVar& s) {
  auto& c = ctx();
  AnimationNone->setChecked(true);
  TitreAnimCB->setChecked(false);
  if (s.animationTemporelle) {
    NbreTickBar->setValue(std::clamp(s.positionAnimation, 1, 18));
    LignePointCB->setChecked(s.lignePoint);
  }
  for (const sectiongv::TblocBrut& bloc : s.animation) {
    TlecteurBloc f(bloc.lignes);
    const int count = static_cast<int>(bloc.lignes.size());
    std::string l;
    f.LitLigne(l);
    int k = 0;
    const size_t a = l.find_first_not_of(" \t");
    // from_chars does not skip leading blanks, hence the offset. A blank line, a word or a count
    // outside 1 to 1000 skips the block, which also keeps the divisions below away from zero.
    const char* d = l.data() + (a == std::string::npos ? l.size() : a);
    if (std::from_chars(d, l.data() + l.size(), k).ec != std::errc() || k <= 0 || k > 1000) continue;
    // the counts and positions read are kept within the slots and the sliders
    const int nombre = std::min(count / k, 13);
    for (int i = 0; i < nombre; ++i) {
      TparamAnimation& p = c.ParamAnim[i];
      p.litFichier(f, k);
      const int maxi = p.sliderMaxValue();
      const QSignalBlocker bloque(sliderA[i]);
      sliderA[i]->setMaximum(maxi);
      sliderA[i]->setSingleStep(maxi / 8 + 1);
      sliderA[i]->setPageStep(maxi / 32 + 1);
    }
    // The count line itself leaves a remainder of 1, so only a larger one means a slider position
    // follows. Two parameters of 7 lines make 16 lines in all: 16 / 7 is 2 and the remainder is 2.
    if (count % k > 1 && f.Reste() > 0) {
      const double v = f.LitReelDefaut(9);
      if (std::isfinite(v)) NbreTickBar->setValue(static_cast<int>(std::clamp(std::nearbyint(v), 1.0, 18.0)));
    }
    const bool manuelle = bloc.entete.find("manuelle") != std::string::npos &&
                          bloc.entete.find("valeurs") == std::string::npos;
    if (manuelle) AnimationParam->setChecked(true);
    TgrapheVex& g = G1();
    g.modif.ajoute(gmEchelle);
    g.useDefault = g.useDefaultX = false;
    g.AutoTick = true;
    // Forces InitAnimationParam at the next start and holds back drawing until it has run.
    InitManuelleAfaire = true;
  }
  for (int k = 0; k < G1().Dessins.Count(); ++k)
    if (G1().Dessins[k]->Identification == identAnimation) TitreAnimCB->setChecked(true);
}

void TPanneauAnimation::ApresLecture() {
  // the animation chosen in the document starts again; a time animation is not restarted
  if (!AnimationParam->isChecked()) return;
  // Makes AnimationParamClick see a newly chosen mode and initialise fully instead of only
  // redrawing.
  mode_ = 0;
  AnimationParamClick();
}
