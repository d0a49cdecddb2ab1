#pragma once

#include <cstddef>
#include <vector>

namespace logogen {

constexpr int pictureWidth = 320;
constexpr int pictureHeight = 400;

// Colour components 0 to 255 as floats, so that gradients stay smooth until quantisation.
struct Rgb
{
    float r = 0;
    float g = 0;
    float b = 0;
};

struct RgbImage
{
    std::vector<Rgb> pixels = std::vector<Rgb>(pictureWidth * pictureHeight);
    // 1 where the lettering covers the pixel: kept free of dithering so the edges stay crisp.
    std::vector<float> lettering = std::vector<float>(pictureWidth * pictureHeight, 0.0f);

    Rgb &at(int x, int y) { return pixels[static_cast<std::size_t>(y * pictureWidth + x)]; }
};

// Sky and clouds through a large ellipse fading into black, with a faint lens-flare ring.
RgbImage renderPicture1();
// Sky, clouds and a haloed sun above diagonal teal and blue bands that sink into black.
RgbImage renderPicture2();

} // namespace logogen
