#include "app/demarrage/LigneCommande.h"

namespace {
// The switches are the exact tokens /N, /O, /O+, /O- and the same with '-'.
bool EstInterrupteur(const std::string& a) {
  if (a.size() < 2 || a.size() > 3 || (a[0] != '/' && a[0] != '-')) return false;
  if (a[1] == 'N') return a.size() == 2;
  if (a[1] == 'O') return a.size() == 2 || a[2] == '+' || a[2] == '-';
  return false;
}

// The switch, its letter in upper case; empty when the argument is not one.
std::string Interrupteur(const std::string& a) {
  std::string s = a;
  if (s.size() >= 2 && s[1] >= 'a' && s[1] <= 'z') s[1] = static_cast<char>(s[1] - 'a' + 'A');
  return EstInterrupteur(s) ? s : std::string();
}
}  // namespace

TligneCommande AnalyseLigneCommande(const std::vector<std::string>& arguments) {
  TligneCommande r;
  bool optionVue = false;
  for (const std::string& a : arguments) {
    const std::string s = Interrupteur(a);
    if (s.empty()) {
      if (a.empty()) continue;
      if (!r.fichier.empty()) r.fichier += ' ';
      r.fichier += a;
    } else if (s[1] == 'N') {
      r.autreInstance = true;
    } else if (s[1] == 'O' && !optionVue) {
      // the first switch of the letter decides
      optionVue = true;
      r.optionsVisibles = s.size() == 2 || s[2] == '+';
    }
  }
  return r;
}
