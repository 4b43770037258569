// The controls of the coordinates dialog, built once: the curves' tabs, axes and drawing, the graph's options, the
// detail tabs (Mécanique, Optique, Chimie, Texte, Astronomie), the pages, the layout and the handlers.
#include "graphvar/ui/dialogues/CoordonneesDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "indicateur/Indicateur.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/BoiteCouleur.h"
#include "platform/TexteQt.h"
#include "graphvar/ui/modelisation/EditeurReel.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/dialogues/MessagesDialogues.h"

namespace {

// The marker pictures of the point list, drawn as the graph draws them (in small).
QIcon ImagePoint(Tmotif m) {
  // A new pixmap holds undefined pixels, so the transparent fill must come before any drawing. The
  // 16 by 16 size fits the coordinates below, whose centre is (8, 8).
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter d(&p);
  d.setRenderHint(QPainter::Antialiasing);
  d.setPen(QPen(Qt::black, 1.2));
  // Shared box for the crosses, circles and squares: from 3 to 13 on both axes, hence centred on
  // (8, 8) like the shapes that give their own coordinates.
  const QRectF r(3, 3, 10, 10);
  switch (m) {
    case mCroix: d.drawLine(QPointF(8, 2), QPointF(8, 14)); d.drawLine(QPointF(2, 8), QPointF(14, 8)); break;
    case mCroixDiag: d.drawLine(r.topLeft(), r.bottomRight()); d.drawLine(r.topRight(), r.bottomLeft()); break;
    case mCercle: d.drawEllipse(r); break;
    case mCarre: d.drawRect(r); break;
    case mLosange: d.drawPolygon(QPolygonF({{8, 2}, {14, 8}, {8, 14}, {2, 8}})); break;
    // The painter starts without a brush, so closed shapes are outlines unless their case sets
    // one. Each call draws a single marker, so the brush set here cannot leak into another case.
    case mCerclePlein: d.setBrush(Qt::black); d.drawEllipse(r); break;
    case mCarrePlein: d.setBrush(Qt::black); d.drawRect(r); break;
    case mIncert: d.drawEllipse(QRectF(2, 5, 12, 6)); d.drawPoint(QPointF(8, 8)); break;
    case mEchantillon: d.drawLine(QPointF(8, 14), QPointF(8, 4)); d.drawEllipse(QRectF(6, 2, 4, 4)); break;
    case mHisto: d.setBrush(Qt::black); d.drawRect(QRectF(6, 4, 4, 10)); break;
    case mSpectre: d.drawLine(QPointF(8, 14), QPointF(8, 2)); break;
    case mPixel: d.drawPoint(QPointF(8, 8)); break;
    case mReticule: d.drawLine(QPointF(8, 0), QPointF(8, 16)); d.drawLine(QPointF(0, 8), QPointF(16, 8)); break;
    // A marker without a drawing of its own gets an empty icon. Its list entry must still exist,
    // because the entry's position is the marker's value.
    default: break;
  }
  return QIcon(p);
}

// The pen style pictures of the style list.
QIcon ImageLigne(TstylePen s) {
  QPixmap p(40, 12);
  p.fill(Qt::transparent);
  QPainter d(&p);
  // Indexed by the numeric value of TstylePen, so the order here has to follow that enumeration.
  static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                        Qt::DashDotDotLine};
  // The clamp keeps the index inside the five styles: a value of 7 would give entry 4, the
  // dash-dot-dot line, instead of reading past the table.
  d.setPen(QPen(Qt::black, 1, styles[std::clamp(static_cast<int>(s), 0, 4)]));
  d.drawLine(0, 6, 40, 6);
  return QIcon(p);
}

