/*
 * Stateless helpers that build the board window's widgets, open its port and move channel names,
 * units and limits between the grid, the settings and the graph. The widgets belong to their Qt
 * parent, and the arrays and references filled here only point to them. The grid functions take
 * the row of the names as a parameter, so they work with or without a title row, and channel v is
 * in column v + 1.
 */
#include "ui/PiecesArduino.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QStringList>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>

#include "base/Services.h"
#include "platform/PortsSerie.h"
#include "platform/TexteQt.h"
#include "ui/MessagesArduino.h"
#include "serie/MondeArduino.h"

namespace {
// Indexed by channel, with 0 for the abscissa. Entries 1 to 6 repeat the curve colours of
// CouleurVoieArduino and must change with them.
const QColor couleursLabels[7] = {Qt::black, Qt::blue, Qt::red, Qt::black, Qt::green, QColor(128, 0, 128), Qt::yellow};
}

QWidget* PanneauLabelsArduino(QWidget* parent, std::array<QLabel*, 7>& labels) {
  auto* panneau = new QWidget(parent);
  auto* hl = new QHBoxLayout(panneau);
  hl->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 7; ++i) {
    auto* l = new QLabel(panneau);
    l->setObjectName(QString("labelVoie%1").arg(i));
    // Without this the label would not paint the Window colour set below.
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, couleursLabels[i]);
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    l->setMinimumWidth(90);
    l->setMargin(3);
    hl->addWidget(l);
    labels[static_cast<size_t>(i)] = l;
  }
  return panneau;
}

QTableWidget* GrilleArduino(QWidget* parent, const std::vector<const char*>& titres, bool ligneTitre) {
  const int lignes = static_cast<int>(titres.size());
  auto* grid = new QTableWidget(lignes, 8, parent);
  grid->setObjectName("grid");
  grid->horizontalHeader()->setVisible(false);
  grid->verticalHeader()->setVisible(false);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int r = 0; r < lignes; ++r) grid->setRowHeight(r, 22);
  for (int c = 0; c < 8; ++c) grid->setColumnWidth(c, c == 0 ? 60 : 86);
  // the rows whole, and the scroll bar of a narrow window
  grid->setFixedHeight(lignes * 22 + 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // Each cell gets its item here because the functions below use item() without testing for null.
  for (int r = 0; r < lignes; ++r)
    for (int c = 0; c < 8; ++c) {
      auto* it = new QTableWidgetItem(c == 0 ? QString::fromUtf8(titres[static_cast<size_t>(r)]) : QString());
      // Enabled alone makes titles and row headings readable but neither editable nor selectable.
      if ((ligneTitre && r == 0) || c == 0) it->setFlags(Qt::ItemIsEnabled);
      grid->setItem(r, c, it);
    }
  return grid;
}

QGroupBox* CommandesArduino(QWidget* parent, QLineEdit*& edit, std::array<QPushButton*, 4>& boutons,
                            const std::function<void()>& envoi, const std::function<void(int)>& commande) {
  auto* groupe = new QGroupBox(parent);
  auto* gl = new QHBoxLayout(groupe);
  edit = new QLineEdit(groupe);
  edit->setObjectName("CommandeEdit");
  gl->addWidget(edit);
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(i == 0 ? QString("Envoyer") : QString(), groupe);
    b->setObjectName(QString("SendBtn%1").arg(i));
    gl->addWidget(b);
    boutons[static_cast<size_t>(i)] = b;
    // The callbacks are captured by copy, since the references end with this call. Button 0 sends
    // the typed line; the others pass their number, 1 to 3.
    if (i == 0) QObject::connect(b, &QPushButton::clicked, groupe, [envoi] { envoi(); });
    else QObject::connect(b, &QPushButton::clicked, groupe, [commande, i] { commande(i); });
  }
  return groupe;
}

