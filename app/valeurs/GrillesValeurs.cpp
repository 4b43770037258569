/*
 * Supplies the quantity tables with their cell texts and headings, and filters what is typed into
 * them. Reconstruit takes the columns and row counts from the document reached through ctx(),
 * while TexteCellule reads the values there at each request; a change of columns, pages or points
 * therefore needs a new Reconstruit, or PointAjoute for a single point. An edit passes from the
 * delegate's key filter to setData, which submits the text to the valide callback. The outcome,
 * kept in dernierRefus, tells the delegate whether the editor must stay open with the refused
 * text.
 */
#include "app/valeurs/GrillesValeurs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>

#include "app/MessagesApp.h"
#include "base/Reglages.h"
#include "data/TableGrandeurs.h"
#include "formula/AnalyseExpression.h"
#include "text/FormatNombre.h"
#include "text/Utilitaires.h"
#include "platform/TexteQt.h"

namespace {

// A unit that cannot be formed gives an empty text, so the exception does not escape into Qt,
// which calls the headings while painting.
QString Unite(Tgrandeur& g) {
  try {
    return qs(g.NomAff(g.PuissAff));
  } catch (const EUniteError&) {
    return {};
  }
}

// A missing vector or a row beyond its end gives NaN, which TexteNombre shows as an empty cell.
double Valeur(const TVecteur* v, int ligne) {
  return v && ligne >= 0 && static_cast<size_t>(ligne) < v->size() ? (*v)[ligne] : NaN;
}

// The general form drops the zeros that end a number below 1 (0,0293 beside 0,02931; 0,0050 beside 0,00373): they
// are put back, so that every cell of a column shows its n significant digits.
std::string ChiffresComplets(std::string t, int n) {
  // Without a decimal separator an added zero would change the value (120 would become 1200), and
  // with a power of ten it would land in the exponent.
  if (t.find(reglages().SeparateurDecimal) == std::string::npos || t.find("\u00B710") != std::string::npos) return t;
  // Leading zeros are not significant, so counting starts at the first other digit; a text made
  // only of zeros is left as it is.
  const size_t premier = t.find_first_of("123456789");
  if (premier == std::string::npos) return t;
  int chiffres = 0;
  for (size_t i = premier; i < t.size(); ++i) chiffres += t[i] >= '0' && t[i] <= '9';
  // With n = 4, "0,0293" has three significant digits, 2, 9 and 3, and becomes "0,02930"; "12,5"
  // becomes "12,50".
  if (chiffres < n) t.append(static_cast<size_t>(n - chiffres), '0');
  return t;
}

std::string TexteNombre(const Tgrandeur& g, double v, bool incertitude) {
  if (std::isnan(v)) return {};
  if (incertitude) return formatIncertitude(v * g.CoeffAff);
  const std::string t = g.formatNombre(v * g.CoeffAff);
  // Only the default format is completed; a format chosen for the quantity is kept as formatNombre
  // wrote it.
  return g.FormatU == fDefaut ? ChiffresComplets(t, reglages().ChiffresSignif) : t;
}
}  // namespace

// --- common part ---

QVariant TmodeleGrille::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
    // Display and edit share one text, which lets setData recognise a cell left unchanged.
    case Qt::EditRole: return qs(TexteCellule(index.row(), index.column()));
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default: return {};
  }
}

int TmodeleGrille::columnCount(const QModelIndex& parent) const {
  // In a Qt table model a cell has no children, hence 0 for a valid parent.
  return parent.isValid() ? 0 : static_cast<int>(colonnes_.size());
}

const TcolonneGrille* TmodeleGrille::Colonne(int c) const {
  // The pointer aims into colonnes_ and is good only until the next Reconstruit; callers must
  // expect null for a column out of range.
  return c >= 0 && c < static_cast<int>(colonnes_.size()) ? &colonnes_[c] : nullptr;
}

bool TmodeleGrille::Editable(int ligne, int colonne) const {
  const TcolonneGrille* c = Colonne(colonne);
  return editionPermise_ && c && c->editable && ligne >= 0 && ligne < rowCount();
}

Qt::ItemFlags TmodeleGrille::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.isValid() && Editable(index.row(), index.column())) f |= Qt::ItemIsEditable;
  return f;
}

QVariant TmodeleGrille::Entete(const Tgrandeur& g, bool incertitude) const {
  // The const is lifted because Unite needs a modifiable quantity to ask for its unit's name.
  Tgrandeur& q = const_cast<Tgrandeur&>(g);
  const QString titre = incertitude ? qs(g.nomIncertitude()) : qs(TitreAff(g));
  // The line break is there even when the unit is empty: TFValeurs::GrilleTexte splits the heading
  // on it.
  return titre + "\n" + Unite(q);
}

