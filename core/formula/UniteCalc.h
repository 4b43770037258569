#pragma once
// Units of formulas: the unit of an expression tree, the units its open parameters must take, and the unit a
// computed quantity gets from its formula.
#include "data/Element.h"
#include "units/Unite.h"

class Tgrandeur;

// Unit taking part in the inference of the units of formulas.
class TuniteCalc : public Tunite {
public:
  // self := unit of the tree; a nil tree leaves self unchanged. Units that cannot be combined raise EUniteError.
  void CalcUnite(Pelement e);
private:
  // The unit of a quantity as formulas read it: its text parsed, then its own exponents and flags.
  void prendQuantite(const Tgrandeur* g);
  void operateur(Pelement e);
  void fonction(Pelement e);
  void fonctionGlb(Pelement e);
  void morceaux(Pelement e);
  void puissanceDe(const Tunite& base, Pelement exposant);
  void sansDimension();
  void uniteAngle();
};

// Gives every parameter met in the tree the unit it must have for the tree to have the unit U. A product or
// quotient with an invalid operand raises EUniteError.
void PropageUniteParam(Pelement e, const Tunite& U);

// Infers the unit of a quantity from its compiled formula; a unit error leaves the unit invalid, without message.
void SetUnite(Tgrandeur& g);
