#pragma once

// Names of the tile-piece templates and of the parts and pictures they are made of; the piece
// finds its parts by these names.
namespace TilePieceTemplateNames {
inline constexpr const char* item = "item";
inline constexpr const char* select = "Prefab/Select";
inline constexpr const char* backDefault = "back-default";
inline constexpr const char* backNew = "back-new";
inline constexpr const char* backKawai = "back-kawai";
inline constexpr const char* backBox = "back-box";
inline constexpr const char* plateDefault = "plate_default";
inline constexpr const char* plateNew = "plate_new";
inline constexpr const char* plateKawai = "plate_kawai";
inline constexpr const char* plateBox = "plate_box";
inline constexpr const char* selectGlow = "Select";
}  // namespace TilePieceTemplateNames
