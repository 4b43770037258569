// The "Python" and "MathPlayer" tabs of the quantities window: the script over the pages through the embedded
// interpreter, and the definitions typeset by the MathML page.
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>

#include "MathmlPresentation.h"
#include "MathmlVue.h"
#include "MessagesPython.h"
#include "MoteurPython.h"
#include "app/principal/AboutDlg.h"
#include "app/principal/MessagesCommandes.h"
#include "app/valeurs/Valeurs.h"
#include "app/options/OptionsProgramme.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "text/Dossiers.h"
#include "platform/TexteQt.h"

namespace {

// The events of the window while a script runs: user input is held back, Escape asks the script to stop.
class TpompePython : public QObject, public IProgression {
public:
  // The filter sits on the whole application, so it sees the events of all its windows for as long
  // as the object lives. The object must therefore last exactly as long as one run.
  explicit TpompePython(std::function<void()> avant) : avant_(std::move(avant)) { qApp->installEventFilter(this); }
  ~TpompePython() override { qApp->removeEventFilter(this); }
  // What the script has printed is shown first, then waiting events are handled for at most 20 ms.
  // True asks for the stop; arret_ is never cleared, so each run needs its own pump.
  bool Pompe() override {
    avant_();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return arret_;
  }

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
        // Escape only raises the flag; the running script learns of it when Pompe returns. The key
        // itself goes no further, like the other keys.
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) arret_ = true;
        return true;
      // Shortcuts have event types of their own: holding back the key presses alone would still
      // let one start a command in the middle of the run.
      case QEvent::KeyRelease: case QEvent::ShortcutOverride: case QEvent::Shortcut: case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick: case QEvent::Wheel: case QEvent::Close:
      case QEvent::Drop:
        return true;
      // Paint and timer events pass, so the output appears while the script runs. This is also why
      // CalcPythonBtnClick has to stop MajTimer itself.
      default: return false;
    }
  }

private:
  std::function<void()> avant_;
  bool arret_ = false;
};

// Blank lines inside the text are kept, so that line numbers still match the editor; those at the
// end are dropped. "a\n\nb\n\n" gives "a", "", "b", and an empty text gives no line at all.
std::vector<std::string> Lignes(const QString& texte) {
  std::vector<std::string> r;
  for (const QString& l : texte.split(QLatin1Char('\n'))) r.push_back(l.toStdString());
  while (!r.empty() && r.back().empty()) r.pop_back();
  return r;
}
}  // namespace

// Only widgets are made here. The interpreter is not touched until EntreePython, so the window
// opens without it.
QWidget* TFValeurs::ConstruitPython() {
  auto* w = new QWidget(this);
  w->setObjectName("PythonSheet");
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(2, 2, 2, 2);
  auto* haut = new QHBoxLayout;
  ListeGrandeurPython = new QListWidget(w);
  ListeGrandeurPython->setObjectName("ListeGrandeurPython");
  ListeGrandeurPython->setMaximumWidth(150);
  connect(ListeGrandeurPython, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* i) { ListeGrandeurPythonClick(i->text()); });
  auto* partage = new QSplitter(Qt::Vertical, w);
  partage->setObjectName("SplitterPython");
  MemoSource = new QPlainTextEdit(partage);
  MemoSource->setObjectName("MemoSource");
  QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixe.setFamily("DejaVu Sans Mono");
  MemoSource->setFont(fixe);
  MemoSource->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The Tab key must type a tab, as indentation is part of Python's syntax, rather than leave the
  // editor.
  MemoSource->setTabChangesFocus(false);
  MemoSource->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // nine tab stops, every 16 dialog units (four average characters)
  MemoSource->setTabStopDistance(4 * QFontMetricsF(fixe).averageCharWidth());
  QStringList exemple;
  for (const char* ligne : ScriptExemplePython) exemple << qs(ligne);
  MemoSource->setPlainText(exemple.join('\n'));
  MemoResultat = new QPlainTextEdit(partage);
  MemoResultat->setObjectName("MemoResultat");
  MemoResultat->setReadOnly(true);
  MemoResultat->setFont(fixe);
  MemoResultat->setMinimumHeight(100);
  partage->setChildrenCollapsible(false);
  partage->setStretchFactor(0, 3);
  partage->setStretchFactor(1, 1);
  haut->addWidget(ListeGrandeurPython);
  haut->addWidget(partage, 1);
  l->addLayout(haut, 1);
  auto* bas = new QHBoxLayout;
  PythonVersionLabel = new QLabel(qs(MsgVersionPython), w);
  PythonVersionLabel->setObjectName("PythonVersionLabel");
  cbPyVersions = new QComboBox(w);
  cbPyVersions->setObjectName("cbPyVersions");
  // It stays empty and disabled until EntreePython fills it; the empty list is also how that
  // method knows its first successful entry.
  cbPyVersions->setEnabled(false);
  CalcPythonBtn = new QPushButton(qs(MsgCalculerPython), w);
  CalcPythonBtn->setObjectName("CalcPythonBtn");
  AidePythonBtn = new QPushButton(qs(MsgAidePython), w);
  AidePythonBtn->setObjectName("AidePythonBtn");
  PythonDllBtn = new QPushButton(qs(MsgCheminsPython), w);
  PythonDllBtn->setObjectName("PythonDllBtn");
  for (QWidget* c : {static_cast<QWidget*>(PythonVersionLabel), static_cast<QWidget*>(cbPyVersions)}) bas->addWidget(c);
  bas->addStretch(1);
  for (QPushButton* b : {CalcPythonBtn, AidePythonBtn, PythonDllBtn}) bas->addWidget(b);
  l->addLayout(bas);
  connect(CalcPythonBtn, &QPushButton::clicked, this, [this] { CalcPythonBtnClick(); });
  connect(AidePythonBtn, &QPushButton::clicked, this, [this] { AidePythonBtnClick(); });
  connect(PythonDllBtn, &QPushButton::clicked, this, [this] { PythonDllBtnClick(); });
  return w;
}

