/*
 * Turns an extract of a sound into a page of experimental variables, either added to the open
 * document or starting a new one. The bounds are clamped first, then the decimation fixes the step
 * and the row count, and the checks on names and quantities come before the first change to the
 * document. After that the page is added, missing quantities are created, the rows are sized and
 * the samples copied. pageCourante decides between the two branches, and must name the added page
 * when the rows are filled.
 */
#include "acquisition/son/TransfertSon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Services.h"
#include "calc/MessagesPages.h"
#include "calc/Recalcul.h"
#include "data/Contexte.h"
#include "data/MessagesData.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "fileio/Wav.h"
#include "acquisition/son/MessagesSon.h"
#include "acquisition/son/SelectionSon.h"

namespace son {

namespace {
bool EstVariableExp(TcodeGrandeur code) {
  // The code must already exist in the document, since it indexes the table directly.
  const Tgrandeur& g = *ctx().grandeurs[code];
  return g.genreG == Variable && g.fonct && g.fonct->genreC == g_experimentale;
}

// Writes the decimated samples into the codes' columns of the current page (made of n rows beforehand).
void Remplit(Tpage& page, const TvecteurSon& v, int32_t debut, int n, int pasVex, const std::vector<TcodeGrandeur>& codes) {
  const double pasT = pasVex / static_cast<double>(v.freqAudio);
  TVecteur& t = *page.ValeurVar[codes[0]];
  TVecteur& s = *page.ValeurVar[codes[1]];
  const float* a = v.valeur.data() + debut;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<size_t>(i);
    t[k] = i * pasT;
    s[k] = a[k * static_cast<size_t>(pasVex)];
  }
  if (v.stereo) {
    TVecteur& d = *page.ValeurVar[codes[2]];
    // The second channel is read at the same indices as the first, so valeurBis must reach as far
    // as valeur.
    const float* b = v.valeurBis.data() + debut;
    for (int i = 0; i < n; ++i) d[static_cast<size_t>(i)] = b[static_cast<size_t>(i) * static_cast<size_t>(pasVex)];
  }
}

std::string Commentaire(uint32_t freq, int pasVex) {
  // Rounded to the nearest hertz, where Decimation truncates: 44100 Hz at step 8 reads 5513 here.
  return std::string(MsgAcquisitionFech) + std::to_string(std::lround(static_cast<double>(freq) / pasVex)) + " Hz";
}

Ttransfert Refus(std::string message) { return {TissueTransfert::Refuse, std::move(message)}; }
}  // namespace

Ttransfert TransfereSon(const TvecteurSon& v, int32_t debut, int32_t fin, bool triDefaut) {
  auto& c = ctx();
  const int32_t n = v.NbrePoints();
  if (n <= 0 || v.freqAudio == 0) return Refus(std::string(MsgLectureWav));
  debut = std::clamp(debut, 0, n - 1);
  // Clamping against the corrected debut turns a reversed extract into a single sample.
  fin = std::clamp(fin, debut, n - 1);
  const Tdecimation d = Decimation(v.freqAudio, debut, fin);
  const int lignes = LignesTransfert(debut, fin, d.pasVex);
  const std::vector<std::string> noms = v.stereo ? std::vector<std::string>{"t", "sG", "sD"}
                                                 : std::vector<std::string>{"t", "s"};
  const int voulues = static_cast<int>(noms.size());

  if (c.pageCourante != 0) {
    // the open document: its first quantities must be experimental variables; those missing are made
    const int presentes = std::min(c.NbGrandeurs, voulues);
    // Existing quantities are matched by position, not by name: the first receives the time,
    // whatever it is called.
    for (int k = 0; k < presentes; ++k)
      if (!EstVariableExp(static_cast<TcodeGrandeur>(k))) return Refus(std::string(MsgGrandeursSon));
    for (int k = presentes; k < voulues; ++k)
      if (IndexNom(noms[static_cast<size_t>(k)]) != grandeurInconnue)
        return Refus(std::string(MsgNomSonPris) + noms[static_cast<size_t>(k)]);
    if (c.NbGrandeurs + (voulues - presentes) > MaxGrandeurs) return Refus(MsgMaxGrandeurs);
    if (!AjoutePage()) return Refus(MsgPagesPleines);
    std::vector<TcodeGrandeur> codes;
    for (int k = 0; k < presentes; ++k) codes.push_back(static_cast<TcodeGrandeur>(k));
    for (int k = presentes; k < voulues; ++k) {
      const TcodeGrandeur code = AjouteGrandeurExp(noms[static_cast<size_t>(k)], Variable);
      // The unit is set only when the time variable is created here; an existing one keeps its
      // own.
      if (k == 0) c.grandeurs[code]->SetNomUnite("s");
      codes.push_back(code);
    }
    MajListesGrandeurs();
    Tpage& page = *c.pages[c.pageCourante];
    if (!page.SetNmes(lignes)) throw std::bad_alloc();
    Remplit(page, v, debut, lignes, d.pasVex, codes);
    page.CommentaireP = Commentaire(v.freqAudio, d.pasVex);
    RecalculP(page);
    c.ModifFichier = true;
    EnvoieMaj(majPages);
    return {TissueTransfert::Ajoute, {}};
  }

  for (const std::string& nom : noms)
    if (IndexNom(nom) != grandeurInconnue) return Refus(std::string(MsgNomSonPris) + nom);
  // All the names are new in this branch, so the full count must fit.
  if (c.NbGrandeurs + voulues > MaxGrandeurs) return Refus(MsgMaxGrandeurs);
  if (!AjoutePage()) return Refus(MsgPagesPleines);
  std::vector<TcodeGrandeur> codes;
  for (const std::string& nom : noms) codes.push_back(AjouteGrandeurExp(nom, Variable));
  c.grandeurs[codes[0]]->SetNomUnite("s");
  MajListesGrandeurs();
  // triDefaut matters only here; an open document keeps its own setting.
  c.DonneesDejaTriees = triDefaut;
  Tpage& page = *c.pages[c.pageCourante];
  if (!page.SetNmes(lignes)) throw std::bad_alloc();
  Remplit(page, v, debut, lignes, d.pasVex, codes);
  c.pages[1]->CommentaireP = Commentaire(v.freqAudio, d.pasVex);
  c.pageCourante = 1;
  c.NomFichierData.clear();
  c.genreAcquisition = 7;
  c.ModifFichier = true;
  return {TissueTransfert::Nouveau, {}};
}

}  // namespace son
