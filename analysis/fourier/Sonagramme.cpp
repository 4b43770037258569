// The sonagram: the time-frequency map of the first shown quantity over the whole current page, in place of the
// spectra, with its panel (decibel decades, step, averaging, highest frequency, false colours). The map is
// computed by the core and drawn by the graph engine; a change of the decades, colours or highest frequency only
// repaints it.
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "fourier/GrapheFFT.h"
#include "fourier/MessagesFourier.h"
#include "graphvar/ui/modelisation/EditeurReel.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/TexteQt.h"
#include "signal/Sonagramme.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"
#include "ui/PaintBoxGraphe.h"

// Builds the sonagram's settings panel, prepares both graphs for the map and recomputes it when
// its settings change. ConstruitSonagramme calls AjouteSonagramme, which has RecalculSonagramme
// fill etatSon_ and MajFrequencesSon derive the frequency column from it. The graph keeps the
// address of etatSon_, so that state must live as long as the graph uses it. The highest frequency
// has one home, the calculation settings, from which MajFreqMaxSon refreshes the panel's two
// controls.
void TFGrapheFFT::AjoutePanneauSonagramme(QVBoxLayout* disposition) {
  OptionsSonagramme = new QWidget(PanelCourbes_);
  OptionsSonagramme->setObjectName("OptionsSonagramme");
  auto* l = new QHBoxLayout(OptionsSonagramme);
  l->setContentsMargins(4, 2, 4, 2);
  DecibelSonCB = new QCheckBox(qs(TxtEnDB), OptionsSonagramme);
  DecibelSonCB->setObjectName("DecibelSonCB");
  DecadeSE = new QSpinBox(OptionsSonagramme);
  DecadeSE->setObjectName("DecadeSE");
  DecadeSE->setRange(1, 4);
  DecadeSE->setValue(2);
  // The hint text holds parts separated by a bar; only the first serves as tooltip.
  DecadeSE->setToolTip(qs(HintDecades).section('|', 0, 0));
  DecadesLabel = new QLabel(qs(TxtDecades), OptionsSonagramme);
  auto* pasLabel = new QLabel(qs(TxtPasSon), OptionsSonagramme);
  PasSonAffEdit = new QLineEdit(OptionsSonagramme);
  PasSonAffEdit->setObjectName("PasSonAffEdit");
  PasSonAffEdit->setMaximumWidth(90);
  PasSonCalculSE = new QSpinBox(OptionsSonagramme);
  PasSonCalculSE->setObjectName("PasSonCalculSE");
  PasSonCalculSE->setRange(1, 10);
  auto* freqLabel = new QLabel(qs(TxtFreqMaxSon), OptionsSonagramme);
  FreqmaxEdit = new QLineEdit(OptionsSonagramme);
  FreqmaxEdit->setObjectName("FreqmaxEdit");
  FreqmaxEdit->setMaximumWidth(90);
  FreqMaxSonUD = new QSpinBox(OptionsSonagramme);
  FreqMaxSonUD->setObjectName("FreqMaxSonUD");
  // Starting range only: RecalculSonagramme later sets the maximum from the sampling rate of the
  // page.
  FreqMaxSonUD->setRange(110, 11000);
  FreqMaxSonUD->setSingleStep(100);
  FreqMaxSonUD->setValue(1000);
  FlechesSeules(FreqMaxSonUD);
  FaussesCouleursCB = new QCheckBox(qs(TxtFaussesCouleurs), OptionsSonagramme);
  FaussesCouleursCB->setObjectName("FaussesCouleursCB");
  for (QWidget* w : std::initializer_list<QWidget*>{DecibelSonCB, DecadeSE, DecadesLabel, pasLabel, PasSonAffEdit,
                                                    PasSonCalculSE, freqLabel, FreqmaxEdit, FreqMaxSonUD,
                                                    FaussesCouleursCB})
    l->addWidget(w);
  l->addStretch(1);
  disposition->insertWidget(0, OptionsSonagramme);
  OptionsSonagramme->hide();
  DecadeSE->hide();
  DecadesLabel->hide();
  for (QLineEdit* e : {PasSonAffEdit, FreqmaxEdit}) {
    FiltreReel(e);
    e->installEventFilter(this);
  }

  // the settings in force
  const TReglagesCalcul& r = reglages();
  // The controls are filled before the connections below are made, so that showing the settings
  // does not trigger recalculations or write values back.
  FaussesCouleursCB->setChecked(reglagesGraphe().faussesCouleurs);
  PasSonAffEdit->setText(qs(formatReel(r.PasSonagramme)));
  PasSonCalculSE->setValue(r.FacteurSonagramme);
  MajFreqMaxSon();

  // Bound to clicked, not toggled: a click by the user rebuilds the window, while setChecked from
  // a document being applied does not.
  connect(SonagrammeBtn, &QToolButton::clicked, this, [this] {
    GrapheFrequence->modif.ajoute(gmXY);
    GrapheTemps->modif = GrapheFrequence->modif;
    Reconstruit();
  });
  connect(DecibelSonCB, &QCheckBox::toggled, this, [this](bool dB) {
    DecadeSE->setVisible(dB);
    DecadesLabel->setVisible(dB);
    DecibelSonCB->setText(qs(dB ? TxtEnDBSur : TxtEnDB));
    // Zero decades means no decibels; the spin box keeps its own value, which returns when the box
    // is checked again.
    reglagesGraphe().decadesSonagramme = dB ? DecadeSE->value() : 0;
    PaintBoxFrequence->Invalide();
  });
  connect(DecadeSE, &QSpinBox::valueChanged, this, [this](int v) {
    // Without decibels the stored value must remain 0, so the number of decades is taken up only
    // while the box is checked.
    if (DecibelSonCB->isChecked()) reglagesGraphe().decadesSonagramme = v;
    PaintBoxFrequence->Invalide();
  });
  connect(FaussesCouleursCB, &QCheckBox::toggled, this, [this](bool f) {
    reglagesGraphe().faussesCouleurs = f;
    PaintBoxFrequence->Invalide();
  });
  connect(PasSonCalculSE, &QSpinBox::valueChanged, this, [this](int v) {
    if (!SonagrammeBtn->isChecked()) return;
    reglages().FacteurSonagramme = std::clamp(v, 1, 3);
    RecalculSonagramme();
    PaintBoxFrequence->Invalide();
  });
  connect(FreqMaxSonUD, &QSpinBox::valueChanged, this, [this](int v) {
    // The spin box holds whole numbers: with a setting of 999.6 it shows 1000, and this test keeps
    // the finer value from being overwritten by its rounding.
    if (v == static_cast<int>(std::lround(reglages().FreqMaxSonagramme))) return;
    reglages().FreqMaxSonagramme = v;
    MajFreqMaxSon();
    MondesSonagrammeIndefinis();
  });
}