QVariant TmodeleGrille::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
  if (role == Qt::ToolTipRole && orientation == Qt::Horizontal) {
    const TcolonneGrille* c = Colonne(section);
    // The columns date from the last Reconstruit, so a quantity may have gone since; its heading
    // is then empty.
    if (!c || !ctx().grandeurs[c->code]) return {};
    // a computed quantity shows its formula
    const Tgrandeur& g = *ctx().grandeurs[c->code];
    QString hint = qs(std::string(MsgHintEntete.substr(1)));
    if (g.fonct->genreC != g_experimentale && g.fonct->genreC != g_texte && !g.fonct->expression.empty())
      hint += " ; " + qs(g.fonct->expression);
    return hint;
  }
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    const TcolonneGrille* c = Colonne(section);
    if (!c || !ctx().grandeurs[c->code]) return {};
    return Entete(*ctx().grandeurs[c->code], c->incertitude);
  }
  return section + 1;
}

bool TmodeleGrille::setData(const QModelIndex& index, const QVariant& valeur, int role) {
  // Without a valide callback nothing can be written, and dernierRefus keeps its value.
  if (role != Qt::EditRole || !index.isValid() || !valide) return false;
  const QString texte = valeur.toString();
  // An unchanged text counts as accepted without reaching valide. Otherwise, opening and leaving a
  // cell that shows 0,02930 for 0.0293012 would replace the stored value by the rounded one.
  if (texte.toStdString() == TexteCellule(index.row(), index.column())) return true;
  const bool ok = valide(index.row(), index.column(), texte);
  // Set before dataChanged is emitted: that signal makes the view call setEditorData, which reads
  // this flag to decide whether to keep the typed text.
  dernierRefus = !ok;
  // accepted or not, the cell shows what is stored
  if (index.row() < rowCount()) emit dataChanged(index, index);
  return ok;
}

void TmodeleGrille::LigneChangee(int ligne, int depuisColonne) {
  // Rows that no longer exist and tables without columns are ignored, so no invalid index is sent
  // to the view.
  if (ligne < 0 || ligne >= rowCount() || columnCount() == 0) return;
  emit dataChanged(index(ligne, std::max(0, depuisColonne)), index(ligne, columnCount() - 1));
}

// --- variables ---

void TmodeleVariab::Reconstruit(bool incertitudes) {
  // Everything that changes the columns or the row count stays between beginResetModel and
  // endResetModel, so the view drops its old indexes.
  beginResetModel();
  auto& c = ctx();
  // Cleared first: without a page or without variables the table stays empty, since rowCount gives
  // 0 when there are no columns.
  colonnes_.clear();
  nmes_ = 0;
  ligneNouvelle_ = false;
  Tpage* page = c.pageCouranteP();
  if (page && c.Variab.Nbre > 0) {
    colonnes_ = ColonnesVariab(incertitudes);
    nmes_ = page->nmes();
    // at 1,048,576 points the empty row stays: typing there says that no point can be added
    ligneNouvelle_ = DonneesModifiables() && page->Experimentale;
    editionPermise_ = page->Experimentale;
    // An uncertainty column has the same code as its quantity, so skipping it avoids choosing the
    // prefix twice.
    for (const TcolonneGrille& col : colonnes_)
      if (!col.incertitude) PrefixeVariab(*c.grandeurs[col.code], *page, col.editable);
  }
  endResetModel();
}

int TmodeleVariab::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || colonnes_.empty() ? 0 : nmes_ + (ligneNouvelle_ ? 1 : 0);
}

void TmodeleVariab::PointAjoute() {
  // With 10 points, rows 0 to 9 hold data and row 10 is the empty one. Row 10 becomes the new
  // point and row 11 is the one inserted. This needs the empty row to be present, and nmes_ may
  // grow only after beginInsertRows.
  beginInsertRows({}, nmes_ + 1, nmes_ + 1);
  ++nmes_;
  endInsertRows();
}

bool TmodeleVariab::Editable(int ligne, int colonne) const {
  // Row nmes_ is the empty entry row, hence <= and not <.
  return TmodeleGrille::Editable(ligne, colonne) && ligne <= nmes_;
}

std::string TmodeleVariab::TexteCellule(int ligne, int colonne) const {
  const TcolonneGrille* col = Colonne(colonne);
  Tpage* page = ctx().pageCouranteP();
  if (!col || !page || ligne < 0) return {};
  const Tgrandeur& g = *ctx().grandeurs[col->code];
  // Text quantities have no numbers to format, and their uncertainty column stays blank.
  if (g.fonct->genreC == g_texte) return col->incertitude ? std::string() : page->getTexteVar(col->code, ligne);
  const auto& source = col->incertitude ? page->IncertVar[col->code] : page->ValeurVar[col->code];
  return TexteNombre(g, Valeur(source.get(), ligne), col->incertitude);
}

