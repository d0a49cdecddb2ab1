#pragma once

#include <QStringList>

class QWidget;

namespace support {

// The texts of a window that the screen shows cut off: every visible label, check box, radio
// button and push button whose text, drawn without a clip in the place and at the scale the
// control draws it, puts ink outside the control's box (or, for a button, outside the part of
// it the style leaves to the text). Judged in the screen's own pixels, so that a glyph that
// rounds one device pixel wider than its box at 125 % is caught. One line per cut text:
// the control's name, the text and by how many device pixels it passes each edge.
QStringList cutOffTexts(const QWidget &window);

} // namespace support
