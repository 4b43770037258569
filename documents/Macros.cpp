/*
 * Runs one-line commands from other programs and gives each a text reply. A line is first refused
 * if it spans several lines or arrives during a computation, then split into command and argument,
 * and dispatched on the upper-cased command. The branches change the shared document from ctx()
 * and reach the windows through the host's callbacks, each tested before it is called. An
 * exception from a branch becomes an "ERR" reply, with the import and reading flags cleared.
 */
#include "documents/Macros.h"

#include <filesystem>
#include <system_error>

#include "base/Services.h"
#include "calc/Recalcul.h"
#include "data/Contexte.h"
#include "documents/echange/CopieRTF.h"
#include "documents/echange/Echange.h"
#include "documents/echange/EchangeCommun.h"
#include "documents/kv3/FichierKv3.h"
#include "documents/MessagesDocuments.h"

namespace fs = std::filesystem;
using namespace echange;

Tmacro AnalyseMacro(std::string_view l) {
  const size_t o = l.find('(');
  size_t c = std::string_view::npos;
  // Preferring the last character lets an argument hold parentheses: "FILE|ADD(a(1).txt)" gives
  // "a(1).txt".
  if (!l.empty() && l.back() == ')') c = l.size() - 1;
  else c = l.find(')');
  Tmacro m;
  if (o != std::string_view::npos && c != std::string_view::npos && o < c) {
    m.commande = std::string(l.substr(0, o));
    m.argument = std::string(l.substr(o + 1, c - o - 1));
  } else {
    m.commande = std::string(l);
  }
  return m;
}

namespace {
// The extension comes back in upper case with its dot. Searching for the slash too keeps a dotted
// folder from counting: "/a.b/c" has none.
std::string Extension(const std::string& nom) {
  const size_t p = nom.find_last_of("./");
  return p != std::string::npos && nom[p] == '.' ? MajusculesAscii(nom.substr(p)) : std::string();
}

// The error_code form reports a failed lookup as false instead of throwing; a folder does not
// count as a file.
bool Existe(const std::string& nom) {
  std::error_code ec;
  return !nom.empty() && fs::is_regular_file(nom, ec);
}

// Brings different spellings of one path to the same text, so that FILE|LOAD can tell whether the
// file is already open. On failure the name is returned as given.
std::string Canonique(const std::string& nom) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(fs::absolute(nom, ec), ec);
  return ec ? nom : p.string();
}
}  // namespace

std::string NomFichierMacro(const std::string& argument) {
  const std::string ext = Extension(argument);
  if (ext == ".KVD" || ext == ".TXT" || ext == ".KV3") return argument;
  // "essai.xyz" gives the base "essai", then "essai.kv3" if that exists, else "essai.KV3", which
  // is not checked here: the caller tests it.
  const std::string base = ext.empty() ? argument : argument.substr(0, argument.size() - ext.size());
  // the document's extension in either case, the one that exists
  if (Existe(base + ".kv3")) return base + ".kv3";
  return base + ".KV3";
}

// Only a reference is kept, so the object passed must outlive this one.
TexecuteurMacros::TexecuteurMacros(TechangeTableau& echange) : echange_(echange) {}

std::string TexecuteurMacros::ExecuteMacro(std::string_view ligne) {
  if (ligne.find_first_of("\r\n") != std::string_view::npos) return "ERR " + std::string(MsgMacroIgnoree);
  // the pump of a long computation lets the socket through: the document it works on stays as it is, and no
  // dialog opens inside it
  if (ctx().calculEnCours) return "ERR " + std::string(MsgMacroCalculEnCours);
  const Tmacro m = AnalyseMacro(ligne);
  try {
    // Only the command is upper-cased; the argument keeps its case for file names, and the raw
    // line goes along for the unknown-command message.
    return Execute(MajusculesAscii(m.commande), m.argument, ligne);
  } catch (...) {
    // a failed command leaves the document as its failed step left it
    auto& c = ctx();
    // The exception may have skipped the branch's own reset, as in FILE|ADD, and a flag left set
    // would outlast the command.
    c.ImportEnCours = c.LectureEnCours = false;
    return "ERR " + std::string(MsgDonneesIncorrectes);
  }
}

void TexecuteurMacros::InscritEmetteur() {
  const std::string texte = TextePressePapier ? TextePressePapier() : std::string();
  const size_t fin = texte.find_first_of("\r\n");
  const std::string ligne0 = texte.substr(0, fin);
  // This sender is not recorded; "Pelvo" below has its points drawn and is then recorded like the
  // others.
  if (Contient(ligne0, "ORPHY GTS")) return;
  if (Contient(ligne0, "Pelvo") && hoteEchange().TracePoints) hoteEchange().TracePoints();
  // paths keep their case here: file names tell cases apart
  const std::string nom(SansBlancsAutour(ligne0));
  if (!nom.empty()) InscritProgAcquisition(nom);
}

