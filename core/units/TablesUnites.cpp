/*
 * Builds the named units that the unit code looks up: the coherent SI set, the other units, and
 * one empty unit. The constructor fills each entry through setUniteComplet and then adjusts the
 * kinds, flags and particular exponents that this call resets or does not take, so the adjustments
 * must come second. The accessors at the end return const references into one shared static
 * object. Positions matter as well as contents, since Tunite::assignAngle picks its entry by
 * index.
 */
#include "units/Unite.h"

namespace {

struct TablesUnites {
  std::array<Tunite, NbreUnitesSI> si;
  std::array<Tunite, NbreUnitesAutres> autres;
  Tunite nulle;

  TablesUnites() {
    // symbol, full name, power of ten, exponents of m kg s A K mol cd; searched in this order
    si[0].setUniteComplet("m", "meter", 0, 1, 0, 0, 0, 0, 0, 0);
    si[1].setUniteComplet("A", "ampere", 0, 0, 0, 0, 1, 0, 0, 0);
    // The mass exponent counts kilograms, so the gram is 10^-3 kg^1: puissance is -3 and coeffSI
    // 0.001.
    si[2].setUniteComplet("g", "gramme", -3, 0, 1, 0, 0, 0, 0, 0);
    si[3].setUniteComplet("K", "kelvin", 0, 0, 0, 0, 0, 1, 0, 0);
    si[4].setUniteComplet("mol", "mole", 0, 0, 0, 0, 0, 0, 1, 0);
    si[5].setUniteComplet("cd", "candela", 0, 0, 0, 0, 0, 0, 0, 1);
    si[6].setUniteComplet("H", "henry", 0, 2, 1, -2, -2, 0, 0, 0);
    // One mole in a litre is 1 mol in 10^-3 m^3, that is 10^3 mol.m^-3, hence power 3 with a metre
    // exponent of -3.
    si[7].setUniteComplet("mol/L", "", 3, -3, 0, 0, 0, 0, 1, 0);
    si[8].setUniteComplet("F", "farad", 0, -2, -1, 4, 2, 0, 0, 0);
    si[9].setUniteComplet("N", "newton", 0, 1, 1, -2, 0, 0, 0, 0);
    si[10].setUniteComplet("\u03A9", "ohm", 0, 2, 1, -3, -2, 0, 0, 0);
    si[11].setUniteComplet("S", "siemens", 0, -2, -1, 3, 2, 0, 0, 0);
    si[12].setUniteComplet("T", "tesla", 0, 0, 1, -2, -1, 0, 0, 0);
    si[13].setUniteComplet("V", "volt", 0, 2, 1, -3, -1, 0, 0, 0);
    si[14].setUniteComplet("Hz", "hertz", 0, 0, 0, -1, 0, 0, 0, 0);
    si[15].setUniteComplet("s", "second", 0, 0, 0, 1, 0, 0, 0, 0);
    si[16].setUniteComplet("Pa", "pascal", 0, -1, 1, -2, 0, 0, 0, 0);
    si[17].setUniteComplet("J", "joule", 0, 2, 1, -2, 0, 0, 0, 0);
    si[18].setUniteComplet("W", "watt", 0, 2, 1, -3, 0, 0, 0, 0);
    si[19].setUniteComplet("C", "coulomb", 0, 0, 0, 1, 1, 0, 0, 0);
    si[20].setUniteComplet("Wb", "weber", 0, 2, 1, -2, -1, 0, 0, 0);
    si[21].setUniteComplet("lm", "lumen", 0, 0, 0, 0, 0, 0, 0, 1);
    si[22].setUniteComplet("N/m", "", 0, 0, 1, -2, 0, 0, 0, 0);
    si[23].setUniteComplet("J/K", "", 0, 2, 1, -2, 0, -1, 0, 0);
    si[24].setUniteComplet("J/kg.K", "", 0, 2, 0, -2, 0, -1, 0, 0);
    si[25].setUniteComplet("V/m", "", 0, 1, 1, -3, -1, 0, 0, 0);
    si[26].setUniteComplet("S/m", "", 0, -3, -1, 3, 2, 0, 0, 0);
    si[27].setUniteComplet("W/m.K", "", 0, 1, 1, -3, 0, -1, 0, 0);
    si[28].setUniteComplet("C.m", "", 0, 1, 0, 1, 1, 0, 0, 0);
    si[29].setUniteComplet("\u03A9m", "", 0, 3, 1, -3, -2, 0, 0, 0);
    si[30].setUniteComplet("N.m", "", 0, 2, 1, -2, 0, 0, 0, 0);
    si[31].setUniteComplet("A/m", "", 0, -1, 0, 0, 1, 0, 0, 0);
    si[32].setUniteComplet("1", "", 0, 0, 0, 0, 0, 0, 0, 0);
    si[33].setUniteComplet("Bq", "becquerel", 0, 0, 0, -1, 0, 0, 0, 0);
    // Same exponents as Hz, s^-1: UniteEgale cannot tell the two apart, only their names and
    // places in the table do.
    si[34].setUniteComplet("Pl", "poiseuille", 0, -1, 1, -1, 0, 0, 0, 0);

    // outside the coherent set: matched by symbol only
    autres[0].setUniteComplet("L", "litre", -3, 3, 0, 0, 0, 0, 0, 0);
    // The radian must stay at index 1 and the degree at index 5: assignAngle reads them from
    // there.
    autres[1].setUniteComplet("rad", "radian", 0, 0, 0, 0, 0, 0, 0, 0);
    autres[1].sansDim = tuRadian;
    autres[2].setUniteComplet("\u00B0C", "celsius", 0, 0, 0, 0, 0, 1, 0, 0);
    // Exponents and power are those of the kelvin, so this flag marks the difference. It must
    // follow setUniteComplet, which clears it.
    autres[2].isCelsius = true;
    autres[3].setUniteComplet("bar", "bar", 5, -1, 1, -2, 0, 0, 0, 0);
    autres[4].setUniteComplet("dB", "decibel", 0, 0, 0, 0, 0, 0, 0, 0);
    autres[4].sansDim = tuDecibel;
    autres[5].setUniteComplet("\u00B0", "degré", 0, 0, 0, 0, 0, 0, 0, 0);
    autres[5].sansDim = tuDegre;
    // particular units keep puissance 0: the factor to seconds or metres belongs to whoever converts values
    autres[6].setUniteComplet("h", "heure", 0, 0, 0, 1, 0, 0, 0, 0);
    // The hour counts in the seconds exponent and in its own slot, so h × h gives 2 in both.
    // UniteEgale compares Dimension but not this slot, and so matches h with s.
    autres[6].DimensionPart[1] = 1;
    autres[6].UnitePart = true;
    autres[7].setUniteComplet("t", "tonne", 3, 0, 1, 0, 0, 0, 0, 0);
    autres[8].setUniteComplet("tr", "tour", 0, 0, 0, 0, 0, 0, 0, 0);
    autres[8].DimensionPart[3] = 1;
    autres[8].sansDim = tuTour;
    autres[9].setUniteComplet("%", "", -2, 0, 0, 0, 0, 0, 0, 0);
    autres[9].sansDim = tuPourCent;
    autres[10].setUniteComplet("\u03B4", "dioptrie", 0, -1, 0, 0, 0, 0, 0, 0);
    autres[11].setUniteComplet("ua", "", 0, 1, 0, 0, 0, 0, 0, 0);
    autres[11].DimensionPart[5] = 1;
    autres[11].UnitePart = true;
    autres[12].setUniteComplet("j", "jour", 0, 0, 0, 1, 0, 0, 0, 0);
    autres[12].DimensionPart[0] = 1;
    autres[12].UnitePart = true;
    autres[13].setUniteComplet("min", "minute", 0, 0, 0, 1, 0, 0, 0, 0);
    autres[13].DimensionPart[2] = 1;
    autres[13].UnitePart = true;
    autres[14].setUniteComplet("\u00C5", "angstr\u00F6m", -10, 1, 0, 0, 0, 0, 0, 0);
    // No slot of DimensionPart is used here: the power -10 already carries the whole factor to the
    // metre.
    autres[14].UnitePart = true;

    nulle.setUniteComplet("", " ", 0, 0, 0, 0, 0, 0, 0, 0);
  }
};

const TablesUnites& tables() {
  // Built at the first call, and once even if several threads arrive together. The Tunite
  // constructor reads reglages(), so the settings must be usable by then.
  static const TablesUnites t;
  return t;
}

}  // namespace

const std::array<Tunite, NbreUnitesSI>& UnitesNommeesSI() { return tables().si; }
const std::array<Tunite, NbreUnitesAutres>& UnitesNommeesAutres() { return tables().autres; }
const Tunite& UniteNulle() { return tables().nulle; }
