#pragma once
// What a graph engine asks of the window that owns it. The engine never shows a box, creates a quantity or
// repaints by itself: it queues these to the host, which runs them after the paint.
#include <functional>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "calc/Definitions.h"
#include "data/Contexte.h"
#include "indicateur/Hls.h"
#include "model/TypesGraphe.h"

class IHoteGraphe {
public:
  virtual ~IHoteGraphe() = default;
  virtual TColor CouleurFenetre() = 0;     // background of windows
  virtual TColor CouleurTitreActif() = 0;  // caption of the active window
  virtual TColor CouleurSurbrillance() = 0;  // highlight (gap lines of the model reticle)
  // The label showing the Y reading, in the paint box's pixels; empty (no width) when none. The cross-hairs of
  // the cursors are broken around it.
  virtual Trect RectangleLabelYcurseur() = 0;
  virtual int LargeurEcran() = 0;          // pixels
  // Error box shown after the paint.
  virtual void AfficheErreur(const std::string& message) = 0;
  // Work that may not run inside a paint (creating quantities): run after it.
  virtual void Differe(std::function<void()> tache) = 0;
  virtual void DemandeRepeint() = 0;
  // The quantities window: appends the definition line at the end of its expression lines and runs its update
  // (every line compiled, every page recomputed); returns when that is done. Never called inside a paint.
  virtual void AjouteLigneExpression(const std::string& ligne) = 0;
  // The tangents table of the variables graph: shows these rows of three cells.
  virtual void RemplitTableauTangentes(const std::vector<std::vector<std::string>>& lignes) = 0;
};

// Default host: fixed colours and screen width, records what it is asked.
class THoteGrapheMemoire : public IHoteGraphe {
public:
  TColor fenetre = 0xFFFFFF, titreActif = 0xD1B499, surbrillance = 0xD77800;
  Trect labelYcurseur;
  int largeurEcran = 1920;
  std::vector<std::string> erreurs;
  std::vector<std::function<void()>> taches;
  int repeints = 0;
  // the expression lines of a quantities window, compiled by the core as its update does
  std::vector<std::string> lignesExpression;
  int misesAJour = 0;
  bool gardeModeleALaMiseAJour = false;
  std::string messageMiseAJour;
  std::vector<std::vector<std::string>> tableauTangentes;
  int tableauxTangentes = 0;

  TColor CouleurFenetre() override { return fenetre; }
  TColor CouleurTitreActif() override { return titreActif; }
  TColor CouleurSurbrillance() override { return surbrillance; }
  Trect RectangleLabelYcurseur() override { return labelYcurseur; }
  int LargeurEcran() override { return largeurEcran; }
  void AfficheErreur(const std::string& m) override { erreurs.push_back(m); }
  void Differe(std::function<void()> t) override { taches.push_back(std::move(t)); }
  void DemandeRepeint() override { ++repeints; }
  void AjouteLigneExpression(const std::string& ligne) override {
    lignesExpression.push_back(ligne);
    ++misesAJour;
    gardeModeleALaMiseAJour = reglages().GardeModele;
    int pos = 0, lon = 0;
    CompileDefinitions(lignesExpression, pos, lon);
    messageMiseAJour = ctx().MessageErreur;
  }
  void RemplitTableauTangentes(const std::vector<std::vector<std::string>>& lignes) override {
    tableauTangentes = lignes;
    ++tableauxTangentes;
  }
  void ExecuteTaches() {
    auto t = std::move(taches);
    taches.clear();
    for (auto& f : t) f();
  }
};
