#pragma once

#include <QFont>
#include <QSize>
#include <QStringList>

#include <vector>

class QLabel;
class QWidget;

namespace kit {

// How a control's text is fitted into its box. The installed substitutes run a little wider
// than the faces the layouts were drawn with, so a box drawn tight would cut its text off.
enum class Fit {
    None,       // the box as laid out
    Wrap,       // word wrap within the box
    WrapHeight, // word wrap within the width; the height follows the lines
    ToText,     // a label sized to its text, keeping its top left corner; where the text would
                // pass its parent's inner edge, the font is narrowed a little instead
    GrowToText, // a check box whose caption would be cut off grows to its text, never over the
                // control to its right
};

// Where the box laid out for a one-line text is narrower than the text, the box widened to
// `needed` pixels about the point the text's alignment holds still: the left edge of
// left-aligned text, the centre of centred text (the added pixels split in whole halves, an
// odd one to the right), the right edge of right-aligned text. A box wide enough is kept.
QRect widenedForText(const QRect &box, Qt::Alignment align, int needed);

// The width a one-line text aligned as `align` needs for none of its ink to be cut off: its
// advance, with room for ink that reaches past the advance on the side the box can grow to
// (both sides for centred text), and `scaledSlack` pixels on each side for glyphs that a
// scaled screen (125 %, 150 %) draws a little wider than the layout measures them.
int widthForText(const QFont &font, const QString &text, Qt::Alignment align, int scaledSlack);

// Gives a plain one-line label the box its layout gave it, widened where its text needs more
// (widenedForText), and remembers that box. refitText does the same again after the text has
// changed, for a label given its box this way, and leaves any other label alone.
void keepTextInside(QLabel *label);
void refitText(QLabel *label);

// Fits a placed control's text as `how` says; `siblings` are the window's other controls,
// which a growing check box must not cover.
void fitText(QWidget *widget, Fit how, const std::vector<QWidget *> &siblings);

// Accents on capitals reach above the ascent of some substitute faces, and a one-line text
// drawn from the top of its label would lose them to the label's edge: the line moves down
// by that much where the box has the room.
void keepAccentsInside(QWidget *widget);

// The auto-size rule of a label whose text changes while the window is open: the box is
// exactly as wide as the text advances and one line high, so an opaque label's background
// stands exactly behind its text; where a descender's ink reaches the bottom of the line, the
// box reaches two pixels below the ink, which a scaled screen would otherwise cut off.
// autoSize gives the label that size.
QSize autoSizeOf(const QLabel *label);
void autoSize(QLabel *label);

// The font with the largest pixel size, from its own down to `smallestPixels`, at which each
// of the texts fits into `room` pixels: texts that change with the data or the user's settings
// step down to fit the window instead of being cut off at its edge.
QFont largestFittingFont(QFont font, const QStringList &texts, int room, int smallestPixels);

} // namespace kit
