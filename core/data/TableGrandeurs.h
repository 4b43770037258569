#pragma once
// Operations on the quantity table: adding, removing, exchanging and finding quantities.
#include <memory>
#include <string>

#include "data/Contexte.h"

inline Tgrandeur* grandeur(TcodeGrandeur code) { return ctx().grandeurs[code]; }
inline int NbGrandeurs() { return ctx().NbGrandeurs; }

// Appends g at code NbGrandeurs and gives it storage on every page; 127 when 100 quantities exist (g then stays
// with the caller).
TcodeGrandeur AjouteGrandeur(std::unique_ptr<Tgrandeur>& g);
TcodeGrandeur AjouteGrandeurExp(const std::string& nom, TgenreGrandeur genre);
// Takes a quantity out into the removed-quantity ring, without undo. Codes from NbGrandeurs on are ignored.
void EnleveGrandeur(TcodeGrandeur code);
// Deletes a quantity from the table and every page, with an undo snapshot for experimental and text quantities.
void SupprimeGrandeur(TcodeGrandeur code);
void EchangeGrandeurs(TcodeGrandeur a, TcodeGrandeur b);
void EchangeParametres(TgenreGrandeur genre, TCodeParam a, TCodeParam b);
TcodeGrandeur IndexNomGrandeur(const std::string& nom);
TcodeGrandeur IndexNom(const std::string& nom);
int IndexParam(TgenreGrandeur genre, TcodeGrandeur code);
TcodeGrandeur CodeParam(TgenreGrandeur genre, TCodeParam index);
Tgrandeur* Parametre(TgenreGrandeur genre, TCodeParam index);
void MajListesGrandeurs();
TcodeGrandeur AjoutePythonVar(const std::string& nom);
TcodeGrandeur AjoutePythonConst(const std::string& nom);
TcodeGrandeur AjouteDerivee(Tgrandeur* y, Tgrandeur* x, bool calculeMaintenant, bool creation);
TcodeGrandeur ChercheVitesse(const std::string& nomPosition);
TcodeGrandeur ChercheAcceleration(const std::string& nomPosition);
TcodeGrandeur ChercheValeurInitiale(Tgrandeur* y, Tgrandeur*& trouvee, bool parametreVoulu);
void MajUniteFrequence();
