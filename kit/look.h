#pragma once

#include <QFont>
#include <QString>

class QApplication;

namespace kit {

// The installed font for a font a layout names ("MS Sans Serif", "Times New Roman",
// "Courier", "Verdana", "MS Serif"): that face where the system has it, otherwise one that
// stands in for it. The substitutes have the same kind and close metrics, and all of them
// carry Czech diacritics.
QString substituteFamily(const QString &layoutFamily);

// A font as a layout names it: family, height in pixels at 96 dpi, weight.
QFont layoutFontPx(const QString &layoutFamily, int pixelHeight, bool bold = false);

// The classic desktop look every program starts with: Qt's "Windows" style, the standard
// colour scheme of that desktop as the palette, "MS Sans Serif" 8 pt as the default font,
// and the font substitutions.
void applyClassicLook(QApplication &app);

} // namespace kit
