#pragma once
// The point markers of a curve are drawn once per pixel and look, spectrum bars once per pixel column (see
// Marqueurs.cpp): on unless turned off, which only a comparison of pictures wants. Per thread.
void DecimeMarqueurs(bool oui);