// The curves' tabs as the dialog draws them: the current one in the button face colour with its text 6 pixels
// in, the others in the shadow colour with their text 2 pixels in.
class TongletsCourbes : public QTabBar {
public:
  using QTabBar::QTabBar;

protected:
  // Replaces the base painting entirely, so anything QTabBar would normally draw, such as icons or
  // a focus mark, does not appear unless it is added here.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    for (int i = 0; i < count(); ++i) {
      const QRect r = tabRect(i);
      const bool courant = i == currentIndex();
      // A tab that is not current starts 2 pixels lower, which makes the current one stand out
      // above its neighbours. The frame below uses the same offset and must change with it.
      p.fillRect(r.adjusted(0, courant ? 0 : 2, 0, 0), palette().color(courant ? QPalette::Button : QPalette::Mid));
      p.setPen(palette().color(QPalette::Dark));
      p.drawRect(r.adjusted(0, courant ? 0 : 2, -1, -1));
      p.setPen(palette().color(QPalette::ButtonText));
      p.drawText(r.adjusted(courant ? 6 : 2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, tabText(i));
    }
  }
  // The width comes from the text alone and the height from the base class. A text 50 pixels wide
  // gives a tab of 64: for the current tab that is 6 pixels before the text and 8 after it.
  QSize tabSizeHint(int i) const override {
    const QSize s = QTabBar::tabSizeHint(i);
    return {fontMetrics().horizontalAdvance(tabText(i)) + 14, s.height()};
  }
};

// The parent owns the box and deletes it. The three helpers here also set the object name, by
// which Qt can find a child widget.
QComboBox* Combo(QWidget* parent, const char* nom) {
  auto* c = new QComboBox(parent);
  c->setObjectName(nom);
  return c;
}

QCheckBox* Case(QWidget* parent, const char* texte, const char* nom) {
  auto* c = new QCheckBox(qs(texte), parent);
  c->setObjectName(nom);
  return c;
}

// A new spin box holds 0, and setRange moves that into the range: limits 3 and 7 leave it at 3.
// Later calls to setValue are clipped to the same limits.
QSpinBox* Spin(QWidget* parent, const char* nom, int mini, int maxi) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(nom);
  s->setRange(mini, maxi);
  return s;
}
}  // namespace

