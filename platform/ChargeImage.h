#pragma once
// The picture loader of the picture windows: a BMP, GIF, JPEG or PNG file decoded into memory by Qt's readers,
// under an allocation limit, as 24-bit RGB. Nothing is written beside the user's file.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <string_view>

inline constexpr std::string_view MsgFormatImageNonReconnu = "Format d'image non reconnu : ";
// Largest decoded picture, in megabytes (a 30,000 x 30,000 picture is refused).
inline constexpr int LimiteImageMo = 512;

// The extensions read, upper case: ".BMP", ".GIF", ".JPG", ".JPEG", ".PNG".
bool ExtensionImage(const QString& nom);
// false, with "Format d'image non reconnu : <fichier>" in erreur, for another extension, undecodable data or a
// picture past the limit; image is then left as it was.
bool ChargeImage(const QString& nom, QImage& image, QString* erreur = nullptr);
// The same from bytes in memory (the format read from the content).
bool ChargeImageOctets(const QByteArray& octets, QImage& image);