QVariant TmodeleVariab::data(const QModelIndex& index, int role) const {
  if (index.isValid() && role == Qt::ToolTipRole)
    return Editable(index.row(), index.column()) ? qs(std::string(MsgHintCellule.substr(1))) : QVariant();
  return TmodeleGrille::data(index, role);
}

QVariant TmodeleVariab::headerData(int section, Qt::Orientation orientation, int role) const {
  // the rows are numbered from 0, as the row index i counts them
  if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section;
  if (orientation == Qt::Horizontal && role == Qt::DecorationRole) {
    // the sort variable's value columns, unless the data are marked as sorted already
    const TcolonneGrille* c = Colonne(section);
    if (c && !c->incertitude && c->code == ctx().indexTri && !ctx().DonneesDejaTriees) return marqueTri;
    return {};
  }
  return TmodeleGrille::headerData(section, orientation, role);
}

// --- per-page constants and model parameters ---

void TmodeleParam::Reconstruit(bool incertitudes) {
  // The same reset bracket as for the variables: the columns and the page count must change
  // together for the view.
  beginResetModel();
  auto& c = ctx();
  colonnes_ = ColonnesParam(incertitudes);
  pages_ = c.NbrePages;
  // with 32 pages the empty row stays: typing there says that no page can be added
  pageNouvelle_ = c.genreAcquisition == 5 && !colonnes_.empty();
  // Codes above BaseParam(ParamNormal) are model parameters, the others per-page constants;
  // PrefixeConst is told which.
  for (const TcolonneGrille& col : colonnes_)
    if (!col.incertitude) PrefixeConst(*c.grandeurs[col.code], col.code > BaseParam(ParamNormal));
  endResetModel();
}

int TmodeleParam::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || colonnes_.empty() ? 0 : pages_ + (pageNouvelle_ ? 1 : 0);
}

std::string TmodeleParam::TexteCellule(int ligne, int colonne) const {
  auto& c = ctx();
  const TcolonneGrille* col = Colonne(colonne);
  // The empty row for a new page has no page behind it and must stop here, before pages is read.
  if (!col || ligne < 0 || ligne >= c.NbrePages) return {};
  // Pages are numbered from 1 in the document: row 0 shows pages[1].
  const Tpage& page = *c.pages[ligne + 1];
  const Tgrandeur& g = *c.grandeurs[col->code];
  if (col->code > BaseParam(ParamNormal)) {
    // Parameters count from 1 after the base, so code BaseParam(ParamNormal) + 1 reads index 1.
    const int k = col->code - BaseParam(ParamNormal);
    return TexteNombre(g, col->incertitude ? page.incertParam[k] : page.ValeurParam[0][k], col->incertitude);
  }
  if (g.fonct->genreC == g_texte) return col->incertitude ? std::string() : page.TexteConst[col->code];
  return TexteNombre(g, col->incertitude ? page.IncertConst[col->code] : page.ValeurConst[col->code],
                     col->incertitude);
}


QVariant TmodeleParam::headerData(int section, Qt::Orientation orientation, int role) const {
  // Replaces the plain row number of the base class: row 0 is headed "n°1".
  if (orientation == Qt::Vertical && role == Qt::DisplayRole) return QString("n°%1").arg(section + 1);
  return TmodeleGrille::headerData(section, orientation, role);
}

// --- global constants and parameters ---

void TmodeleParamGlb::Reconstruit(bool incertitudes) {
  beginResetModel();
  auto& c = ctx();
  colonnes_ = ColonnesParamGlb(incertitudes);
  for (const TcolonneGrille& col : colonnes_)
    if (!col.incertitude)
      PrefixeGlobal(*c.grandeurs[col.code], c.grandeurs[col.code]->valeurCourante, col.code > BaseParam(ParamGlb));
  endResetModel();
}

int TmodeleParamGlb::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || colonnes_.empty() ? 0 : 1;
}

std::string TmodeleParamGlb::TexteCellule(int ligne, int colonne) const {
  const TcolonneGrille* col = Colonne(colonne);
  if (!col || ligne != 0) return {};
  const Tgrandeur& g = *ctx().grandeurs[col->code];
  // Global values belong to the quantity itself, not to a page, which is why one row is enough.
  return TexteNombre(g, col->incertitude ? g.IncertCourante : g.valeurCourante, col->incertitude);
}


// --- cell editor ---

