/*
 * Builds a palette of buttons and lists that type text at the caret of one memo. Constant tables
 * of captions, help texts and argument counts produce the button pages, and a click goes through
 * BoutonClick to InsereMemo, which also places the caret. The quantities are listed by
 * RemplitListeGrandeur, which must be called again when they change, while the constants are read
 * each time their tab comes up. A chosen constant is not inserted here: its row goes to the
 * constanteChoisie callback, as hover texts go to statut. The buttons keep references to their
 * table entries, so the tables must have static storage.
 */
#include "app/valeurs/Palette.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "app/options/ui/ConstanteUnivDlg.h"
#include "app/valeurs/MessagesValeursDlg.h"
#include "data/TableGrandeurs.h"
#include "platform/TexteQt.h"

namespace {

// In the function tables the caption is the text inserted, the second value is the help, and the
// third is the number of arguments to leave room for: 2 gives "PENTE(,)", while 0 gives the
// caption without brackets.
constexpr TboutonPalette Statistique[] = {
    {"MIN", "min(x)=valeur minimale de x", 1},
    {"MAX", "max(x)=valeur maximale de x", 1},
    {"MEAN", "mean(x)=valeur moyenne de x", 1},
    {"STDEV", "stdev(x)=écart-type de x", 1},
    {"RMS", "rms(x)=valeur efficace de x", 0},
    {"ERF", "erf(x)=fonction d'erreur", 1},
    {"ORIGIN", "origin(y,x)=ordonnée à l'origine de la droite de régression de y en x", 2},
    {"PENTE", "pente(y,x)=pente de la droite de régression de y en x", 2},
    {"INIT", "init(x)=valeur initiale de x", 2},
    {"POISSON", "poisson(n,moyenne)=loi de Poisson", 2},
    {"SOMME", "somme(x)=somme des valeurs de x", 1},
    {"GAUSS", "gauss(x,moyenne,écart-type)=loi normale", 3},
    {"Cnp", "cnp(n,p)=nombre de combinaisons de p parmi n", 2},
    {"MoyF", "moyF(x)=moyenne de x sur le spectre", 1},
    {"SommeF", "sommeF(x)=somme de x sur le spectre", 1},
    {"SIGN", "sign(x)=signe de x : -1, 0 ou 1", 1},
    {"u", "u(x)=incertitude type sur x", 1},
};

constexpr TboutonPalette Classiques[] = {
    {"SIN", "sin(x)=sinus de x", 1},
    {"COS", "cos(x)=cosinus de x", 1},
    {"TAN", "tan(x)=tangente de x", 1},
    {"ARG", "arg(z)=argument du complexe z", 1},
    {"LOG", "log(x)=logarithme décimal de x", 1},
    {"LN", "ln(x)=logarithme népérien de x", 1},
    {"EXP", "exp(x)=exponentielle de x", 1},
    {"SQR", "sqr(x)=carré de x", 1},
    {"SQRT", "sqrt(x)=racine carrée de x", 1},
    {"INT", "int(x)=partie entière de x", 1},
    {"SINC", "sinc(x)=sin(x)/x", 1},
    {"SIGN", "sign(x)=signe de x : -1, 0 ou 1", 1},
    {"ABS", "abs(x)=valeur absolue de x", 1},
    {"GAMMA", "gamma(x)=fonction gamma d'Euler", 1},
    {"FACT", "fact(n)=factorielle de n", 1},
    {"SIGN", "sign(x)=signe de x : -1, 0 ou 1", 1, false},
};

constexpr TboutonPalette Signal[] = {
    {"RMS", "rms(x)=valeur efficace de x sur un nombre entier de périodes", 1},
    {"FREQ", "freq(x)=fréquence du signal périodique x", 1},
    {"PHASE", "phase(y,x)=déphasage de y par rapport à x", 2},
    {"FILTRE", "filtre(x,H)=x filtré par la fonction de transfert H(f)", 2},
    {"HARM", "harm(x,n,phase)=harmonique de rang n de x", 3},
    {"TRIANGLE", "triangle(t,période)=signal triangulaire", 2},
    {"CRENEAU", "creneau(t,période)=signal carré", 2},
    {"ECH", "ech(x)=échelon : 0 si x<0, 1 sinon", 1},
    {"LISSE", "lisse(x,n)=lissage glissant de x", 2},
    {"ENV ", "env(x)=enveloppe de x", 1},
    {"CORR", "corr(y,x)=intercorrélation de y et x", 2},
    {"TCORR", "tcorr(x)=retard de corrélation", 1},
    {"NOISE", "noise(a)=bruit gaussien d'écart-type a", 1},
    {"PEIGNE", "peigne(t,période)=peigne de Dirac", 2},
    {"FREQINST", "freqinst(x)=fréquence instantanée de x", 1},
    {"PHASEC", "phasec(x)=phase rendue continue", 1},
    {"SIGN", "sign(x)=signe de x : -1, 0 ou 1", 1},
    {"LISSEC", "lissec(x,n)=lissage centré de x", 2},
    {"AVG", "avg(x)=valeur moyenne de x sur un nombre entier de périodes", 1},
    {"RMSALL", "rmsall(x)=valeur efficace de x sur toute la page", 1},
};

constexpr TboutonPalette Autres[] = {
    {"FRAC", "frac(x)=partie fractionnaire de x", 1},
    {"RAND", "rand(a)=nombre au hasard entre 0 et a", 1},
    {"NOISE", "noise(a)=bruit gaussien d'écart-type a", 0},
    {"ACOS", "acos(x)=arc cosinus de x", 1},
    {"ASIN", "asin(x)=arc sinus de x", 1},
    {"ATAN", "atan(x)=arc tangente de x", 1},
    {"SH", "sh(x)=sinus hyperbolique de x", 1},
    {"CH", "ch(x)=cosinus hyperbolique de x", 1},
    {"TH", "th(x)=tangente hyperbolique de x", 1},
    {"RE", "re(z)=partie réelle du complexe z", 1},
    {"IM", "im(z)=partie imaginaire du complexe z", 1},
    {"ABS", "abs(z)=module du complexe z", 1},
    {"ARG", "arg(z)=argument du complexe z", 1},
};

// The count covers the arguments that must be given: DIFF inserts "DIFF(,)" and its optional order
// and point count are typed by hand. The index entries have 0, as they are put after a name
// already in the memo.
constexpr TboutonPalette Programme[] = {
    {"SOLVE", "solve(équation)=solution de l'équation", 1},
    {"IF", "if(test,valeur si vrai,valeur si faux)", 3},
    {"DIFF", "diff(y,x,ordre,n)=dérivée dy/dx ; ordre facultatif de lissage sur n points", 2},
    {"AIRE", "aire(y,x)=aire sous la courbe y(x)", 2},
    {"INTG", "intg(y,x)=intégrale de y dx depuis le premier point", 2},
    {"[i]", "x[i]=valeur de x au point i", 0},
    {"[i-1]", "x[i-1]=valeur de x au point précédent", 0},
    {"[i+1]", "x[i+1]=valeur de x au point suivant", 0},
    {"INTGD", "intgd(a,a0,a1,f(a))=intégrale de f(a, variable MUETTE) de a0 à a1", 4},
    {"POS", "pos(x,équation)=valeur de x où l'équation est vérifiée", 2},
    {"PieceWise", "piecewise(test1,valeur1,test2,valeur2,valeur par défaut)", 3},
    {"Diff2", "diff2(y,x)=dérivée seconde d²y/dx²", 2, false},
};

// The order is that of the tabs, which follow the constants: these five take indexes 1 to 5.
constexpr TongletPalette Onglets[] = {
    {MsgPaletteStatistique, Statistique}, {MsgPaletteClassiques, Classiques}, {MsgPaletteSignal, Signal},
    {MsgPaletteAutres, Autres},           {MsgPaletteProgramme, Programme},
};

// Here the second value is the text inserted, not a help text; BoutonClick tells the two uses
// apart by its operateur argument.
constexpr TboutonPalette Operateurs[] = {
    {"+", "+"}, {"-", "-"}, {"*", "*"}, {"/", "/"}, {"(", "("}, {")", ")"}, {"^", "^"}, {"=", "="},
};

// a letter has no help text: it inserts its caption
constexpr TboutonPalette Grec[] = {
    {"α", {}, 0}, {"β", {}, 0}, {"τ", {}, 0}, {"δ", {}, 0}, {"Ω", {}, 0}, {"ρ", {}, 0},
    {"π", {}, 0}, {"φ", {}, 0}, {"Δ", {}, 0}, {"σ", {}, 0}, {"ε", {}, 0}, {"μ", {}, 0},
    {"γ", {}, 0}, {"η", {}, 0}, {"θ", {}, 0}, {"ψ", {}, 0}};

// A page of buttons that scrolls in a short window rather than making the window taller.
QScrollArea* Defilant(QWidget* page) {
  // The scroll area takes ownership of the page, and itself has no parent until the caller adds it
  // to a tab widget or a layout.
  auto* d = new QScrollArea;
  d->setWidget(page);
  d->setWidgetResizable(true);
  d->setFrameShape(QFrame::NoFrame);
  d->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return d;
}

// The template must hold both %1 and %2: replace throws std::out_of_range when find fails. Only
// the first of each is replaced, so "%1..%2" with "i" and "N" gives "i..N".
std::string Remplace(std::string_view modele, std::string_view a, std::string_view b) {
  std::string r(modele);
  r.replace(r.find("%1"), 2, a);
  r.replace(r.find("%2"), 2, b);
  return r;
}

// The kind of a slot's quantity as a status text says it.
std::string GenreAffiche(const Tgrandeur& g) {
  // The enum values index the name tables, so their orders must agree. A value past the end of a
  // table adds no text rather than reading outside it.
  const auto kg = static_cast<size_t>(g.genreG);
  const auto kc = static_cast<size_t>(g.fonct->genreC);
  std::string r(kg < NomsGenreGrandeur.size() ? NomsGenreGrandeur[kg] : std::string_view());
  const std::string_view calcul = kc < NomsGenreCalcul.size() ? NomsGenreCalcul[kc] : std::string_view();
  // The space is added only between two names that are both present.
  if (!calcul.empty()) r += (r.empty() ? "" : " ") + std::string(calcul);
  return r;
}
}  // namespace

