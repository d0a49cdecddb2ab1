#pragma once

#include <QString>

class QLabel;

namespace support {

// What of a label's text would be cut off by its box as the label draws it with its font,
// or an empty text when all of it shows: a line wider than the box, lines below its bottom,
// or the ink of a single line (accents and descenders included) above or below the box.
// Under the installed substitute fonts this catches a mistyped position, size or font as
// well as a text too long for its place.
QString textOverflow(const QLabel &label);

} // namespace support
