#pragma once
// The progress of a long read or write in the main window's status bar. The status bar appears only while such a
// step runs (after a short delay, so that a quick save does not flash it) and goes when the step ends. A read may be
// stopped with Escape; the other keys and clicks made while it runs are dropped.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "base/Avancement.h"

class QMainWindow;
class QProgressBar;

class TbarreAvancement : public QObject, public IAvancement {
public:
  // total: what the work will report in all (bytes of a file read, rows written); interruptible: a read that
  // Escape stops. The listener is in force until the object goes.
  TbarreAvancement(QMainWindow& fenetre, const QString& texte, int64_t total, bool interruptible);
  ~TbarreAvancement() override;
  TbarreAvancement(const TbarreAvancement&) = delete;
  TbarreAvancement& operator=(const TbarreAvancement&) = delete;

  bool Avance(int64_t fait) override;
  bool Interrompue() const { return interrompue_; }

  // The rows of every page of the document, what a writer of it reports in all (near enough: a page may write
  // further row sections).
  static int64_t LignesDocument();
  // Seconds before the bar shows (tests set 0).
  static double& DelaiAffichage();
  // The recalculations of many pages show their progress in this window's bar, under the wait cursor (nullptr:
  // nowhere, as when the window goes).
  static void MontreLesCalculs(QMainWindow* fenetre);
  // A write running off the window's thread: the bar shows what etat gives (rows written, rows in all) every tenth
  // of a second until etat gives nothing, then goes; a step of the window's own thread has the bar meanwhile.
  static void SuitEcriture(QMainWindow& fenetre, const QString& texte,
                           std::function<std::optional<std::pair<int64_t, int64_t>>()> etat);
  // The bar of the window, made on first use, hidden when no step runs.
  static QProgressBar* Barre(QMainWindow& fenetre);

protected:
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  QMainWindow& fenetre_;
  QString texte_;
  int64_t total_, fait_ = 0;
  bool interruptible_, interrompue_ = false, affichee_ = false, pompee_ = false;
  QElapsedTimer debut_, dernier_;
  IAvancement* avant_;
  void Affiche();
};