std::span<const TongletPalette> OngletsFonctions() { return Onglets; }
std::span<const TboutonPalette> BoutonsOperateurs() { return Operateurs; }
std::span<const TboutonPalette> LettresGrecques() { return Grec; }

// The commas and the closing bracket make exactly tag characters, so going back by tag puts the
// caret just after the opening bracket. For IF, tag 3 gives "IF(,,)", 6 characters, and the caret
// lands at 3, where the first argument is typed.
Tinsertion InsertionFonction(const TboutonPalette& b) {
  Tinsertion r{std::string(b.legende), 0};
  if (b.tag > 0) {
    r.texte += "(" + std::string(static_cast<size_t>(b.tag - 1), ',') + ")";
    r.recul = b.tag;
  }
  return r;
}

std::string StatutGrandeur(const Tgrandeur& g) {
  std::string r = g.nom;
  r += g.nomUnite().empty() ? " " : " (" + g.nomUnite() + ") ";
  r += GenreAffiche(g);
  if (!g.fonct->expression.empty()) r += " " + g.fonct->expression;
  return r;
}

// The rows keep this order in the list: the index, the point count and three index expressions,
// then the quantities. The cIndice and cNpoints slots must be filled, as they are read without a
// test.
std::vector<TelementListe> ElementsListeGrandeur() {
  auto& c = ctx();
  const std::string i = c.grandeurs[cIndice]->nom;
  const std::string n = c.grandeurs[cNpoints]->nom;
  const std::string bornes = Remplace(MsgIndiceVaDe, i, n);
  const std::string indice = "x[" + i + "]" + std::string(MsgSignifieValeur);
  std::vector<TelementListe> r = {{i, bornes}, {n, bornes}, {"[" + i + "]", indice}, {"[" + i + "+1]", indice},
                                  {"[" + i + "-1]", indice}};
  // An empty slot is skipped rather than listed.
  auto ajoute = [&](const Tgrandeur* g) {
    if (g) r.push_back({g->nom, StatutGrandeur(*g)});
  };
  // The first quantity is added apart so that cDeltaT can come right after it; the loop below
  // therefore starts at 1.
  if (c.NbGrandeurs > 0) ajoute(c.grandeurs[0]);
  if (c.genreAcquisition == 5) ajoute(c.grandeurs[cDeltaT]);
  for (int k = 1; k < c.NbGrandeurs; ++k) ajoute(c.grandeurs[k]);
  return r;
}

