#pragma once
// The Euler window's entry in the document's window sections, registered at start-up before the window exists: a
// section read opens the window (through `ouvre`) and hands it the lines or the element; the section is written
// while the window exists.
#include <functional>

#include "documents/FenetresDocument.h"

class TFgrapheEuler;

class TsectionFenetreEuler : public ISectionFenetre {
public:
  explicit TsectionFenetreEuler(std::function<void()> ouvre) : ouvre_(std::move(ouvre)) {}
  bool AEcrire() const override;
  void EcritConfig(TFichierTexte& f) override;
  void Ouvre() override;
  void LitConfig(TFichierTexte& f) override;
  void EcritConfigXML(QDomElement& element) override;
  void LitConfigXML(const QDomElement& element) override;

private:
  std::function<void()> ouvre_;
};
