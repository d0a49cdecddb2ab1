/*
 * Scales layout lengths by an integer ratio, with a single helper doing the rounding for both
 * fonts and edges.
 */
#include "kit/units.h"

#include <cmath>

namespace kit {

static int mulDivRounded(int value, int numerator, int denominator)
{
    // A reference height of zero leaves the length unscaled.
    if (denominator == 0)
        return value;
    // The product is formed in double, so it cannot overflow int; 11 at 120 dpi gives 13.75, hence
    // 14.
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

int fontHeightForDpi(int designPixelHeight, int dpi)
{
    return mulDivRounded(designPixelHeight, dpi, 96);
}

int scaleLength(int length, int measuredTextHeight, int referenceTextHeight)
{
    if (measuredTextHeight == referenceTextHeight)
        return length;
    return mulDivRounded(length, measuredTextHeight, referenceTextHeight);
}

QRect scaleRect(const QRect &rect, int measuredTextHeight, int referenceTextHeight)
{
    const int left = scaleLength(rect.left(), measuredTextHeight, referenceTextHeight);
    const int top = scaleLength(rect.top(), measuredTextHeight, referenceTextHeight);
    // The edge is left plus width, since QRect::right() is one less: left 3, width 3 at 15/10
    // gives edges 5 and 9, width 4.
    const int right = scaleLength(rect.left() + rect.width(), measuredTextHeight, referenceTextHeight);
    const int bottom = scaleLength(rect.top() + rect.height(), measuredTextHeight, referenceTextHeight);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace kit