// Selected text is replaced by the insertion. The focus goes back to the memo, since the click had
// been made in the palette.
void InsereMemo(QTextEdit* memo, const QString& texte, int recul) {
  QTextCursor curseur = memo->textCursor();
  // the typing format, not the marks of a compilation error under the caret
  curseur.insertText(texte, QTextCharFormat());
  // The step back is counted from the end of the inserted text: with the caret at 10, "PHASE(,)"
  // ends at 18 and a step of 2 gives 16, just after the bracket.
  curseur.setPosition(std::max(0, curseur.position() - recul));
  // textCursor() returned a copy, so the caret on screen moves only with this call.
  memo->setTextCursor(curseur);
  memo->setFocus();
}

// ---------------------------------------------------------------------------------------------------------------

TPaletteGrandeurs::TPaletteGrandeurs(QTextEdit* memo, QWidget* parent) : QWidget(parent), memo_(memo) {
  setObjectName("Palette");
  // a short window scrolls the palette rather than growing for it
  auto* exterieur = new QVBoxLayout(this);
  exterieur->setContentsMargins(0, 0, 0, 0);
  auto* contenu = new QWidget;
  auto* l = new QVBoxLayout(contenu);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(1);
  GrandeursPC = new QTabWidget(contenu);
  GrandeursPC->setObjectName("GrandeursPC");
  // the tabs come in several rows above the pages, as the palette is narrow
  GrandeursPC->tabBar()->hide();

  ListConstanteUniv = new QListWidget;
  ListConstanteUniv->setObjectName("ListConstanteUniv");
  // Without mouse tracking itemEntered is sent only while a button is held down, and the status
  // texts would not follow the pointer.
  ListConstanteUniv->setMouseTracking(true);
  GrandeursPC->addTab(ListConstanteUniv, qs(MsgPaletteConstantes));
  for (const TongletPalette& o : Onglets)
    GrandeursPC->addTab(Defilant(OngletBoutons(o.boutons, 2, false)), qs(o.titre));

  auto* grandeurs = new QWidget;
  grandeurs->setObjectName("OngletGrandeurs");
  auto* lg = new QVBoxLayout(grandeurs);
  lg->setContentsMargins(1, 1, 1, 1);
  lg->setSpacing(1);
  ListeGrandeur = new QListWidget(grandeurs);
  ListeGrandeur->setObjectName("ListeGrandeur");
  ListeGrandeur->setMouseTracking(true);
  lg->addWidget(ListeGrandeur, 1);
  // The list above has the stretch, so the eight operators stay in two rows of four at the bottom.
  lg->addWidget(OngletBoutons(Operateurs, 4, true));
  GrandeursPC->addTab(grandeurs, qs(MsgPaletteGrandeurs));

  GrandeursPC->addTab(Defilant(OngletBoutons(Grec, 4, false)), qs(MsgPaletteGrec));

  auto* choix = new QGridLayout;
  choix->setSpacing(0);
  // A button group is exclusive by default, so checking one selector releases the previous one.
  auto* groupe = new QButtonGroup(this);
  // These buttons stand in for the hidden tab bar, so all the tabs must be added before this loop.
  // The eight tabs make four rows of two; tab 5 falls in row 2, column 1.
  for (int k = 0; k < GrandeursPC->count(); ++k) {
    auto* b = new QToolButton(contenu);
    b->setObjectName(QString("Onglet%1").arg(k));
    b->setText(GrandeursPC->tabText(k));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    groupe->addButton(b, k);
    choix->addWidget(b, k / 2, k % 2);
    selecteurs.push_back(b);
    connect(b, &QToolButton::clicked, this, [this, k] { GrandeursPC->setCurrentIndex(k); });
  }
  l->addLayout(choix);
  l->addWidget(GrandeursPC, 1);
  QScrollArea* defilant = Defilant(contenu);
  defilant->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  exterieur->addWidget(defilant);
  // Connected once the selectors exist, so that a tab changed by code also checks its button.
  // setChecked does not send clicked, so the two connections cannot call each other in a loop.
  connect(GrandeursPC, &QTabWidget::currentChanged, this, [this](int k) {
    if (k >= 0 && k < static_cast<int>(selecteurs.size())) selecteurs[static_cast<size_t>(k)]->setChecked(true);
    if (GrandeursPC->widget(k) == ListConstanteUniv) RemplitConstantes();
  });

  connect(ListeGrandeur, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) {
    ListeGrandeurClick(ListeGrandeur->row(i));
  });
  connect(ListeGrandeur, &QListWidget::itemEntered, this, [this](QListWidgetItem* i) {
    // The callback is set by the palette's user and may be left empty, hence the test.
    if (statut) statut(i->statusTip());
  });
  connect(ListeGrandeur, &QListWidget::viewportEntered, this, [this] {
    if (statut) statut(qs(MsgCliquerInserer));
  });
  connect(ListConstanteUniv, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) {
    // RemplitConstantes adds the rows in the order of titreConstante, so the row is also the index
    // in that vector.
    if (constanteChoisie) constanteChoisie(ListConstanteUniv->row(i));
  });
  connect(ListConstanteUniv, &QListWidget::itemEntered, this, [this](QListWidgetItem* i) {
    if (statut) statut(i->statusTip());
  });

  // "Grandeurs" first; a width of 14 times the font size, more when the captions need it
  GrandeursPC->setCurrentWidget(grandeurs);
  setMinimumWidth(14 * QFontInfo(font()).pixelSize());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QToolButton* TPaletteGrandeurs::Bouton(QWidget* parent, const TboutonPalette& b, bool operateur) {
  auto* bouton = new QToolButton(parent);
  bouton->setText(qs(b.legende));
  // The object name loses the outer spaces that a caption may have: "ENV " becomes "ENV".
  bouton->setObjectName(qs(b.legende).trimmed());
  bouton->setProperty("tag", b.tag);
  bouton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  if (!b.aide.empty()) {
    bouton->setToolTip(qs(b.aide));
    bouton->setStatusTip(qs(b.aide));
  }
  // b is captured by reference and read at each click, so it must outlive the button; a table
  // built on the stack would not do. An entry whose commande is false still shows its button and
  // help, but a click inserts nothing.
  if (b.commande) connect(bouton, &QToolButton::clicked, this, [this, &b, operateur] { BoutonClick(b, operateur); });
  return bouton;
}

