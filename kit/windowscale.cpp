/*
 * Measures the window font's text height at the screen's dpi and at its unscaled size, then passes
 * both heights along with each design length or rectangle to be scaled.
 */
#include "kit/windowscale.h"

#include "kit/look.h"
#include "kit/units.h"

#include <QFontMetrics>

namespace kit {

namespace {
const char16_t windowFontFamily[] = u"MS Sans Serif";
constexpr int windowFontPixels = 11;
} // namespace

// The measured height is read from m_windowFont, so the class must keep declaring the font before
// it.
WindowScale::WindowScale(int screenDpi)
    : m_windowFont(layoutFontPx(QString::fromUtf16(windowFontFamily), fontHeightForDpi(windowFontPixels, screenDpi)))
    , m_measured(QFontMetrics(m_windowFont).height())
    , m_reference(QFontMetrics(layoutFontPx(QString::fromUtf16(windowFontFamily), windowFontPixels)).height())
{
}

int WindowScale::length(int designPixels) const
{
    return scaleLength(designPixels, m_measured, m_reference);
}

QRect WindowScale::rect(const QRect &design) const
{
    return scaleRect(design, m_measured, m_reference);
}

} // namespace kit
