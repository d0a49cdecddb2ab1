#pragma once

#include <QFont>
#include <QRect>

namespace kit {

// The scaling rule of the windows laid out in pixels for 96 dpi, worked out once when a
// window is created. The window font ("MS Sans Serif", 11 px at 96 dpi) first follows the
// screen's dots per inch; if its text height then differs from what the same font
// measures at 96 dpi, every edge, size and control font is multiplied by the ratio.
// Comparing against the substitute font's own height keeps a 96 dpi screen unscaled
// whichever font stands in.
class WindowScale
{
public:
    explicit WindowScale(int screenDpi);

    const QFont &windowFont() const { return m_windowFont; }
    int length(int designPixels) const;
    QRect rect(const QRect &design) const;

private:
    QFont m_windowFont;
    int m_measured;
    int m_reference;
};

} // namespace kit
