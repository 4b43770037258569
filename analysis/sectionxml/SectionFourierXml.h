#pragma once
// The Fourier window's element of a kvx document ("FOURIER"), written from and read into the same plain record as
// the kv3 section. It holds neither the annotations, nor the place, nor the page's row count.
#include "section/SectionFourier.h"

class QDomElement;

namespace sectionfft {

void EcritSectionXml(QDomElement& noeud, const TsectionFourier& s);
// Children read in document order, each by its name; values out of their range are ignored, unknown elements too.
void LitSectionXml(const QDomElement& noeud, TsectionFourier& s);

}  // namespace sectionfft