// A button without a caption shows its command: an empty caption with command "R" gives "R". One
// without a command is hidden. Button 0 is set explicitly because textChanged is not emitted when
// the text stays the same.
void MontreBoutonsCommande(std::array<QPushButton*, 4>& boutons, QLineEdit& edit,
                           const std::array<std::string, 4>& commande, const std::array<std::string, 4>& caption) {
  for (size_t k = 1; k <= 3; ++k) {
    boutons[k]->setText(qs(caption[k].empty() ? commande[k] : caption[k]));
    boutons[k]->setVisible(!commande[k].empty());
  }
  edit.setText(qs(commande[0]));
  boutons[0]->setVisible(!commande[0].empty());
}

// Gives the settings and the graph the same text, cell by cell. The limits are copied as typed,
// with no conversion or check here.
void GrilleVersVoiesArduino(const QTableWidget& grille, int premiere, TgrilleArduino& g, TgrapheArduino& graphe) {
  for (int v = 0; v < 7; ++v) {
    const auto k = static_cast<size_t>(v);
    TmondeArduino& m = *graphe.monde[k];
    g.nom[k] = m.nom = grille.item(premiere, v + 1)->text().toStdString();
    g.unite[k] = m.unite = grille.item(premiere + 1, v + 1)->text().toStdString();
    g.mini[k] = m.miniStr = grille.item(premiere + 2, v + 1)->text().toStdString();
    g.maxi[k] = m.maxiStr = grille.item(premiere + 3, v + 1)->text().toStdString();
  }
}

void VoiesVersGrilleArduino(QTableWidget& grille, int premiere, const TgrilleArduino& g) {
  // In the window, itemChanged copies the grid back to the settings, the very source read here, so
  // signals stay blocked during the loop.
  QSignalBlocker b(&grille);
  for (int v = 0; v < 7; ++v) {
    const auto k = static_cast<size_t>(v);
    grille.item(premiere, v + 1)->setText(qs(g.nom[k]));
    grille.item(premiere + 1, v + 1)->setText(qs(g.unite[k]));
    grille.item(premiere + 2, v + 1)->setText(qs(g.mini[k]));
    grille.item(premiere + 3, v + 1)->setText(qs(g.maxi[k]));
  }
}

// Replaces blank names in the grid itself, channel 2 becoming "x2". derniereVoie must not exceed
// 6, and entries after it are left untouched. Signals are blocked, so the caller has to copy the
// grid again afterwards.
void NomsTransfertArduino(QTableWidget& grille, int premiere, int derniereVoie, std::array<std::string, 7>& noms,
                          std::array<std::string, 7>& unites) {
  QSignalBlocker b(&grille);
  for (int v = 0; v <= derniereVoie; ++v) {
    const auto k = static_cast<size_t>(v);
    QTableWidgetItem* nom = grille.item(premiere, v + 1);
    if (nom->text().trimmed().isEmpty()) nom->setText(QString("x%1").arg(v));
    noms[k] = nom->text().toStdString();
    unites[k] = grille.item(premiere + 1, v + 1)->text().toStdString();
  }
}

QString ChoisitPortArduino(const std::string& port, int com, const QStringList& l) {
  if (!port.empty() && isPortCOM(qs(port))) return qs(port);
  // The number counts from 1, so 1 means l[0], and it is used only when no name is stored. A
  // stored name that is refused goes directly to the first accepted port of the list.
  if (port.empty() && com >= 1 && com <= l.size() && isPortCOM(l[com - 1])) return l[com - 1];
  for (const QString& p : l)
    if (isPortCOM(p)) return p;
  return {};
}

// Opens at 8 data bits, no parity, one stop bit and no flow control. A failure is reported here,
// so callers need only test the result.
bool OuvrePortArduino(QSerialPort& voie, const QString& port, int baud) {
  voie.setPortName(port);
  voie.setBaudRate(baud);
  voie.setDataBits(QSerialPort::Data8);
  voie.setParity(QSerialPort::NoParity);
  voie.setStopBits(QSerialPort::OneStop);
  voie.setFlowControl(QSerialPort::NoFlowControl);
  if (voie.open(QIODevice::ReadWrite)) return true;
  AfficheErreur(std::string(MsgProblemeVoieSerie));
  return false;
}

QAction* ActionArduino(QToolBar& barre, const char* texte, const char* nom) {
  QAction* a = barre.addAction(QString::fromUtf8(texte));
  a->setObjectName(nom);
  return a;
}
