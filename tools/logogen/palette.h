#pragma once

#include "render.h"

#include <QtGlobal>
#include <array>
#include <vector>

namespace logogen {

struct Rgb8
{
    quint8 r = 0;
    quint8 g = 0;
    quint8 b = 0;
};

struct IndexedPicture
{
    std::array<Rgb8, 256> palette{};
    std::vector<quint8> indices; // top row first, pictureWidth per row
};

enum class PaletteRule {
    // Every one of the 256 entries is used; entry 255 is pure black (the surround).
    AllEntriesLastBlack,
    // Entries 0 to 254 are used; entry 255 is (1, 1, 1) and no pixel refers to it.
    LastEntryUnusedNearBlack,
};

// Median cut for a start, refined by k-means, then every pixel mapped to its nearest
// entry with a light ordered dither outside the lettering.
IndexedPicture quantise(const RgbImage &image, PaletteRule rule);

} // namespace logogen
