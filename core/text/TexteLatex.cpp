/*
 * Turns UTF-8 text into LaTeX one code point at a time, with one converter for math mode and one
 * for text mode. Both try the shared forms first, then their own symbols, superscript digits and
 * Greek letters, and copy what is left as UTF-8. The text converter only reports a superscript
 * through its flag; the loop over the whole text writes the math group around it.
 */
#include "text/TexteLatex.h"

#include <array>
#include <utility>

#include "text/FormatNombre.h"
#include "text/Utilitaires.h"

namespace {

// A letter without an entry, such as iota, is written as plain UTF-8 by both converters.
constexpr std::array<std::pair<char32_t, std::string_view>, 31> Grecques{{
    {U'Γ', "Gamma"},   {U'Δ', "Delta"}, {U'Θ', "Theta"}, {U'Λ', "Lambda"}, {U'Ξ', "Xi"},      {U'Π', "Pi"},
    {U'Σ', "Sigma"},   {U'Φ', "Phi"},   {U'Ψ', "Psi"},   {U'Ω', "Omega"},  {U'α', "alpha"},   {U'β', "beta"},
    {U'γ', "gamma"},   {U'δ', "delta"}, {U'ε', "epsilon"}, {U'ζ', "zeta"}, {U'η', "eta"},     {U'θ', "theta"},
    {U'κ', "kappa"},   {U'λ', "lambda"}, {U'μ', "mu"},   {U'ν', "nu"},     {U'ξ', "xi"},      {U'π', "pi"},
    {U'ρ', "rho"},     {U'σ', "sigma"}, {U'τ', "tau"},   {U'φ', "phi"},    {U'χ', "chi"},     {U'ψ', "psi"},
    {U'ω', "omega"},
}};

std::string_view Grecque(char32_t c) {
  for (const auto& [lettre, nom] : Grecques)
    if (lettre == c) return nom;
  return {};
}

// The forms shared by both modes; empty when the character has none.
std::string Commun(char32_t c) {
  switch (c) {
    case U'#': return "\\#";
    case U'%': return "\\%";
    case U'&': return "\\&";
    case U'§': return "\\S";
    case U'°': return "\\degres";
    case U'‰': return "\\textperthousand";
    default: return {};
  }
}

}  // namespace

std::string CaractereVersLatex(char32_t c) {
  if (std::string s = Commun(c); !s.empty()) return s;
  switch (c) {
    case U'±': return "\\pm";
    case U'≤': return "\\leq";
    case U'≥': return "\\geq";
    case U'⁺': return "+";
    case U'⁻': return "-";
    default: break;
  }
  if (const int d = ChiffreExposant(c); d >= 0) return std::string(1, static_cast<char>('0' + d));
  // The blank ends the command name: alpha followed by x would otherwise read as the unknown
  // command \alphax.
  if (const std::string_view g = Grecque(c); !g.empty()) return "\\" + std::string(g) + " ";
  std::string s;
  AjouteUtf8(s, c);
  return s;
}

std::string CaractereVersTexteLatex(char32_t c, bool& exposant) {
  // Set before any return, so the caller may pass an uninitialised variable.
  exposant = false;
  if (std::string s = Commun(c); !s.empty()) return s;
  switch (c) {
    case U'±': return "$\\pm$";
    case U'≤': return "$\\leq$";
    case U'≥': return "$\\geq$";
    case U'⁺': exposant = true; return "+";
    case U'⁻': exposant = true; return "-";
    // every other character LaTeX reads as a command in text mode
    case U'_': return "\\_";
    case U'$': return "\\$";
    case U'{': return "\\{";
    case U'}': return "\\}";
    // The empty braces end the command name, so a following letter does not join it and a
    // following blank is kept.
    case U'\\': return "\\textbackslash{}";
    // This command and the tilde's are accents; over an empty group they print the bare sign.
    case U'^': return "\\^{}";
    case U'~': return "\\~{}";
    default: break;
  }
  if (const int d = ChiffreExposant(c); d >= 0) {
    exposant = true;
    return std::string(1, static_cast<char>('0' + d));
  }
  if (const std::string_view g = Grecque(c); !g.empty()) return "$\\" + std::string(g) + "$";
  std::string s;
  // control characters (a line end would end a LaTeX argument) become blanks
  AjouteUtf8(s, c < 0x20 || c == 0x7F ? U' ' : c);
  return s;
}

std::string NomVersLatex(std::string_view nom) {
  std::string s;
  for (char32_t c : VersUtf32(nom)) s += CaractereVersLatex(c);
  return s;
}

std::string TexteVersLatex(std::string_view texte) {
  std::string s;
  bool dansExposant = false;
  for (char32_t c : VersUtf32(texte)) {
    bool exposant;
    const std::string t = CaractereVersTexteLatex(c, exposant);
    // The flag of the previous character shows where a run starts or stops, and the markers must
    // go in before the character itself. "m²" opens at ² and is closed after the loop, giving
    // m${^2}$.
    if (exposant && !dansExposant) s += "${^";
    if (!exposant && dansExposant) s += "}$";
    dansExposant = exposant;
    s += t;
  }
  if (dansExposant) s += "}$";
  return s;
}