// Has to run before any other method touches a control, which is why the constructor calls it.
// Widgets belong to their Qt parents, so nothing is deleted by hand. The handlers are connected
// last, so filling lists and setting ranges on the way down does not trigger them.
void TFcoordonneesPhys::Construit() {
  TabCourbes = new TongletsCourbes(this);
  TabCourbes->setObjectName("TabCourbes");
  // Without this the bar would stretch the tabs over its whole width and the widths computed by
  // tabSizeHint would not hold.
  TabCourbes->setExpanding(false);
  TabCourbes->setDrawBase(true);

  // axes
  AbscisseGB = new QGroupBox(qs(TxtAbscisse), this);
  AbscisseGB->setObjectName("AbscisseGB");
  ListeX = Combo(AbscisseGB, "ListeX");
  GraduationX = Combo(AbscisseGB, "GraduationX");
  // The position of an entry is its Tgraduation value: ChoixGraduation casts the index directly
  // and MajCourbe selects entries 0 to 2 from the stored value. Reordering the texts would change
  // their meaning.
  for (const char* t : TxtGraduationsX) GraduationX->addItem(qs(t));
  GraduationXLabel = new QLabel(qs(TxtGraduation), AbscisseGB);
  ZeroXCB = Case(AbscisseGB, TxtZeroInclus, "ZeroXCB");
  auto* fx = new QGridLayout(AbscisseGB);
  fx->addWidget(ListeX, 0, 0, 1, 2);
  fx->addWidget(GraduationXLabel, 1, 0);
  fx->addWidget(GraduationX, 1, 1);
  fx->addWidget(ZeroXCB, 2, 0, 1, 2);
  // The empty row 4 takes the spare height, which keeps the controls at the top when the
  // neighbouring group is taller.
  fx->setRowStretch(4, 1);

  OrdonneeGB = new QGroupBox(qs(TxtOrdonnee), this);
  OrdonneeGB->setObjectName("OrdonneeGB");
  ListeY = Combo(OrdonneeGB, "ListeY");
  MondeCB = Combo(OrdonneeGB, "MondeCB");
  // Entry 0 stands for world 1, because index 0 of the per-axis arrays belongs to the abscissa.
  // ChoixMonde adds 1 to the entry and MajCourbe subtracts it again.
  for (const char* t : TxtMondes) MondeCB->addItem(qs(t));
  GraduationY = Combo(OrdonneeGB, "GraduationY");
  for (const char* t : TxtGraduationsY) GraduationY->addItem(qs(t));
  GraduationYLabel = new QLabel(qs(TxtGraduation), OrdonneeGB);
  ZeroYCB = Case(OrdonneeGB, TxtZeroInclus, "ZeroYCB");
  MinidBLabel = new QLabel(qs(TxtMinidB), OrdonneeGB);
  // These limits are for the decibel floor. The same box edits the polar zero radius, for which
  // MajCourbe switches to a much wider range and back.
  MinidBEdit = Spin(OrdonneeGB, "MinidBEdit", -200, 0);
  MinidBEdit->setSingleStep(10);
  auto* fy = new QGridLayout(OrdonneeGB);
  fy->addWidget(ListeY, 0, 0);
  fy->addWidget(MondeCB, 0, 1);
  fy->addWidget(GraduationYLabel, 1, 0);
  fy->addWidget(GraduationY, 1, 1);
  fy->addWidget(ZeroYCB, 2, 0);
  fy->addWidget(MinidBLabel, 3, 0);
  fy->addWidget(MinidBEdit, 3, 1);
  fy->setRowStretch(4, 1);

  // drawing of the curve
  RepresentationGB = new QGroupBox(this);
  RepresentationGB->setObjectName("RepresentationGB");
  LigneCB = Case(RepresentationGB, TxtLigne, "LigneCB");
  LigneRG = Combo(RepresentationGB, "LigneRG");
  // Entries follow the Tligne values: ChoixLigne casts the index, and MajCourbe looks up the
  // LiModele and LiSpline entries by position to grey them.
  for (const char* t : TxtLignes) LigneRG->addItem(qs(t));
  OrdreLabel = new QLabel(qs(TxtDegrePolynome), RepresentationGB);
  OrdreLissageSE = Spin(RepresentationGB, "OrdreLissageSE", 3, 7);
  PointCB = Case(RepresentationGB, TxtPoint, "PointCB");
  PointCombo = Combo(RepresentationGB, "PointCombo");
  // The loop index serves as marker value, icon and text position at once, so TxtMotifs has to
  // keep the order of Tmotif. ChoixMotif casts the chosen index back.
  for (int m = 0; m < static_cast<int>(std::size(TxtMotifs)); ++m)
    PointCombo->addItem(ImagePoint(static_cast<Tmotif>(m)), qs(TxtMotifs[m]));
  TailleLabel = new QLabel(qs(TxtTaille), RepresentationGB);
  DimPointSE = Spin(RepresentationGB, "DimPointSE", 1, 9);
  CouleurCombo = new TBoiteCouleur(RepresentationGB);
  CouleurCombo->setObjectName("CouleurCombo");
  StyleLabel = new QLabel(qs(TxtStyle), RepresentationGB);
  LigneCombo = Combo(RepresentationGB, "LigneCombo");
  // Same rule as for the markers: the entry's position is the TstylePen value stored by
  // ChoixStyle.
  for (int s = 0; s < static_cast<int>(std::size(TxtStyles)); ++s)
    LigneCombo->addItem(ImageLigne(static_cast<TstylePen>(s)), qs(TxtStyles[s]));
  SansModeleBtn = new QPushButton(qs(TxtSansModelisation), RepresentationGB);
  SansModeleBtn->setObjectName("SansModeleBtn");
  auto* fr = new QGridLayout(RepresentationGB);
  fr->addWidget(LigneCB, 0, 0);
  fr->addWidget(LigneRG, 0, 1);
  fr->addWidget(OrdreLabel, 0, 2);
  fr->addWidget(OrdreLissageSE, 0, 3);
  fr->addWidget(PointCB, 1, 0);
  fr->addWidget(PointCombo, 1, 1);
  fr->addWidget(TailleLabel, 1, 2);
  fr->addWidget(DimPointSE, 1, 3);
  fr->addWidget(new QLabel(qs(TxtCouleur), RepresentationGB), 2, 0);
  fr->addWidget(CouleurCombo, 2, 1);
  fr->addWidget(StyleLabel, 2, 2);
  fr->addWidget(LigneCombo, 2, 3);
  fr->addWidget(SansModeleBtn, 3, 0, 1, 2);

  // the graph's options
  OptionsGB = new QGroupBox(this);
  OptionsGB->setObjectName("OptionsGB");
  QuadrillageCB = Case(OptionsGB, TxtQuadrillage, "QuadrillageCB");
  PolaireCB = Case(OptionsGB, TxtPolaire, "PolaireCB");
  OrthonormeCB = Case(OptionsGB, TxtOrthonorme, "OrthonormeCB");
  MemeZeroCB = Case(OptionsGB, TxtMemeZero, "MemeZeroCB");
  AnalyseurCB = Case(OptionsGB, TxtAnalyseur, "AnalyseurCB");
  MemeEchelleCB = Case(OptionsGB, TxtMemeEchelle, "MemeEchelleCB");
  ZeroGradueCB = Case(OptionsGB, TxtZeroGradue, "ZeroGradueCB");
  AbscisseUniqueCB = Case(OptionsGB, TxtAbscisseUnique, "AbscisseUniqueCB");
  SuperPagesCB = Case(OptionsGB, TxtSuperPages, "SuperPagesCB");
  ConfigPageCB = Case(OptionsGB, TxtConfigPage, "ConfigPageCB");
  FilDeFerCB = Case(OptionsGB, TxtFilDeFer, "FilDeFerCB");
  auto* fo = new QGridLayout(OptionsGB);
  QCheckBox* cases[] = {QuadrillageCB, PolaireCB,    OrthonormeCB,     MemeZeroCB,   AnalyseurCB, MemeEchelleCB,
                        ZeroGradueCB,  AbscisseUniqueCB, SuperPagesCB, ConfigPageCB, FilDeFerCB};
  // Fills columns of six from top to bottom. Box 7, AbscisseUniqueCB, lands in row 7 % 6 = 1 and
  // column 7 / 6 = 1, so inserting a box in the array shifts those after it.
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) fo->addWidget(cases[i], i % 6, i / 6);

  // This label and the button below appear only while Transfert.UseDefault is set. FormActivate
  // decides that at opening, and a click on the button hides both.
  EchelleBloqueeLabel = new QLabel(qs(TxtEchelleBloquee), this);
  EchelleBloqueeLabel->setObjectName("EchelleBloqueeLabel");
  ZoomAutoBtn = new QPushButton(qs(TxtEchelleAutomatique), this);
  ZoomAutoBtn->setObjectName("ZoomAutoBtn");
  AjouteBtn = new QPushButton(qs(TxtAjouterCourbe), this);
  AjouteBtn->setObjectName("AjouteBtn");
  SupprimeBtn = new QPushButton(qs(TxtSupprimer), this);
  SupprimeBtn->setObjectName("SupprimeBtn");
  DetailBtn = new QPushButton(qs(TxtPlusOptions), this);
  DetailBtn->setObjectName("DetailBtn");
  // The checked state is the record of whether the details are open: MajDetail reads it, and
  // OKBtnClick saves it for the next opening.
  DetailBtn->setCheckable(true);
  OptionsBtn = new QPushButton(qs(TxtCouleursTailles), this);
  OptionsBtn->setObjectName("OptionsBtn");
  Hint(OptionsBtn, HintCouleursTailles);
  WidthEcranSE = Spin(this, "WidthEcranSE", 1, 5);
  PasLabel = new QLabel(qs(TxtPas), this);
  PasPointSE = Spin(this, "PasPointSE", 1, 32);

  // detail tabs
  DetailPC = new QTabWidget(this);
  DetailPC->setObjectName("DetailPC");
  auto* meca = new QWidget(DetailPC);
  VitesseCB = Case(meca, TxtVitesse, "VitesseCB");
  AccelerationCB = Case(meca, TxtAcceleration, "AccelerationCB");
  CoordIncorrectLabel = new QLabel(qs(TxtCoordonneesIncorrectes), meca);
  CoordIncorrectLabel->setObjectName("CoordIncorrectLabel");
  OptionsVecteursBtn = new QPushButton(qs(TxtOptions), meca);
  OptionsVecteursBtn->setObjectName("OptionsVecteursBtn");
  auto* lm = new QGridLayout(meca);
  lm->addWidget(VitesseCB, 0, 0);
  lm->addWidget(AccelerationCB, 1, 0);
  lm->addWidget(OptionsVecteursBtn, 0, 1);
  lm->addWidget(CoordIncorrectLabel, 2, 0, 1, 2);
  lm->setRowStretch(3, 1);
  DetailPC->addTab(meca, qs(TxtMecanique));

  auto* optique = new QWidget(DetailPC);
  IntensiteCB = Case(optique, TxtNiveauGris, "IntensiteCB");
  // A panel around the slider and its two captions, so that a single setVisible call shows or
  // hides the three together.
  ContrastePanel = new QWidget(optique);
  NiveauGrisTB = new QSlider(Qt::Horizontal, ContrastePanel);
  NiveauGrisTB->setObjectName("NiveauGrisTB");
  // Eight steps either side of neutral. OKBtnClick stores exp(value / 8), so 0 gives 1, 8 gives
  // about 2.72 and -8 about 0.37; FormActivate applies the inverse.
  NiveauGrisTB->setRange(-8, 8);
  auto* lc = new QHBoxLayout(ContrastePanel);
  lc->setContentsMargins(0, 0, 0, 0);
  lc->addWidget(new QLabel(qs(TxtContrasteFaible), ContrastePanel));
  lc->addWidget(NiveauGrisTB, 1);
  lc->addWidget(new QLabel(qs(TxtContrasteEleve), ContrastePanel));
  auto* lo = new QVBoxLayout(optique);
  lo->addWidget(IntensiteCB);
  lo->addWidget(ContrastePanel);
  lo->addStretch(1);
  DetailPC->addTab(optique, qs(TxtOptique));

  auto* chimie = new QWidget(DetailPC);
  IndicateurCB = Case(chimie, TxtIndicateur, "IndicateurCB");
  SpectreCB = Case(chimie, TxtSpectre, "SpectreCB");
  // Left empty here, since FormActivate fills it with the indicators available each time the
  // dialog is shown.
  IndicateurCombo = Combo(chimie, "IndicateurCombo");
  OptionsIndicateurLB = new QListWidget(chimie);
  OptionsIndicateurLB->setObjectName("OptionsIndicateurLB");
  for (const char* t : TxtOptionsIndicateur) {
    // Giving the list as parent already inserts the item, so no addItem call is needed. Row i
    // corresponds to bit i of optionsIndicateur.
    auto* item = new QListWidgetItem(qs(t), OptionsIndicateurLB);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // The state must be set explicitly: a checkable item shows no box as long as it has no check
    // state.
    item->setCheckState(Qt::Unchecked);
  }
  // Limits the list to three rows plus a small margin. The row height is measured from row 0, so
  // this must come after the items are added.
  OptionsIndicateurLB->setMaximumHeight(OptionsIndicateurLB->sizeHintForRow(0) * 3 + 6);
  ConfigIndicateurBtn = new QPushButton(qs(TxtConfigIndicateur), chimie);
  ConfigIndicateurBtn->setObjectName("ConfigIndicateurBtn");
  auto* lch = new QGridLayout(chimie);
  lch->addWidget(IndicateurCB, 0, 0);
  lch->addWidget(IndicateurCombo, 0, 1);
  lch->addWidget(SpectreCB, 1, 0);
  lch->addWidget(OptionsIndicateurLB, 1, 1, 2, 1);
  lch->addWidget(ConfigIndicateurBtn, 2, 0);
  DetailPC->addTab(chimie, qs(TxtChimie));

  auto* texte = new QWidget(DetailPC);
  SpinEditHauteur = Spin(texte, "SpinEditHauteur", 1, 9);
  NbreSE = Spin(texte, "NbreSE", 8, 99);
  auto* lt = new QFormLayout(texte);
  lt->addRow(qs(TxtTailleTexteGraphe), SpinEditHauteur);
  lt->addRow(qs(TxtNbreMaxiAffiche), NbreSE);
  DetailPC->addTab(texte, qs(TxtTexte));

  auto* astro = new QWidget(DetailPC);
  axeXinverseCB = Case(astro, TxtAxeXInverse, "axeXinverseCB");
  axeYinverseCB = Case(astro, TxtAxeYInverse, "axeYinverseCB");
  auto* la = new QVBoxLayout(astro);
  la->addWidget(axeXinverseCB);
  la->addWidget(axeYinverseCB);
  la->addStretch(1);
  DetailPC->addTab(astro, qs(TxtAstronomie));

  // pages
  PagesGB = new QGroupBox(qs(TxtGestionPages), this);
  PagesGB->setObjectName("PagesGB");
  ReperePageRG = new QButtonGroup(this);
  auto* lp = new QGridLayout(PagesGB);
  lp->addWidget(new QLabel(qs(TxtReperePage), PagesGB), 0, 0, 1, 3);
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(qs(TxtReperages[i]), PagesGB);
    r->setObjectName(QString("ReperePage%1").arg(i));
    // The identifiers 0, 1 and 2 mean that pages are told apart by line style, by marker and by
    // colour. MajPage and the ChoixStyle, ChoixMotif and ChoixCouleur methods test these numbers.
    ReperePageRG->addButton(r, i);
    lp->addWidget(r, 1 + i, 0, 1, 3);
  }
  PagePrecBtn = new QToolButton(PagesGB);
  PagePrecBtn->setObjectName("PagePrecBtn");
  PagePrecBtn->setArrowType(Qt::LeftArrow);
  CommentaireEdit = new QLineEdit(PagesGB);
  CommentaireEdit->setObjectName("CommentaireEdit");
  CommentaireEdit->setReadOnly(true);
  PageSuivBtn = new QToolButton(PagesGB);
  PageSuivBtn->setObjectName("PageSuivBtn");
  PageSuivBtn->setArrowType(Qt::RightArrow);
  SelectionBtn = new QPushButton(qs(TxtSelection), PagesGB);
  SelectionBtn->setObjectName("SelectionBtn");
  lp->addWidget(PagePrecBtn, 4, 0);
  lp->addWidget(CommentaireEdit, 4, 1);
  lp->addWidget(PageSuivBtn, 4, 2);
  lp->addWidget(SelectionBtn, 5, 0, 1, 3);

  // Must precede the layout part, which places the three buttons it is given.
  BoutonsDialogue(this, OKBtn, CancelBtn, &HelpBtn);

  // layout
  auto* axes = new QHBoxLayout;
  axes->addWidget(AbscisseGB);
  axes->addWidget(OrdonneeGB);
  auto* gauche = new QVBoxLayout;
  gauche->addWidget(TabCourbes);
  gauche->addLayout(axes);
  gauche->addWidget(RepresentationGB);
  auto* courbes = new QHBoxLayout;
  courbes->addWidget(AjouteBtn);
  courbes->addWidget(SupprimeBtn);
  courbes->addStretch(1);
  courbes->addWidget(EchelleBloqueeLabel);
  courbes->addWidget(ZoomAutoBtn);
  gauche->addLayout(courbes);
  auto* detail = new QHBoxLayout;
  detail->addWidget(DetailPC, 1);
  auto* reglagesDetail = new QFormLayout;
  reglagesDetail->addRow(PasLabel, PasPointSE);
  reglagesDetail->addRow(qs(TxtEpaisseurTraits), WidthEcranSE);
  detail->addLayout(reglagesDetail);
  auto* droite = new QVBoxLayout;
  droite->addWidget(OptionsGB);
  droite->addWidget(PagesGB);
  droite->addStretch(1);
  auto* haut = new QHBoxLayout;
  haut->addLayout(gauche, 1);
  haut->addLayout(droite);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(DetailBtn);
  boutons->addWidget(OptionsBtn);
  boutons->addStretch(1);
  boutons->addWidget(OKBtn);
  boutons->addWidget(CancelBtn);
  boutons->addWidget(HelpBtn);
  // Installs the main layout on the dialog. The nested layouts above were made without a parent
  // and get their owner when they are added to this one.
  auto* l = new QVBoxLayout(this);
  l->addLayout(haut);
  l->addLayout(detail);
  l->addLayout(boutons);
  // The dialog follows its size hint, so it grows and shrinks by itself as MajCourbe and MajDetail
  // show and hide controls, and the user cannot resize it.
  l->setSizeConstraint(QLayout::SetFixedSize);

  // handlers
  connect(TabCourbes, &QTabBar::currentChanged, this, [this](int i) {
    // Qt also sends this signal when code adds, removes or selects tabs, and with -1 once the bar
    // is empty. The guard keeps such changes from moving CourbeCourante while the tabs are being
    // rebuilt.
    if (remplit_ || i < 0) return;
    CourbeCourante = i + 1;
    MajCourbe();
  });
  // The activated signal comes only from a choice by the user, so setCurrentIndex calls made
  // during a refresh do not come back through these five handlers.
  connect(ListeX, &QComboBox::activated, this, [this](int i) { ChoixX(i); });
  connect(ListeY, &QComboBox::activated, this, [this](int i) { ChoixY(i); });
  connect(GraduationX, &QComboBox::activated, this, [this](int i) { ChoixGraduation(true, i); });
  connect(GraduationY, &QComboBox::activated, this, [this](int i) { ChoixGraduation(false, i); });
  connect(MondeCB, &QComboBox::activated, this, [this](int i) { ChoixMonde(i); });
  // Likewise clicked, unlike toggled, is not sent by setChecked, so MajCourbe can set the boxes
  // freely. Index 0 is the abscissa; ordinates use the world of the current curve.
  connect(ZeroXCB, &QCheckBox::clicked, this, [this](bool b) { Transfert.Zero[0] = b; });
  connect(ZeroYCB, &QCheckBox::clicked, this, [this](bool b) { Transfert.Zero[MondeCourant()] = b; });
  connect(axeXinverseCB, &QCheckBox::clicked, this, [this](bool b) { Transfert.AxeInverse[0] = b; });
  connect(axeYinverseCB, &QCheckBox::clicked, this, [this](bool b) { Transfert.AxeInverse[MondeCourant()] = b; });
  connect(MinidBEdit, &QSpinBox::valueChanged, this, [this](int v) {
    // valueChanged is also sent by setValue and setRange. Without this test, changing the range
    // between decibel and polar use would store a clipped value in one of the two fields.
    if (remplit_) return;
    if (PolaireCB->isChecked()) Transfert.ZeroPolaire = v;
    else Transfert.MinidB[MondeCourant()] = v;
  });
  connect(LigneCB, &QCheckBox::clicked, this, [this](bool b) {
    TsetTrace& t = Transfert.Trace[CourbeCourante];
    if (b) t.ajoute(trLigne);
    else t.retire(trLigne);
    // A line other than the straight segments does not stand for the measurements by itself, so
    // the points are switched on with it. The user can still remove them afterwards.
    if (b && Transfert.Ligne[CourbeCourante] != LiDroite) t.ajoute(trPoint);
    MajCourbe();
  });
  connect(PointCB, &QCheckBox::clicked, this, [this](bool b) {
    TsetTrace& t = Transfert.Trace[CourbeCourante];
    if (b) t.ajoute(trPoint);
    else t.retire(trPoint);
    MajCourbe();
  });
  connect(LigneRG, &QComboBox::activated, this, [this](int i) { ChoixLigne(i); });
  connect(PointCombo, &QComboBox::activated, this, [this](int i) { ChoixMotif(i); });
  connect(LigneCombo, &QComboBox::activated, this, [this](int i) { ChoixStyle(i); });
  // The colour box reports through a callback instead of a signal. The colour it passes is ignored
  // because ChoixCouleur reads the box itself.
  CouleurCombo->changement = [this](TColor) { ChoixCouleur(); };
  connect(SansModeleBtn, &QPushButton::clicked, this, [this] {
    // Both flags have to fall: with modelePermis still true, MajCourbe would keep LiModele as the
    // line kind, whereas now it returns the curve to LiDroite.
    modeleEnCours = false;
    modelePermis = false;
    MajCourbe();
  });
  connect(PolaireCB, &QCheckBox::clicked, this, [this](bool b) {
    if (b) Transfert.optionGr.ajoute(OgPolaire);
    else Transfert.optionGr.retire(OgPolaire);
    MajCourbe();
  });
  // Only the box changes here. MajCourbe works from its state, and the option itself reaches
  // optionGr when the dialog is accepted.
  connect(AnalyseurCB, &QCheckBox::clicked, this, [this] { MajCourbe(); });
  connect(AbscisseUniqueCB, &QCheckBox::clicked, this, [this] {
    AppliqueAbscisseUnique();
    MajCourbe();
  });
  connect(SuperPagesCB, &QCheckBox::clicked, this, [this](bool b) {
    Transfert.SuperposePage = b;
    MajCourbe();
  });
  connect(ZoomAutoBtn, &QPushButton::clicked, this, [this] {
    // Gives up the stored scale so that the graph computes its own, then removes the controls that
    // no longer apply.
    Transfert.UseDefault = false;
    Transfert.AutoTick = true;
    EchelleBloqueeLabel->hide();
    ZoomAutoBtn->hide();
  });
  connect(AjouteBtn, &QPushButton::clicked, this, [this] { AjouteCourbe(); });
  connect(SupprimeBtn, &QPushButton::clicked, this, [this] { SupprimeCourbe(); });
  connect(DetailBtn, &QPushButton::toggled, this, [this](bool) { MajDetail(); });
  connect(DetailPC, &QTabWidget::currentChanged, this, [this](int i) { ChoixDetail(i); });
  connect(VitesseCB, &QCheckBox::clicked, this, [this] { VecteurClick(false); });
  connect(AccelerationCB, &QCheckBox::clicked, this, [this] { VecteurClick(true); });
  connect(OptionsVecteursBtn, &QPushButton::clicked, this, [this] {
    // The callback may be unset, so it is tested before the call. The display is refreshed only
    // when it returns true.
    if (optionsVecteurs && optionsVecteurs(GrandeurX(), GrandeurY())) MajCourbe();
  });
  connect(IntensiteCB, &QCheckBox::clicked, this, [this](bool b) {
    if (b) Transfert.Trace[CourbeCourante].ajoute(trIntensite);
    else Transfert.Trace[CourbeCourante].retire(trIntensite);
    ContrastePanel->setVisible(b);
  });
  connect(SpectreCB, &QCheckBox::clicked, this, [this](bool b) {
    if (b) Transfert.Trace[CourbeCourante].ajoute(trCouleursSpectre);
    else Transfert.Trace[CourbeCourante].retire(trCouleursSpectre);
  });
  connect(IndicateurCB, &QCheckBox::clicked, this, [this](bool b) {
    // The trace bit is changed first, because MajCourbe sets the box again from that bit.
    // ChoixIndicateur in between passes the new state on to the graph.
    if (b) Transfert.Trace[CourbeCourante].ajoute(trIndicateur);
    else Transfert.Trace[CourbeCourante].retire(trIndicateur);
    ChoixIndicateur();
    MajCourbe();
  });
  connect(IndicateurCombo, &QComboBox::activated, this, [this] { ChoixIndicateur(); });
  connect(OptionsIndicateurLB, &QListWidget::itemChanged, this, [this] {
    // FormActivate ticks the items by code, which sends the same signal; the guard prevents a
    // half-filled list from being saved.
    if (remplit_) return;
    int bits = 0;
    // Row i gives bit i: rows 0 and 2 ticked make 1 + 4 = 5.
    for (int i = 0; i < 3; ++i)
      if (OptionsIndicateurLB->item(i)->checkState() == Qt::Checked) bits |= 1 << i;
    reglagesGraphe().optionsIndicateur = bits;
    if (repeint) repeint();
  });
  connect(ConfigIndicateurBtn, &QPushButton::clicked, this, [this] {
    if (configIndicateur) configIndicateur();
  });
  connect(OptionsBtn, &QPushButton::clicked, this, [this] {
    if (couleursOptions) couleursOptions();
  });
  connect(SelectionBtn, &QPushButton::clicked, this, [this] {
    if (selectionPages) selectionPages();
  });
  auto pageVoisine = [this](int d) {
    // At least 1, so that the modulo below never divides by zero when there is no page.
    const int n = std::max(ctx().NbrePages, 1);
    // Steps through pages 1 to n in a ring. With n = 3, going back from page 1 gives (0 - 1 + 3) %
    // 3 + 1 = 3, and going on from page 3 gives 6 % 3 + 1 = 1. Adding n keeps the left side from
    // being negative.
    pageActive = (pageActive - 1 + d + n) % n + 1;
    MajPage();
  };
  // The lambda is copied into both handlers, because the local variable is gone once this method
  // returns.
  connect(PagePrecBtn, &QToolButton::clicked, this, [pageVoisine] { pageVoisine(-1); });
  connect(PageSuivBtn, &QToolButton::clicked, this, [pageVoisine] { pageVoisine(1); });
  connect(ReperePageRG, &QButtonGroup::idClicked, this, [this] { MajPage(); });
}
