/*
 * Links the program with others through the clipboard and through local sockets. Clipboard text
 * goes to the table parser in echange, and rich-text copies go out in several formats at once. As
 * a server, it accepts sockets in NouvelleConnexion, cuts their bytes into lines in Lit, and
 * queues these in attente_, from which Traite runs one macro at a time and writes back the answer.
 * As a client, FocusAcquisition finds or starts the external program and leaves a timer to send it
 * the focus request. All of this relies on the Qt event loop, and macros may re-enter it.
 */
#include "documents/ui/FormDDE.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <unistd.h>

#include "base/Services.h"
#include "data/Contexte.h"
#include "documents/MessagesDocuments.h"
#include "platform/CanalUtilisateur.h"
#include "platform/TexteQt.h"

namespace {
TFormDDE* gForme = nullptr;
}  // namespace

TFormDDE* FormDDE() { return gForme; }
void SetFormDDE(TFormDDE* forme) { gForme = forme; }

// The QPointer turns null when Qt destroys the socket, so a queued line can outlast its client
// without leaving a dangling pointer.
struct TFormDDE::Tattente {
  QPointer<QLocalSocket> socket;
  std::string ligne;
};

TFormDDE::TFormDDE(QObject* parent)
    : QObject(parent), uidAttendu(geteuid()), TimerOpenDDE(new QTimer(this)), attente_(new std::vector<Tattente>) {
  setObjectName("FormDDE");
  TimerOpenDDE->setSingleShot(true);
  TimerOpenDDE->setInterval(delaiDemarrage);
  connect(TimerOpenDDE, &QTimer::timeout, this, [this] { TimerOpenDDETimer(); });
  macros.TextePressePapier = [] { return TextePressePapier(); };
  macros.CopieRTF = [](const TcopieRTF& r) { CopieRTF(r); };
}

TFormDDE::~TFormDDE() {
  // Cleared only if this object is the registered one, so destroying another instance does not
  // unregister it.
  if (gForme == this) gForme = nullptr;
  delete canal_;
  delete attente_;
}

// ---------------------------------------------------------------- clipboard

std::string TFormDDE::TextePressePapier() {
  const QClipboard* p = QGuiApplication::clipboard();
  return p ? p->text().toStdString() : std::string();
}

bool TFormDDE::ImportePressePapier() { return ImportePressePapier(TextePressePapier()); }
bool TFormDDE::ImportePressePapier(const std::string& texte) { return echange.ImporteTexte(texte); }
int TFormDDE::AjoutePressePapier() { return AjoutePressePapier(TextePressePapier()); }
int TFormDDE::AjoutePressePapier(const std::string& texte) { return echange.AjouteTexte(texte); }
bool TFormDDE::AjouteLignes() { return echange.AjouteLignesTexte(TextePressePapier()); }
bool TFormDDE::AjouteColonnes() { return echange.AjouteColonnesTexte(TextePressePapier()); }

void TFormDDE::EnvoieRTF() { CopieRTF(Editor); }

void TFormDDE::CopieRTF(const TcopieRTF& copie) {
  auto* m = new QMimeData;
  const QByteArray rtf = QByteArray::fromStdString(copie.Rtf());
  // The same bytes go under both MIME names, since receiving programs may ask for either one.
  m->setData("text/rtf", rtf);
  m->setData("application/rtf", rtf);
  m->setHtml(qs(copie.Html()));
  m->setText(qs(copie.Texte()));
  // setMimeData takes ownership of m; without a clipboard nobody does, hence the delete.
  if (QClipboard* p = QGuiApplication::clipboard()) p->setMimeData(m);
  else delete m;
}

// ---------------------------------------------------------------- macro server

QString TFormDDE::NomProgramme() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

QString TFormDDE::Repertoire() const { return repertoireCanaux.isEmpty() ? RepertoireCanaux() : repertoireCanaux; }

QString TFormDDE::CheminServeur() const { return canal_ ? canal_->CheminSocket() : QString(); }

