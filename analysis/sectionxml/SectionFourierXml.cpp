/*
 * Stores the Fourier record as flat XML children, one or two per setting, and reads them back by
 * tag name. The reader passes most numbers through the checking functions of the text form and
 * ignores their result, because a refused value simply leaves the field as it was. A setting
 * without an element keeps its value too, so the record needs valid values before LitSectionXml is
 * called. Unlike the text form, writing does not depend on the list of names being filled.
 */
#include "sectionxml/SectionFourierXml.h"

#include <QDomElement>
#include <cmath>

#include "platform/NoeudsXml.h"
#include "text/TexteDelimite.h"

namespace sectionfft {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

void EcritSectionXml(QDomElement& noeud, const TsectionFourier& s) {
  EcritNoeudTexte(noeud, "Y", Q(TexteDelimite(s.ListeY, SeparateurValeurs)));
  EcritNoeudTexte(noeud, "X", Q(s.nomFrequence));
  EcritNoeudBool(noeud, "SuperPage", s.superposePage);
  EcritNoeudEntier(noeud, "Graduation", s.graduation);
  EcritNoeudEntier(noeud, "FENETRE", s.FenetreFFT);
  EcritNoeudReel(noeud, "MinidB", s.MinidB);
  // The per mille form, rounded because 0.005 * 1000 need not be exactly 5; a value that is not
  // finite or is far too large is written as 10.
  const double pm = std::nearbyint(s.PrecisionFFT * 1000);
  EcritNoeudEntier(noeud, "PrecisionFFT", std::isfinite(pm) && std::fabs(pm) < 1e9 ? static_cast<long long>(pm)
                                                                                    : PrecisionDefaut);
  EcritNoeudBool(noeud, "EnveloppeSpectre", s.enveloppeSpectre);
  // The same tag a second time, now with the fraction itself.
  EcritNoeudReel(noeud, "PrecisionFFT", s.PrecisionFFT);
  EcritNoeudBool(noeud, "SonagrammeBtn", s.sonagramme);
  EcritNoeudBool(noeud, "NbreHarmOpt", s.OptimiseNbreHarm);
  EcritNoeudEntier(noeud, "TypeOrdonnee", s.ordonneeFFT);
  EcritNoeudBool(noeud, "ContinuInclus", s.ContinuInclus);
  EcritNoeudBool(noeud, "TempsBtn", s.temps);
  EcritNoeudEntier(noeud, "DecadedB", s.DecadedB);
  EcritNoeudEntier(noeud, "NbreHarmAff", s.NbreHarmAff);
  EcritNoeudReel(noeud, "PasSonagrammeAff", s.PasSonAff);
  EcritNoeudEntier(noeud, "PasSonCalcul", s.PasSonCalcul);
  EcritNoeudEntier(noeud, "HauteurTemps", s.hauteurTemps);
  EcritNoeudReel(noeud, "FreqMaxSonagramme", s.FreqSonMax);
}

void LitSectionXml(const QDomElement& noeud, TsectionFourier& s) {
  for (QDomElement e = noeud.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    const QString nom = e.tagName();
    if (nom == "Y") {
      s.ListeY = ListeDelimitee(e.text().toStdString(), SeparateurValeurs);
      // The size test matters: resize alone would pad a shorter list with empty names up to six.
      if (static_cast<int>(s.ListeY.size()) > NbreY) s.ListeY.resize(NbreY);
      s.listeYLue = true;
    } else if (nom == "X") {
      s.nomFrequence = e.text().toStdString();
      s.nomFrequenceLu = true;
    } else if (nom == "SuperPage") {
      s.superposePage = LitNoeudBool(e);
    } else if (nom == "Graduation") {
      Graduation(LitNoeudEntier(e), s.graduation);
    } else if (nom == "MinidB") {
      MiniDecibel(LitNoeudReel(e), s.MinidB);
    } else if (nom == "PrecisionFFT") {
      // the first element holds the per mille, the second the fraction: only a fraction in range is taken
      const double x = LitNoeudReel(e);
      // A whole per mille never falls in this range: 5 is above 0.1 and 0 is below 0.003. The two
      // elements can thus come in either order, and only the 0.005 is kept.
      if (std::isfinite(x) && x >= PrecisionMin / 1000.0 && x <= PrecisionMax / 1000.0) s.PrecisionFFT = x;
    } else if (nom == "EnveloppeSpectre") {
      s.enveloppeSpectre = LitNoeudBool(e);
    } else if (nom == "SonagrammeBtn") {
      s.sonagramme = LitNoeudBool(e);
    } else if (nom == "NbreHarmOpt") {
      s.OptimiseNbreHarm = LitNoeudBool(e);
    } else if (nom == "TypeOrdonnee") {
      Ordonnee(LitNoeudEntier(e), s.ordonneeFFT);
    } else if (nom == "ContinuInclus") {
      s.ContinuInclus = LitNoeudBool(e);
    } else if (nom == "TempsBtn") {
      s.temps = LitNoeudBool(e);
    } else if (nom == "HauteurTemps") {
      Hauteur(LitNoeudEntier(e), s.hauteurTemps);
    } else if (nom == "FENETRE") {
      const int v = LitNoeudEntier(e);
      // The analysis window exists in the XML form only, hence a check written here instead of a
      // shared one.
      if (v >= 0 && v < NbreFenetres) s.FenetreFFT = v;
    } else if (nom == "DecadedB") {
      Decades(LitNoeudEntier(e), s.DecadedB);
    } else if (nom == "NbreHarmAff") {
      NbreHarm(LitNoeudEntier(e), s.NbreHarmAff);
    } else if (nom == "PasSonagrammeAff") {
      PasSon(LitNoeudReel(e), s.PasSonAff);
    } else if (nom == "PasSonCalcul") {
      // Brought into 1 to 3 where the other settings would be refused: 7 is stored as 3.
      Facteur(LitNoeudEntier(e), s.PasSonCalcul);
    } else if (nom == "FreqMaxSonagramme") {
      FreqSon(LitNoeudReel(e), s.FreqSonMax);
    }
  }
}

}  // namespace sectionfft