QWidget* TFValeurs::ConstruitMathPlayer() {
  auto* w = new QWidget(this);
  w->setObjectName("MathSheet");
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  DefilementMathML = new QScrollArea(w);
  DefilementMathML->setObjectName("WebBrowser1");
  VueMathML = new TvueMathML(DefilementMathML);
  DefilementMathML->setWidget(VueMathML);
  // The view keeps its own size inside the scroll area, so AfficheMathML has to resize it after
  // each change of page.
  DefilementMathML->setWidgetResizable(false);
  DefilementMathML->setBackgroundRole(QPalette::Base);
  l->addWidget(DefilementMathML, 1);
  auto* bas = new QHBoxLayout;
  bas->setContentsMargins(2, 2, 2, 2);
  BitBtn1 = new QPushButton(qs(MsgTelechargerMathPlayer), w);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->hide();  // no plug-in to download: the page is drawn by the window itself
  Button1 = new QPushButton(qs(MsgDesactiverMathPlayer), w);
  Button1->setObjectName("Button1");
  bas->addWidget(BitBtn1);
  bas->addStretch(1);
  bas->addWidget(Button1);
  l->addLayout(bas);
  connect(Button1, &QPushButton::clicked, this, [this] { DesactiveMathPlayer(); });
  return w;
}

std::vector<std::string> TFValeurs::MemoPython() const { return Lignes(MemoSource->toPlainText()); }

// Replaces the whole script, the example included. A text ending in blank lines comes back shorter
// from MemoPython.
void TFValeurs::SetMemoPython(std::vector<std::string> lignes) {
  QStringList t;
  for (const std::string& l : lignes) t << qs(l);
  MemoSource->setPlainText(t.join('\n'));
}

// Makes the tab ready, or goes back to ExpSheet and returns false when there is no interpreter.
// The output callback and the execution object are set up once; the paths and the list of names
// are renewed at each entry.
bool TFValeurs::EntreePython() {
  TmoteurPython* moteur = TmoteurPython::Instance();
  if (!moteur) {
    AfficheErreur(MsgPythonNonTrouve);
    Feuillets->setCurrentWidget(ExpSheet);
    return false;
  }
  if (cbPyVersions->count() == 0) {
    // the one embedded runtime: nothing to choose
    cbPyVersions->addItem(qs("Python " + moteur->Version()));
    cbPyVersions->setCurrentIndex(0);
    cbPyVersions->setEnabled(cbPyVersions->count() > 1);
    PythonVersionLabel->setText(qs(cbPyVersions->isEnabled() ? MsgChoixVersionPython : MsgVersionPython));
    // what a script prints is gathered and shown at each pump and at the end of the run: a print per row
    // stays fast
    moteur->SetSortie([this](std::string_view t) {
      sortiePython_ += qs(t);
      // Above 65536 characters the text is shown without waiting for a pump, which bounds the
      // memory a script printing in a tight loop can take.
      if (sortiePython_.size() > 1 << 16) VideSortiePython();
    });
    // Until this point ExecutionPython is null, and CalcPythonBtnClick does nothing.
    ExecutionPython = std::make_unique<TexecutionPython>(*moteur);
  }
  moteur->AjouteChemin(dossiers().RepertoirePython);
  // Read after the folder has been added; PythonDllBtnClick prints this copy.
  pathPython = moteur->Chemins();
  RemplitListePython();
  return true;
}