QWidget* TPaletteGrandeurs::OngletBoutons(std::span<const TboutonPalette> boutons, int colonnes, bool operateurs) {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  g->setContentsMargins(1, 1, 1, 1);
  g->setSpacing(1);
  for (size_t k = 0; k < boutons.size(); ++k)
    g->addWidget(Bouton(w, boutons[k], operateurs), static_cast<int>(k) / colonnes, static_cast<int>(k) % colonnes);
  // The empty row after the last takes the spare height and keeps the buttons packed at the top.
  // With 17 buttons in 2 columns, (17 + 1) / 2 = 9, and rows 0 to 8 are used.
  if (!operateurs) g->setRowStretch(static_cast<int>((boutons.size() + colonnes - 1) / colonnes), 1);
  return w;
}

void TPaletteGrandeurs::BoutonClick(const TboutonPalette& b, bool operateur) {
  // Operators must be tested first: their second value is not empty, so they would otherwise be
  // taken for functions.
  if (operateur) {
    InsereMemo(memo_, qs(b.aide));
  } else if (b.aide.empty()) {
    InsereMemo(memo_, qs(b.legende));  // a letter
  } else {
    const Tinsertion i = InsertionFonction(b);
    InsereMemo(memo_, QString::fromStdString(i.texte), i.recul);
  }
}

