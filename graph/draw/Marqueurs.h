#pragma once
// The point markers of a curve are drawn once per pixel and look (see Marqueurs.cpp): on unless turned off, which
// only a comparison of pictures wants. Per thread.
void DecimeMarqueurs(bool oui);
