#pragma once

#include <QRect>

namespace kit {

// Twips are 1/1440 inch: 15 of them make one pixel at 96 dots per inch. Layout pixels
// are device-independent, so the conversion is fixed; Qt scales for the screen.
constexpr int twipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    // Round half away from zero so that negative positions (a credit line scrolled
    // above its viewport) convert symmetrically.
    return twips >= 0 ? (twips + twipsPerPixel / 2) / twipsPerPixel
                      : -((-twips + twipsPerPixel / 2) / twipsPerPixel);
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    const int l = twipsToPixels(left);
    const int t = twipsToPixels(top);
    return QRect(l, t, twipsToPixels(left + width) - l, twipsToPixels(top + height) - t);
}

// The window scaling rule of the pixel-laid-out windows, as two pure steps.
// 1. The window font's height follows the screen: designed height × dpi / 96.
int fontHeightForDpi(int designPixelHeight, int dpi);
// 2. If the text height then measured differs from the text height the same font has at
//    96 dpi, every edge is multiplied by measured / reference, each rounded to the nearest
//    integer (left and right edges separately, so neighbouring controls stay flush).
int scaleLength(int length, int measuredTextHeight, int referenceTextHeight);
QRect scaleRect(const QRect &rect, int measuredTextHeight, int referenceTextHeight);

} // namespace kit