// Calling it again while listening does nothing and returns true. After a failure serveur_ is
// still null, so a later call drops the old channel and tries afresh. A folder given here is
// remembered, and FocusAcquisition then looks for the other program's socket there too.
bool TFormDDE::DemarreServeur(const QString& nomProgramme, const QString& repertoire) {
  if (serveur_) return true;
  if (!repertoire.isEmpty()) repertoireCanaux = repertoire;
  delete canal_;
  canal_ = new TcanalUtilisateur(nomProgramme + ".ServeurDDE", Repertoire(), QString());
  // The lock comes before listening, so a process that does not hold it never tries to take over
  // the socket.
  if (!canal_->Disponible() || !canal_->PrendVerrou()) return false;
  serveur_ = canal_->Ecoute(this);
  if (!serveur_) return false;
  connect(serveur_, &QLocalServer::newConnection, this, [this] { NouvelleConnexion(); });
  return true;
}

void TFormDDE::NouvelleConnexion() {
  // One signal may stand for several waiting clients, so the queue is emptied. With 16 connections
  // open, the 17th is aborted; it was never counted, so its end does not lower connexions_.
  while (QLocalSocket* s = serveur_->nextPendingConnection()) {
    // another user's process is closed unread; beyond the limit, the newcomer
    if (!PairAutorise(*s, uidAttendu) || connexions_ >= MaxConnexions) {
      s->abort();
      s->deleteLater();
      continue;
    }
    ++connexions_;
    // counted until it goes, whatever ended it (the server's own signals are cut when it drops one)
    connect(s, &QObject::destroyed, serveur_, [this] { --connexions_; });
    // a client that says nothing for a while is let go, once its lines were answered
    auto* inactivite = new QTimer(s);
    inactivite->setObjectName("inactivite");
    inactivite->setSingleShot(true);
    inactivite->setInterval(delaiInactiviteMs);
    connect(inactivite, &QTimer::timeout, this, [this, s, inactivite] {
      // Silence while its own macros are still queued is not held against the client: the timer
      // starts again instead of dropping it.
      if (LignesEnAttente(s)) inactivite->start();
      else Abandonne(s);
    });
    inactivite->start();
    connect(s, &QLocalSocket::readyRead, this, [this, s] { Lit(s); });
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    // Bytes that came in before readyRead was connected would otherwise wait until the client sent
    // more.
    if (s->bytesAvailable() > 0) Lit(s);
  }
}

bool TFormDDE::LignesEnAttente(const QLocalSocket* s) const {
  return std::any_of(attente_->begin(), attente_->end(), [s](const Tattente& a) { return a.socket == s; });
}

void TFormDDE::Abandonne(QLocalSocket* s) {
  // its lines go with it: nobody waits for their answers any more
  std::erase_if(*attente_, [s](const Tattente& a) { return a.socket == s; });
  // Cuts the signals received by this form, so abort cannot lead back into Lit. The connection
  // that lowers connexions_ has serveur_ as its receiver and survives, which keeps the count
  // right.
  s->disconnect(this);
  s->abort();
  s->deleteLater();
}

void TFormDDE::Lit(QLocalSocket* s) {
  if (auto* t = s->findChild<QTimer*>("inactivite")) t->start();
  // An unfinished line is kept in a property of the socket between reads. If "Foc" arrives and
  // then "us\nX", the buffer is "Focus\nX": "Focus" is queued, debut becomes 6 and "X" waits for
  // the next read.
  QByteArray tampon = s->property("tampon").toByteArray() + s->readAll();
  qsizetype debut = 0;
  for (qsizetype fin; (fin = tampon.indexOf('\n', debut)) >= 0; debut = fin + 1) {
    QByteArray ligne = tampon.mid(debut, fin - debut);
    if (ligne.endsWith('\r')) ligne.chop(1);  // a CR LF line end
    // A line of exactly 65536 bytes still passes. One byte more drops the connection, along with
    // the lines of this client already queued.
    if (ligne.size() > LongueurMaxMacro) {
      Abandonne(s);
      return;
    }
    if (ligne.trimmed().isEmpty()) continue;  // a blank line is no macro
    attente_->push_back({s, ligne.toStdString()});
  }
  tampon.remove(0, debut);
  if (tampon.size() > LongueurMaxMacro) {
    // a line that never ends: dropped with its connection
    Abandonne(s);
    return;
  }
  // Saved before Traite, because a macro may run an event loop in which Lit is called again for
  // this socket; it would then read an outdated buffer and queue lines twice. The socket may also
  // be gone once Traite returns.
  s->setProperty("tampon", tampon);
  Traite();
}

