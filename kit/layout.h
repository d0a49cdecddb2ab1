#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QLabel;
class QPixmap;
class QWidget;

namespace kit {

// The unit a window's layout table is written in.
enum class Unit {
    Pixels96, // pixels on a 96 dpi screen, scaled on others by the window scaling rule
    Twips,    // 1/1440 inch
};

enum class Kind {
    Label, Button, CheckBox, RadioButton, GroupBox, Panel, Image, Memo, Line, Shape, PictureBox, Picture, Custom
};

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

// A font as a layout names it: the family, the character height in pixels at 96 dpi and the
// weight. No family: the window's font.
struct Font
{
    const char16_t *family = nullptr;
    int pixels = 0;
    bool bold = false;
};

// One row of a layout table.
struct Control
{
    Kind kind = Kind::Label;
    const char16_t *name = u"";
    // Left, top, width, height in the window's unit, from the client area's top left corner
    // or from the inside of `parent`. A line's two end points are (left, top) and (width, height).
    QRect place;
    const char16_t *text = nullptr;
    Font font = {};
    QRgb foreground = 0; // 0: the system's text colour
    QRgb background = 0; // 0: transparent over the parent (labels) or the system's colour
    Qt::Alignment align = {};
    bool visible = true;
    int lineWidth = 1;
    int value = 0; // check box and radio button: 0 unchecked, 1 checked, 2 greyed
    const char16_t *parent = nullptr; // a group box, panel or picture box of the same table
    QPixmap (*picture)() = nullptr; // a picture: shown at its natural size
    // What assistive technology announces for a control without a text of its own. A label
    // whose text marks an access key ("&Změnit") shows the letter underlined and is announced
    // without the ampersands.
    const char16_t *accessibleName = nullptr;
    const char16_t *hint = nullptr; // tool tip
    Fit fit = Fit::None;
    QWidget *(*make)(QWidget *parent) = nullptr; // Kind::Custom
    std::function<void(QWidget *)> into = {};   // the window's member for the control (kit::into)
};

enum class TitleBar {
    MinimizeAndClose, // system menu, minimise and close; no maximise
    CloseOnly,        // the close box alone, no system menu
    Bare,             // a title and nothing else
};

// What a window is as a whole. Every window has a fixed frame: it keeps the size its layout
// gives it. It opens at `position` (the outer corner) or, without one, centred on the screen
// when it is first shown.
struct Window
{
    const char16_t *name = u"";
    const char16_t *title = u"";
    Unit unit = Unit::Pixels96;
    int screenDpi = 96; // Pixels96: logical dots per inch of the screen it opens on
    QSize client;       // in the window's unit
    QRgb background = 0;
    TitleBar titleBar = TitleBar::MinimizeAndClose;
    bool dialogFrame = false;   // the thin frame of a dialog box where the system has one
    bool taskbarButton = true;
    std::optional<QPoint> position = {};
    std::vector<const char16_t *> tabOrder = {}; // the first one has the focus
};

// The controls of a built window by their layout names. A name the layout does not hold is
// a programming error: the look-up ends the program, naming the window and the name.
class Controls
{
public:
    explicit Controls(QString window = {}) : m_window(std::move(window)) {}

    QWidget *operator[](QStringView name) const;
    template<typename T>
    T *get(QStringView name) const
    {
        auto *typed = qobject_cast<T *>((*this)[name]);
        if (!typed)
            qFatal("%s: the control %s is not of the kind asked for", qPrintable(m_window), qPrintable(name.toString()));
        return typed;
    }
    const QString &window() const { return m_window; }
    void insert(const QString &name, QWidget *widget) { m_widgets.insert(name, widget); }

private:
    QString m_window;
    QHash<QString, QWidget *> m_widgets;
};

// Ends the program with a look-up of a name that the window's layout does not hold.
[[noreturn]] void unknownName(const QString &window, const char *what, QStringView name);

// Binds a row's control to a typed member of the window.
template<typename T>
std::function<void(QWidget *)> into(T *&member)
{
    return [&member](QWidget *widget) {
        member = qobject_cast<T *>(widget);
        if (!member)
            qFatal("a control of the layout does not have the member's type");
    };
}

// Names the window and gives it its frame, title and placement, without its controls. At
// every show a window without a task-bar button is kept off the task bar and an empty title
// reads empty in the window system.
void prepareWindow(QWidget &window, const Window &windowLayout);

// Builds the controls of a layout table on `client` (the window itself, or the area under a
// menu bar), which takes the client size as its fixed size: creation order is stacking
// order, later controls above earlier ones.
Controls buildControls(QWidget &client, const Window &windowLayout, std::span<const Control> rows);

// Both steps for a window whose client area is the window itself.
Controls buildWindow(QWidget &window, const Window &windowLayout, std::span<const Control> rows);

// The auto-size rule of a label whose text changes while the window is open: the box is
// exactly as wide as the text advances and one line high, so an opaque label's background
// stands exactly behind its text.
void autoSize(QLabel *label);

// The font with the largest pixel size, from its own down to `smallestPixels`, at which each
// of the texts fits into `room` pixels: texts that change with the data or the user's settings
// step down to fit the window instead of being cut off at its edge.
QFont largestFittingFont(QFont font, const QStringList &texts, int room, int smallestPixels);

// Centres a window prepared by prepareWindow on its screen the next time it is shown, and
// only then.
void centreWhenShown(QWidget &window);

} // namespace kit