bool ToucheCellulePermise(const Tgrandeur& g, char32_t t) {
  // Text cells take any character; the formats below then each have a closed set of keys.
  if (g.fonct->genreC == g_texte) return true;
  auto dans = [t](std::u32string_view ensemble) { return ensemble.find(t) != std::u32string_view::npos; };
  switch (g.FormatU) {
    // Backspace, tab and return are in each set because they are characters too and would
    // otherwise be refused.
    case fDateTime: return dans(U"\b\t\r /0123456789:");
    case fDate: return dans(U"\b\t\r/0123456789");
    case fLongueDuree:
    case fTime: return dans(U"\b\t\r0123456789:");
    default: break;
  }
  // Angles in degrees may be typed with minutes and seconds, so the quote marks are let through,
  // but no decimal separator.
  if (g.nomUnite() == "\u00B0") return dans(U"\b\t\r\"'+-0123456789:\u00B0");
  char32_t filtre = t;
  // FiltreToucheReel changes its argument: 0 means that the key is refused, another character that
  // it replaces the one typed.
  FiltreToucheReel(filtre);
  return filtre != 0;
}

QWidget* TdelegueCellule::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
  auto* e = new QLineEdit(parent);
  e->setFrame(false);
  // eventFilter receives only the editor, so the cell and its model travel with it as properties.
  e->setProperty("colonne", index.column());
  e->setProperty("ligne", index.row());
  e->setProperty("modele", QVariant::fromValue(static_cast<QObject*>(const_cast<QAbstractItemModel*>(index.model()))));
  e->installEventFilter(const_cast<TdelegueCellule*>(this));
  // a new edit starts from the stored value
  if (auto* modele = dynamic_cast<TmodeleGrille*>(const_cast<QAbstractItemModel*>(index.model())))
    modele->dernierRefus = false;
  return e;
}

void TdelegueCellule::setEditorData(QWidget* editeur, const QModelIndex& index) const {
  auto* modele = dynamic_cast<const TmodeleGrille*>(index.model());
  // After a refusal the view asks for the stored value again; returning here leaves the user's
  // text in place.
  if (modele && modele->dernierRefus) return;
  QStyledItemDelegate::setEditorData(editeur, index);
}

bool TdelegueCellule::eventFilter(QObject* objet, QEvent* evenement) {
  auto* e = qobject_cast<QLineEdit*>(objet);
  if (e && evenement->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(evenement);
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && apresRetour) {
      // Read before the editor is closed, because apresRetour needs the position afterwards.
      const int ligne = e->property("ligne").toInt(), colonne = e->property("colonne").toInt();
      auto* modele = dynamic_cast<TmodeleGrille*>(e->property("modele").value<QObject*>());
      // setData does not touch the flag when the text is unchanged, so an old refusal would be
      // taken for a new one.
      if (modele) modele->dernierRefus = false;
      // The view handles this signal at once and calls setData, so dernierRefus holds the answer
      // on the next line.
      emit commitData(e);
      if (modele && modele->dernierRefus) {
        // refused, the message in the status bar: the text stays to be corrected
        e->selectAll();
        e->setFocus();
        return true;
      }
      // NoHint keeps the view from choosing the next cell itself; apresRetour does that.
      emit closeEditor(e, QAbstractItemDelegate::NoHint);
      apresRetour(ligne, colonne);
      return true;
    }
    const QString texte = k->text();
    auto* modele = dynamic_cast<TmodeleGrille*>(e->property("modele").value<QObject*>());
    const TcolonneGrille* col = modele ? modele->Colonne(e->property("colonne").toInt()) : nullptr;
    // Only single printable characters are checked; arrows, deletion and shortcuts go on to the
    // standard delegate.
    if (col && texte.size() == 1 && texte[0].isPrint()) {
      const Tgrandeur& g = *ctx().grandeurs[col->code];
      const char32_t t = texte[0].unicode();
      // True swallows the key, so a refused character never appears in the editor.
      if (!ToucheCellulePermise(g, t)) return true;
      char32_t filtre = t;
      FiltreToucheReel(filtre);
      // The replacement is for ordinary numbers only: dates, durations, angles and texts keep the
      // character as typed.
      if (g.fonct->genreC != g_texte && g.FormatU < fLongueDuree && g.nomUnite() != "\u00B0" && filtre != t) {
        // the decimal key types the user's separator
        e->insert(QString(QChar(static_cast<char16_t>(filtre))));
        return true;
      }
      // A digit typed in the variables table marks the page for sorting at once, before the text
      // is validated.
      if (t >= U'0' && t <= U'9' && dynamic_cast<TmodeleVariab*>(modele))
        if (Tpage* p = ctx().pageCouranteP()) p->TriAfaire = true;
    }
  }
  return QStyledItemDelegate::eventFilter(objet, evenement);
}