void TFormDDE::Traite() {
  // one macro at a time: a command may open a dialog, during which further macros wait their turn
  if (occupe_) return;
  occupe_ = true;
  // Lines queued by nested calls while a macro runs are picked up here, since the queue is tested
  // again after each macro.
  while (!attente_->empty()) {
    // Taken out of the queue before it runs: a nested Lit may add lines and move the vector's
    // storage, which would invalidate a reference to the front.
    Tattente a = std::move(attente_->front());
    attente_->erase(attente_->begin());
    const std::string reponse = macros.ExecuteMacro(a.ligne);
    // If the client left by itself, its macro has still been run and just the answer is dropped.
    if (a.socket && a.socket->state() == QLocalSocket::ConnectedState) {
      a.socket->write(QByteArray::fromStdString(reponse + "\n"));
      a.socket->flush();
      // The idle time is counted afresh from the answer, so a long macro does not use up the
      // client's delay.
      if (auto* t = a.socket->findChild<QTimer*>("inactivite")) t->start();
    }
  }
  occupe_ = false;
}

// ---------------------------------------------------------------- acquisition program

namespace {
// Someone listens on the channel.
bool ServeurActif(const QString& chemin) {
  // A trial connection that sends nothing; it can block the caller for up to 500 ms.
  QLocalSocket s;
  s.connectToServer(chemin);
  const bool ok = s.waitForConnected(500);
  if (ok) s.disconnectFromServer();
  return ok;
}
}  // namespace

void TFormDDE::FocusAcquisition() {
  auto& d = *services().dialogues;
  const std::string nom = ctx().NomProgAcquisition;
  const QFileInfo programme(qs(nom));
  if (nom.empty() || !programme.isFile()) {
    d.AfficheErreur(std::string(MsgProgAcquisitionInconnu));
    return;
  }
  // The short name drops the last extension and is in capitals: "acq.v2.exe" gives "ACQ.V2", and
  // the socket looked for is "ACQ.V2.ServeurDDE".
  NomAcqCourt = programme.completeBaseName().toUpper();
  // Stops an attempt left over from an earlier call, which would now go to the new name.
  // PremierAppel is set again to allow one retry.
  TimerOpenDDE->stop();
  PremierAppel = true;
  const QString chemin = QDir(Repertoire()).filePath(NomAcqCourt + ".ServeurDDE");
  if (ServeurActif(chemin)) {
    TimerOpenDDE->setInterval(delaiActif);
    TimerOpenDDE->start();
    return;
  }
  // a program named by a document, a table or a peer runs only once the user said yes
  const QString complet = programme.absoluteFilePath();
  if (!ProgAcquisitionChoisi(nom) && !d.OuiNon(qs(MsgLancerProgramme).arg(complet).toStdString())) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Demarre, when set, replaces the real launch. startDetached leaves the program running
  // independently of this one.
  const bool lance = Demarre ? Demarre(complet, programme.absolutePath())
                             : QProcess::startDetached(complet, {}, programme.absolutePath());
  QApplication::restoreOverrideCursor();
  if (!lance) {
    d.AfficheErreur(std::string(MsgLancementImpossible) + complet.toStdString());
    return;
  }
  TimerOpenDDE->setInterval(delaiDemarrage);
  TimerOpenDDE->start();
}

void TFormDDE::TimerOpenDDETimer() {
  TimerOpenDDE->stop();
  const QString chemin = QDir(Repertoire()).filePath(NomAcqCourt + ".ServeurDDE");
  if (EnvoieAuCanal(chemin, "Focus\n", 1000)) return;
  // The first failure restarts the timer with the same interval, and the second reports the error.
  // With the default delays, a program just started is tried after about 5 seconds and again about
  // 5 seconds later; one already listening, after 1 second and again 1 second later.
  if (PremierAppel) {
    PremierAppel = false;
    TimerOpenDDE->start();
    return;
  }
  services().dialogues->AfficheErreur(std::string(MsgDialogueImpossible) + NomAcqCourt.toStdString());
}
