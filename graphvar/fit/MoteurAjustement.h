#pragma once
// The least-squares engine of one fit of the current page: the joint variant (all models, all parameters) or the
// per-model variant (one model, its own parameters). Everything a fit needs is allocated when the engine is built,
// once per fit: the restarts reuse it.
#include <array>
#include <memory>
#include <vector>

#include "data/Page.h"
#include "formula/EquaDiff.h"
#include "formula/Programme.h"

class TModelisation;
class Tmodele;

class TMoteurAjustement {
public:
  // modeles: the models of the fit (1..4); joint: the joint variant. Boxes are shown when erreursVisibles.
  TMoteurAjustement(TModelisation& modelisation, Tpage& page, std::vector<int> modeles, bool joint,
                    bool erreursVisibles);
  ~TMoteurAjustement();

  // Counts the points, sets the references of the first tests; false stops the fit (a box told why, or the data
  // are all zero: see DonneesNulles).
  bool Prepare();
  bool DonneesNulles() const { return donneesNulles_; }
  // Evaluates the models with their derivatives: model values, residual sums, normal equations, tests.
  void Evalue();
  // The loops: true when the fit ended usable (converged, or stopped after 32 iterations); false when it failed,
  // the parameters back at the restore point. derniere: the driver's last attempt (the 32-iteration box).
  bool GaussNewton(bool derniere);
  bool LevenbergMarquardt(bool derniere);

  // The parameters the loops start from and fall back to.
  TableauParam restauration{};
  bool converge = false, diverge = false;
  // The last loop used all its iterations without settling (its result kept, the box due when it is final).
  bool arret32 = false;
  bool Chi2Actif() const { return chi2Actif_; }
  double S(int m) const;
  const std::vector<int>& Parametres() const { return P_; }

private:
  struct Suivi;
  using Matrice = std::array<std::array<double, MaxParam>, MaxParam>;

  TModelisation& mod_;
  Tpage& page_;
  std::vector<int> modeles_;
  bool joint_, visibles_;
  bool chi2Actif_ = false, donneesNulles_ = false;
  std::vector<int> P_;  // the fitted parameters (1..10)
  int n_ = 0;           // their number
  std::vector<std::unique_ptr<Suivi>> suivis_;
  Matrice A_{};
  std::array<double, MaxParam> B_{}, Delta_{};
  std::array<bool, MaxParam> gele_{};  // frozen in the undamped matrix at the last calculPas
  // at the last calculPas: the undamped step and the standard uncertainties, both in the units the fit steps in
  std::array<double, MaxParam> pasNonAmorti_{}, ecart_{};
  double Sp_ = 0;  // weighted sum of squares, the one the normal equations minimise
  TsensibilitesModeles sens_{};
  // block buffers: residuals, weights, weighted residuals, finiteness; derivatives and weighted derivatives
  std::vector<double> r_, w_, wr_, fin_, g_, wg_;

  Suivi* suivi(int m);
  void evalueExplicite(Suivi& s);
  void evalueDifferentiels();
  // A block of n rows from row debut of model s: values v, derivatives g[j] (rows of n), derivatives by x.
  bool accumule(Suivi& s, int debut, int n, const double* v, const double* const* g, const double* dx);
  void tests();
  // Solves the normal equations damped by lambda; the uncertainties and covariance come from the undamped
  // matrix at the same point.
  void calculPas(double lambda, bool avecPas = true);
  bool factorise(double lambda, Matrice& C, std::array<bool, MaxParam>& gele) const;
  // The parameters frozen in the undamped matrix at the current point.
  std::array<bool, MaxParam> geles() const;
  // The end of a loop that claims success. A parameter frozen at the end but not at the start: on the way the
  // model stopped depending on it (a rate run off to where the model is flat), so the fit did not determine it:
  // "Divergence de la modélisation" and the loop's start values back (false).
  bool determine(const TableauParam& depart, const std::array<bool, MaxParam>& geleDepart);
  void incertitudes(const Matrice& C, const std::array<bool, MaxParam>& gele);
  // The current point is the minimum: the sum is down to the rounding of the data, or the undamped step from
  // here moves no parameter by a millionth of its standard uncertainty, or by a thousandth without shrinking
  // since the last point (precedent: that step, in uncertainties; updated). Read after calculPas.
  bool stabilise(double& precedent) const;
  // At a settled point: its undamped step, kept unless it raises the sum; the loop has converged.
  void dernierPas();
  // A loop that cannot settle (no step lowers the sum): "Divergence de la modélisation", start values back.
  bool nonStabilise(const TableauParam& depart);
  void applique(const TableauParam& depart, double f);
  void restaure(const TableauParam& valeurs);
  void erreur(const std::string& message);
  void iteration(int it);
};
