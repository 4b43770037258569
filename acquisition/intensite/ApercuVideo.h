#pragma once
// A webcam frame (24-bit RGB rows packed) as a picture of its own.
#include <QImage>
#include <cstdint>

QImage ImageTrame(const uint8_t* rgb, int largeur, int hauteur);