void TFGrapheFFT::MajFreqMaxSon() {
  const double f = reglages().FreqMaxSonagramme;
  // Signals are blocked because the spin box may round or limit the value, and its handler would
  // then store that result in place of the setting.
  const QSignalBlocker bloque(FreqMaxSonUD);
  FreqMaxSonUD->setValue(static_cast<int>(std::lround(f)));
  // The arrows move by a tenth of the frequency, 100 at 1000, and never by less than 1.
  FreqMaxSonUD->setSingleStep(std::max(1, static_cast<int>(std::lround(f / 10))));
  FreqmaxEdit->setText(qs(formatReel(f)));
}

// Marks both axes as not yet defined and asks for a redraw. Until they are defined again,
// AfficheValeurCurseur gives no reading.
void TFGrapheFFT::MondesSonagrammeIndefinis() {
  GrapheFrequence->monde[0].defini = false;
  GrapheFrequence->monde[1].defini = false;
  PaintBoxFrequence->Invalide();
}

// A number typed in one of the panel's edits; false, with the reader's message, when unreadable.
static bool LitNombrePanneau(QLineEdit* e, double& v) {
  try {
    v = GetFloat(e->text().toStdString());
  } catch (const EGetFloatError& erreur) {
    AfficheErreur(erreur.what());
    return false;
  }
  // Text that reads as an infinite or undefined number is refused too, but without a message.
  return std::isfinite(v);
}

