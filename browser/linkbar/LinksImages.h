#pragma once
// The Linking bar's pictures: the 16 x 16 list of the tree and its actions, and the 32 x 32 list of the
// profile's state in the header. Both are strips compiled into this library, magenta marking the pixels left
// transparent.

#include "platform/ui/qt/ImageList.h"

namespace ovra {

// 6 section collapsed, 7 section expanded, 8 key, 9 key selected, 10 close.
inline constexpr int kPicSectionCollapsed = 6;
inline constexpr int kPicSectionExpanded = 7;
inline constexpr int kPicKey = 8;
inline constexpr int kPicKeySelected = 9;
inline constexpr int kPicClose = 10;

[[nodiscard]] const ImageList& LinksTreeImages();
// Indexed by ProfileStatePicture.
[[nodiscard]] const ImageList& ProfileStateImages();

} // namespace ovra
