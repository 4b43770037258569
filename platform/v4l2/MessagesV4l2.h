#pragma once
// Texts of the webcam layer.
#include <string_view>

namespace v4l2 {
inline constexpr std::string_view MsgOuvertureCamera = "Impossible d'ouvrir la caméra : ";
inline constexpr std::string_view MsgPasCapture = "Ce périphérique ne capture pas d'images : ";
inline constexpr std::string_view MsgFluxCamera = "La caméra refuse de transmettre des images : ";
}  // namespace v4l2