// Checks and applies the number in one edit; any edit other than PasSonAffEdit is taken as the
// highest frequency. False means that the text was unreadable or the value not above zero, and no
// setting has changed.
bool TFGrapheFFT::ValidePanneauSonagramme(QLineEdit* e) {
  double v;
  if (!LitNombrePanneau(e, v)) return false;
  if (e == PasSonAffEdit) {
    // a step of nothing or less makes no line
    if (!(v > 0)) return false;
    if (!SonagrammeBtn->isChecked()) return true;
    // The step alters the computed lines, so the map is recalculated; the highest frequency below
    // only resets the axes.
    reglages().PasSonagramme = v;
    RecalculSonagramme();
    PaintBoxFrequence->Invalide();
  } else {
    if (!(v > 0)) return false;
    reglages().FreqMaxSonagramme = v;
    MajFreqMaxSon();
    MondesSonagrammeIndefinis();
  }
  return true;
}

// Sets up the map of the first listed quantity in the frequency graph and its plain curve in the
// time graph. The page, the sort column and the quantity's column are checked first, since
// AjouteSonagramme uses them without testing.
void TFGrapheFFT::ConstruitSonagramme() {
  auto& c = ctx();
  TgrapheVex &F = *GrapheFrequence, &T = *GrapheTemps;
  Tpage* p = c.pageCouranteP();
  const TcodeGrandeur tri = c.indexTri;
  if (ListeY.empty() || !p || tri < 0 || tri >= NbreSlots || !p->ValeurVar[tri]) return;
  const TcodeGrandeur code = IndexNom(ListeY[0]);
  if (code < 0 || code >= NbreSlots || !p->ValeurVar[code]) return;
  F.NbreOrdonnee = 1;
  F.coordonnee[1].nomY = ListeY[0];
  F.coordonnee[1].codeY = code;
  F.coordonnee[1].iMondeC = 1;
  indexFonction = code;
  // no peaks in this mode
  ValeursGrid->clearContents();
  ValeursGrid->setRowCount(3);
  // The stored rows are emptied along with the table, so that no peaks of the former spectrum
  // remain behind the map.
  for (auto& l : lignesTableau_) l.clear();
  AjouteSonagramme(code);
  F.OptionGraphe.retire(OgAnalyseurLogique);
  // finC is a last index, not a count: 500 points give 499.
  if (F.courbes.Count() > 0) F.courbes[0]->finC = p->nmes() - 1;
  F.modif = {};
  TCourbe* v = T.AjouteCourbe(p->ValeurVar[tri].get(), p->ValeurVar[code].get(), 1, p->nmes(), grandeur(tri),
                              grandeur(code), c.pageCourante);
  v->setStyle(reglagesGraphe().couleurCoord[1], psSolid, mCroix);
  v->trace = {trLigne};
  T.modif = {};
  majRaiesAfaire = true;
  MajBoutonsSonagramme();
}

void TFGrapheFFT::MajBoutonsSonagramme() {
  const bool sonagramme = SonagrammeBtn->isChecked();
  OptionsSonagramme->setVisible(sonagramme);
  // The buttons that act on spectra, the peak table and the zoom are disabled over the map; the
  // two harmonic buttons stay active with another hint.
  for (QToolButton* b : {OptionsBtn, FenetrageBtn, TableauBtn, limitesBtn, LoupeBtn, ZoomAutoBtn})
    b->setEnabled(!sonagramme);
  for (QToolButton* b : {HarmMoinsBtn, HarmPlusBtn})
    b->setToolTip(qs(sonagramme ? HintHarmSonagramme : HintNbreHarmAff));
}

void TFGrapheFFT::AjouteSonagramme(TcodeGrandeur code) {
  auto& c = ctx();
  TgrapheVex& F = *GrapheFrequence;
  Tpage& p = *c.pageCouranteP();
  if (!DecibelSonCB->isChecked()) reglagesGraphe().decadesSonagramme = 0;
  const int n = p.nmes();
  // The map covers the whole page, so any narrower analysis range on it is replaced, from 0 to n -
  // 1.
  p.debutFFT = 0;
  p.finFFT = n - 1;
  // Must be set before the call below, which finds the column to analyse through this index.
  indexSonagramme = code;
  RecalculSonagramme();
  // One entry per point of the page, to match the curve's length. Resizing wipes the column, hence
  // the call to MajFrequencesSon at the end, after the one already made inside RecalculSonagramme.
  frequencesSon_.assign(static_cast<size_t>(n), 0.0);
  TCourbe* courbe = F.AjouteCourbe(p.ValeurVar[c.indexTri].get(), &frequencesSon_, 1, n, grandeur(c.indexTri),
                                   grandeur(cFrequence), c.pageCourante);
  courbe->trace = {trSonagramme};
  // The vertical axis now carries frequencies, so a decibel scale left by the spectrum must not
  // apply.
  F.monde[1].Graduation = gLin;
  F.useDefaultX = false;
  F.sonagramme = &etatSon_;
  MajFrequencesSon();
}

