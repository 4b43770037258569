/*
 * Moves the video settings between a TreglagesAVI and the section "AVI" of the settings file.
 * Reading brings each number into its range, so callers need not check it again. Writing loads the
 * existing file first, replaces this section's keys in memory, then saves the whole.
 */
#include "video/ui/ReglagesAVI.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "fileio/Ini.h"
#include "text/Dossiers.h"

namespace {
constexpr std::string_view Section = "AVI";

// Clamps in 64 bits before narrowing: 5000000000 becomes max instead of wrapping to an unrelated
// int.
int Borne(long long v, int min, int max) { return static_cast<int>(std::clamp<long long>(v, min, max)); }
}  // namespace

void TreglagesAVI::Lit(const TFichierIni& ini) {
  std::string rep = ini.LitTexte(Section, "Repertoire", dossiers().RepertoireVideo);
  std::error_code e;
  // With the error_code overload, a path that cannot be examined counts as no directory instead of
  // throwing.
  Repertoire = !rep.empty() && std::filesystem::is_directory(rep, e) ? rep : RepertoireSpecial(dsVideos);
  FilterIndex = Borne(ini.LitEntier(Section, "FilterIndex", 1), 1, 9);
  Methode = Borne(ini.LitEntier(Section, "Methode", 0), 0, 1);
  RollingShutter = Borne(ini.LitEntier(Section, "RollingShutter", 0), 0, 50);
  TraceEchelle = ini.LitBooleen(Section, "TraceEchelle", true);
  TracePoints = ini.LitBooleen(Section, "TracePoints", true);
  Etiquette = ini.LitBooleen(Section, "Etiquette", true);
  CouleurEchelle = Borne(ini.LitEntier(Section, "CouleurEchelle", 0), 0, 0xFFFFFF);
  // Keys count from 1 while the array counts from 0: Couleur[0] is stored as "Couleur1".
  for (size_t i = 0; i < Couleur.size(); ++i)
    Couleur[i] = Borne(ini.LitEntier(Section, "Couleur" + std::to_string(i + 1), 0), 0, 0xFFFFFF);
  Altitude = ini.LitBooleen(Section, "Altitude", true);
  // An absent key reads as 0, which the clamp raises to 1.
  PixelIncert = Borne(ini.LitEntier(Section, "PixelIncert", 0), 1, 8);
  Loupe = Borne(ini.LitEntier(Section, "Loupe", 1), 1, 5);
}

// The key names must stay the same as in Lit, otherwise a saved value comes back as its default.
void TreglagesAVI::Ecrit(TFichierIni& ini) const {
  ini.EcritTexte(Section, "Repertoire", Repertoire);
  ini.EcritEntier(Section, "FilterIndex", FilterIndex);
  ini.EcritEntier(Section, "Methode", Methode);
  ini.EcritEntier(Section, "RollingShutter", RollingShutter);
  ini.EcritBooleen(Section, "TraceEchelle", TraceEchelle);
  ini.EcritBooleen(Section, "TracePoints", TracePoints);
  ini.EcritBooleen(Section, "Etiquette", Etiquette);
  ini.EcritEntier(Section, "CouleurEchelle", CouleurEchelle);
  for (size_t i = 0; i < Couleur.size(); ++i) ini.EcritEntier(Section, "Couleur" + std::to_string(i + 1), Couleur[i]);
  ini.EcritBooleen(Section, "Altitude", Altitude);
  ini.EcritEntier(Section, "PixelIncert", PixelIncert);
  ini.EcritEntier(Section, "Loupe", Loupe);
}

TreglagesAVI LitReglagesAVI() {
  TreglagesAVI r;
  r.Lit(TFichierIni(dossiers().NomFichierIni));  // a missing file reads as the defaults
  return r;
}

bool EcritReglagesAVI(const TreglagesAVI& r) {
  const std::string& nom = dossiers().NomFichierIni;
  if (nom.empty()) return false;
  TFichierIni ini;
  std::error_code e;
  // a file that exists but cannot be read is never written over
  if (std::filesystem::exists(nom, e) && !ini.Charge(nom)) return false;
  // Charge is skipped when the file does not exist yet, so the name is set here for Sauve in both
  // cases.
  ini.DefinitNom(nom);
  r.Ecrit(ini);
  return ini.Sauve();
}