void TPaletteGrandeurs::ListeGrandeurClick(int ligne) {
  QListWidgetItem* item = ListeGrandeur->item(ligne);
  // item() gives null for a row outside the list, and nothing is inserted.
  if (!item) return;
  InsereMemo(memo_, item->text());
  // before a closing bracket or an operator the caret goes past it, where the typing goes on
  QTextCursor curseur = memo_->textCursor();
  const QChar suivant = memo_->document()->characterAt(curseur.position());
  // This lets a call be filled by clicks alone: in "PHASE(,)" with the caret after the bracket,
  // choosing y gives "PHASE(y,)" with the caret past the comma, and choosing x then gives
  // "PHASE(y,x)" with the caret past the bracket.
  if (QStringLiteral(")*+,-/").contains(suivant) && !suivant.isNull()) {
    curseur.movePosition(QTextCursor::NextCharacter);
    memo_->setTextCursor(curseur);
  }
}

// The rows are a copy of the names and status texts, so a quantity added or renamed shows only
// after another call.
void TPaletteGrandeurs::RemplitListeGrandeur() {
  ListeGrandeur->clear();
  for (const TelementListe& e : ElementsListeGrandeur()) {
    auto* item = new QListWidgetItem(QString::fromStdString(e.texte), ListeGrandeur);
    item->setStatusTip(QString::fromStdString(e.statut));
  }
}

void TPaletteGrandeurs::RemplitConstantes() {
  // Cleared before the test, so the list is empty rather than out of date when there is no dialog
  // to read.
  ListConstanteUniv->clear();
  const TConstanteUnivDlg* d = ConstanteUnivDlg();
  if (!d) return;
  for (size_t k = 0; k < d->titreConstante.size(); ++k) {
    auto* item = new QListWidgetItem(QString::fromStdString(d->titreConstante[k]), ListConstanteUniv);
    // The hints may be fewer than the titles; a constant without one still gets its row, with an
    // empty hint.
    const std::string hint = k < d->hintConstante.size() ? d->hintConstante[k] : std::string();
    item->setStatusTip(qs(MsgCliquerInserer) + " ; " + QString::fromStdString(hint));
  }
}