// Recomputes the map in place from the current page. It returns without touching the former map
// when a column is absent or when fewer than two points leave no interval to measure.
void TFGrapheFFT::RecalculSonagramme() {
  auto& c = ctx();
  Tpage* p = c.pageCouranteP();
  const TcodeGrandeur tri = c.indexTri;
  if (!p || indexSonagramme < 0 || indexSonagramme >= NbreSlots || !p->ValeurVar[indexSonagramme] || tri < 0 ||
      tri >= NbreSlots || !p->ValeurVar[tri])
    return;
  const TVecteur& t = *p->ValeurVar[tri];
  const int n = std::min(p->nmes(), static_cast<int>(t.size()));
  if (n < 2) return;
  // The sampling rate is the number of intervals over the duration: 1001 points over 0.5 s give
  // 2000 Hz. Equal first and last times make it infinite or undefined, hence the test before it
  // limits the spin box.
  const double fe = (n - 1) / (t[n - 1] - t[0]);
  CalculSonagramme(n, *p->ValeurVar[indexSonagramme], fe, etatSon_);
  PasSonCalculSE->setMaximum(std::max(1, etatSon_.LignesParBlocSon));
  // The limit is half the sampling rate, 4000 for 8000, but never under the box's minimum of 110.
  // Lowering it below the current value changes that value and so runs the handler, which stores
  // the reduced frequency.
  if (std::isfinite(fe)) FreqMaxSonUD->setMaximum(std::max(110, static_cast<int>(std::lround(fe / 2))));
  MajFreqMaxSon();
  p->PeriodeFFT = t[n - 1];
  p->NbreFFT = 1024;
  MajFrequencesSon();
}

// The frequency column the map is drawn against: the bins up to the highest frequency shown, zeros after.
void TFGrapheFFT::MajFrequencesSon() {
  const double pas = etatSon_.DeltaFreqSon;  // PasFreqSon
  GrapheFrequence->FreqMaxSon = reglages().FreqMaxSonagramme;
  if (frequencesSon_.empty() || !(pas > 0)) return;
  const double n = std::nearbyint(reglages().FreqMaxSonagramme / pas);
  // With a step of 10 and a highest frequency of 1000, entries 0 to 100 hold 0 to 1000 and the
  // rest are zero. The clamp comes before the conversion to an unsigned size, which a negative
  // number would turn into a huge one, and the column's length limits the count again.
  const size_t fin = std::min(frequencesSon_.size(), static_cast<size_t>(std::clamp(n, 0.0, 1024.0)) + 1);
  for (size_t j = 0; j < frequencesSon_.size(); ++j) frequencesSon_[j] = j < fin ? static_cast<double>(j) * pas : 0.0;
}

// Stretches the frequency axis while the mouse drags it from y0 to y, the bottom staying fixed.
// The factor applies to the current scale, so y0 must be the position that this scale corresponds
// to, not the start of a drag already applied.
void TFGrapheFFT::ChangeFreqMaxSon(int y, int y0) {
  TgrapheVex& F = *GrapheFrequence;
  Tmonde& Y = F.monde[1];
  const int bas = F.LimiteCourbe.Bottom, haut = F.LimiteCourbe.Top;
  // Near the bottom the scale would shrink towards zero and the frequency grow without bound; y0
  // on the bottom itself would divide by zero.
  if (bas - y <= 15 || bas == y0) return;
  // With the bottom at 400, moving from 200 to 100 multiplies the scale by 300 / 200 = 1.5, so a
  // visible range of 1000 shrinks to about 667.
  Y.a = Y.a * (bas - y) / (bas - y0);
  Y.maxi = (haut - bas) / Y.a + Y.mini;
  // The setting cannot pass the 1024 steps that MajFrequencesSon can list: 5120 for a step of 5.
  // It is stored before the two calls below, which both read it.
  reglages().FreqMaxSonagramme = std::min(Y.maxi, 1024 * etatSon_.DeltaFreqSon);
  MajFreqMaxSon();
  MajFrequencesSon();
  PaintBoxFrequence->Invalide();
}
