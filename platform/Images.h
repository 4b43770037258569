#pragma once
// Picture operations of the image and video windows: rescaling by a factor, quarter turns, a colour that stands
// out on a picture, and the arrowheads drawn over it.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <string>

class QPainter;

// The picture becomes 24-bit colour, round(width x facteur) by round(height x facteur), each target pixel the
// mean of its nearest source pixels weighted by the inverse of their distance. False (picture unchanged,
// French message in erreur) for an empty picture, a factor that is not a positive number, or a result that
// would be empty or larger than 20000 points a side or 100 million points.
bool RedimensionneBitmap(QImage& image, double facteur, std::string* erreur = nullptr);

// n quarter turns, clockwise for n > 0. False (picture unchanged) for an empty picture.
bool TourneBitmap(QImage& image, int n, std::string* erreur = nullptr);

// A colour that stands out on the picture: the mean of 64 sample pixels turned half-way round the colour
// circle, fully saturated, dark on light greys and light on dark ones, each channel masked by 0xC0.
QColor CouleurContraste(const QImage& image);

// A filled arrowhead (the painter's brush) with its tip at pointe, pointing along direction (any length; none for a
// null one), longueur long and 2 longueur / 3 wide.
void PointeFleche(QPainter& p, QPointF pointe, QPointF direction, double longueur);
