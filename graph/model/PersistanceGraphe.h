#pragma once
// The graph engine's pieces of a kv3 document: annotations, equivalences and the per-page settings of the
// variables graph, in the text form that documents already written hold; and the 16-bit trace code of the kvx
// forms. The section headers around them are their callers': a reader starts on its section's header line (the
// file's LigneLue) and leaves on the last line of its section, except LitTransfert (below).
//
// Documents are outside input: every index and enumeration read is checked (out of range gives the default of a
// new object), no count overruns an array, and the readers never throw. A number line that does not convert
// ends the read: false with "Erreur de lecture du fichier" in erreur, the object keeping what was read before.
#include <cstdint>
#include <string>

#include "model/TypesGraphe.h"

class TFichierTexte;
class Tdessin;
class Tequivalence;
class TtransfertGraphe;
class TlisteIndicateurs;

// The number of lines of an annotation's text form (its text lines + 14), the count of its header.
int NbreData(const Tdessin& d);
void StoreDessin(TFichierTexte& f, const Tdessin& d);
bool LoadDessin(TFichierTexte& f, Tdessin& d, std::string* erreur = nullptr);

// Ten lines, under a header of count 10.
inline constexpr int NbreDataEquivalence = 10;
void StoreEquivalence(TFichierTexte& f, const Tequivalence& e);
bool LoadEquivalence(TFichierTexte& f, Tequivalence& e, std::string* erreur = nullptr);

// The per-page block of page numero, from its "&1 DEBUT PAGE<numero>" header to its "&1 FIN" block, with the
// settings that name variables of the document (nothing when none does); the indicator by its place in liste.
void EcritTransfert(TFichierTexte& f, const TtransfertGraphe& t, int numero, const TlisteIndicateurs* liste);
// Reads the blocks that follow "DEBUT PAGE" and its page number: starts on the first block's header (LigneLue)
// and stops on the first line that does not begin with "&", which stays LigneLue for the caller.
bool LitTransfert(TFichierTexte& f, TtransfertGraphe& t, const TlisteIndicateurs* liste,
                  std::string* erreur = nullptr);

uint16_t TraceVersCode(TsetTrace t);
TsetTrace CodeVersTrace(int code);

// An integer of a document as a value of an enumeration of `nombre` values, else the default.
template <typename E>
E EnumereDocument(long long v, int nombre, E defaut) {
  return v >= 0 && v < nombre ? static_cast<E>(v) : defaut;
}
// A world index of a document: 1..10, else 1.
inline TindiceMonde MondeDocument(long long v) { return v >= 1 && v < NbreMondes ? static_cast<TindiceMonde>(v) : 1; }

// A colour read from a document: a system colour of older files (high bit set, the system index below) through
// the host's palette, any other value as its low 24 bits.
TColor CouleurDocument(int64_t valeur, class IHoteGraphe& hote);