void TexecuteurMacros::ChargePressePapier() {
  auto& h = hoteEchange();
  InscritEmetteur();
  if (h.GrandeursOpen) h.GrandeursOpen();
  if (h.GrapheOpen) h.GrapheOpen();
  // The acquisition kind and button change only after a successful import.
  if (echange_.ImporteTexte(TextePressePapier ? TextePressePapier() : std::string())) {
    ctx().genreAcquisition = 2;
    if (h.BoutonAcquisition) h.BoutonAcquisition(true);
  }
}

std::string TexecuteurMacros::Execute(const std::string& commande, const std::string& argument,
                                      std::string_view ligne) {
  auto& c = ctx();
  auto& h = hoteEchange();
  auto montre = [&h](bool graphe) {
    auto& c = ctx();
    c.LectureEnCours = c.ImportEnCours = false;
    if (h.MontreFenetres) h.MontreFenetres(graphe);
  };
  const auto texte = [this] { return TextePressePapier ? TextePressePapier() : std::string(); };
  std::string reponse = "OK";
  if (commande == "FILE|LOAD") {
    const std::string nom = NomFichierMacro(argument);
    std::string courant;
    // For this file name the current document's name is cleared and courant stays empty, so the
    // file is read again even if it is already open.
    if (MajusculesAscii(fs::path(argument).filename().string()) == "VEXMETRA.TXT") c.NomFichierData.clear();
    else if (!c.NomFichierData.empty()) courant = Canonique(c.NomFichierData);
    if (!Existe(nom)) {
      reponse = "ERR " + std::string(MsgMacroFichierNonTrouve) + nom;
    } else if (Canonique(nom) != courant) {
      const auto& lit = LitFichier ? LitFichier : h.LitFichier;
      if (lit && !lit(Canonique(nom))) reponse = "ERR " + (c.MessageLecture.empty() ? nom : c.MessageLecture);
    }
    montre(true);
  } else if (commande == "FILE|ADD") {
    // the file named, chosen by its own extension
    if (!Existe(argument)) {
      reponse = "ERR " + std::string(MsgMacroFichierNonTrouve) + argument;
    } else {
      c.ImportEnCours = true;
      // Noted before the import so that the pages after it can be recomputed: from page 2, with 4
      // pages afterwards, pages 3 and 4 are.
      const int p = c.pageCourante;
      bool ok = true;
      if (AjouteFichier) ok = AjouteFichier(argument);
      else if (Extension(argument) == ".KV3") AjouteFichierKv3(argument);
      else ok = echange_.AjouteFichierTableur(argument);
      for (int k = p + 1; k <= c.NbrePages; ++k) RecalculP(*c.pages[k]);
      c.ImportEnCours = false;
      EnvoieMaj(majFichier);
      if (!ok) reponse = "ERR " + (c.MessageLecture.empty() ? std::string(MsgDonneesIncorrectes) : c.MessageLecture);
    }
    montre(false);
  } else if (commande == "CLIP|LOAD") {
    ChargePressePapier();
    montre(true);
  } else if (commande == "GET|GRID") {
    if (h.MajGridVariab) h.MajGridVariab();
    if (h.TraceGridVariab) h.TraceGridVariab();
    TcopieRTF rtf;
    rtf.RazRTF();
    if (h.GrilleVariables) rtf.AjouteGrid(h.GrilleVariables());
    if (CopieRTF) CopieRTF(rtf);
  } else if (commande == "CLIP|ADD") {
    if (c.pageCourante == 0) ChargePressePapier();
    else echange_.AjouteTexte(texte());
    montre(false);
  } else if (commande == "CLIP|PLUS" || commande == "CLIP|ADDCOL") {
    // The page count test comes first, so the current page is not asked for when there is none.
    // With no rows to extend, the text is loaded as a new document.
    if (c.pageCourante == 0 || c.pageCouranteP()->nmes() == 0) ChargePressePapier();
    else if (commande == "CLIP|PLUS") echange_.AjouteLignesTexte(texte());
    else echange_.AjouteColonnesTexte(texte());
    montre(false);
  } else if (commande == "FOCUS") {
    InscritEmetteur();
    montre(false);
  } else {
    const std::string message = std::string(MsgFonctionInconnue) + std::string(ligne);
    services().dialogues->AfficheErreur(message);
    reponse = "ERR " + message;
  }
  return reponse;
}