// The first quantity is listed whatever its kind, the others only when experimental, except in a
// simulation, where all of them are. Each entry carries the prefix, so a click inserts a name the
// script can use directly.
void TFValeurs::RemplitListePython() {
  if (!ListeGrandeurPython) return;
  ListeGrandeurPython->clear();
  auto& c = ctx();
  const bool simulation = c.genreAcquisition == 5;
  if (ExecutionPython) prefixeVexmetraPython = ExecutionPython->prefixe;
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    const Tgrandeur& g = *c.grandeurs[k];
    if (k == 0 || simulation || g.fonct->genreC == g_experimentale)
      ListeGrandeurPython->addItem(qs(prefixeVexmetraPython + g.nom));
  }
}

void TFValeurs::CalcPythonBtnClick() {
  if (CommandeRefuseePendantCalcul() || !ExecutionPython) return;
  pythonEdite_ = true;  // the script is saved with the document from now on
  // The pump lets timers fire, and an update must not run on tables the script is changing. The
  // timer is started again afterwards only if it was pending, with its full delay.
  const bool majEnAttente = MajTimer->isActive();
  MajTimer->stop();
  CalcPythonBtn->setEnabled(false);
  {
    // The inner block ends the event filter as soon as the run is over, before the button and the
    // focus are given back.
    TpompePython pompe([this] { VideSortiePython(); });
    ExecutionPython->Calcule(MemoPython(), *this, &pompe);
  }
  // What was printed after the last pump is still waiting in sortiePython_.
  VideSortiePython();
  prefixeVexmetraPython = ExecutionPython->prefixe;
  CalcPythonBtn->setEnabled(true);
  if (majEnAttente) MajTimer->start();
  MemoSource->setFocus();
}

void TFValeurs::VideSortiePython() {
  if (sortiePython_.isEmpty()) return;
  // The insertion is made at the caret, which a click in the output may have moved. Unlike
  // appendPlainText, insertPlainText starts no new line, so a line cut between two flushes joins
  // up: "ab" then "c\n" gives "abc".
  MemoResultat->moveCursor(QTextCursor::End);
  MemoResultat->insertPlainText(sortiePython_);
  sortiePython_.clear();
  MemoResultat->verticalScrollBar()->setValue(MemoResultat->verticalScrollBar()->maximum());
}

void TFValeurs::RafraichitTables() {
  MajGridVariab = true;
  TraceGridVariab();
  TraceGridParam();
}

// Selected text in the script is replaced by the name, and the focus returns to the editor so that
// typing goes on after it.
void TFValeurs::ListeGrandeurPythonClick(const QString& texte) {
  // at the caret, the clipboard left alone
  MemoSource->textCursor().insertText(texte);
  MemoSource->setFocus();
}

void TFValeurs::PythonDllBtnClick() {
  TmoteurPython* moteur = TmoteurPython::Instance();
  if (!moteur) return;
  // as lines of the output, which the script's output then follows
  moteur->Ecrit(MsgPythonDll + moteur->Bibliotheque() + "\n");
  moteur->Ecrit(MsgPythonChemins + pathPython + "\n");
  // Without this flush the lines would wait in sortiePython_ until the next run.
  VideSortiePython();
}

void TFValeurs::AidePythonBtnClick() {
  const std::string& nom = dossiers().NomAidePdf;
  std::error_code ec;
  // With ec, a missing or unreachable file gives false instead of an exception. A viewer that
  // fails to open gives the same message as an absent file.
  if (!std::filesystem::is_regular_file(nom, ec) || !OuvreUrl(QUrl::fromLocalFile(qs(nom))))
    AfficheErreur(std::string(MsgInstallationPourAcceder) + nom);
}

void TFValeurs::AfficheMathML() {
  const std::vector<std::string> page = PageMathML();
  FichierMathML = FichierPageMathML();
  std::string erreur;
  // A failed write is reported but does not stop the display: the view is given the page from
  // memory, not from the file.
  if (FichierMathML.empty()) AfficheErreur(std::string(MsgEcriturePageMathML));
  else if (!EcritPageMathML(page, FichierMathML, erreur)) AfficheErreur(erreur);
  VueMathML->SetPage(page);
  VueMathML->resize(VueMathML->sizeHint());
}

// The current tab is changed before MathSheet is hidden, so that Qt does not choose the next one
// itself. The UseMathPlayer option is left as it is, so AfficheOngletMathPlayer can show the tab
// again.
void TFValeurs::DesactiveMathPlayer() {
  Feuillets->setCurrentWidget(ExpSheet);
  Feuillets->setTabVisible(Feuillets->indexOf(MathSheet), false);
}

void TFValeurs::AfficheOngletMathPlayer() {
  const bool visible = optionsProgramme().UseMathPlayer;
  if (!visible && Feuillets->currentWidget() == MathSheet) Feuillets->setCurrentWidget(ExpSheet);
  Feuillets->setTabVisible(Feuillets->indexOf(MathSheet), visible);
}
