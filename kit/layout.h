#pragma once

#include "kit/textfit.h"
#include "kit/window.h"

#include <QFont>
#include <QRect>
#include <QRgb>
#include <QAnyStringView>
#include <QStringView>

#include <span>

class QMetaObject;
class QPixmap;
class QWidget;

namespace kit {

enum class Kind {
    Label, Button, CheckBox, RadioButton, GroupBox, Panel, Image, Memo, Line, Shape, PictureBox, Picture, Custom
};

// A font as a layout names it: the family, the character height in pixels at 96 dpi and the
// weight. No family: the window's font.
struct Font
{
    const char16_t *family = nullptr;
    int pixels = 0;
    bool bold = false;
};

// The colour scheme's button face, for a control whose background follows the scheme like the
// window's own. Layout colours are otherwise opaque red, green and blue; this one is not.
inline constexpr QRgb buttonFace = 1;

// The member of a window that a row's control is handed to once it is built, as the class
// the member holds: `.fills = &Label1`. The window reaches each of its controls through its
// member from then on, never by name. A control of another class than the member's is a
// programming error: building the window ends the program, naming the window, the row and
// both classes.
class Member
{
public:
    constexpr Member() = default;
    // Not explicit, so that a row reads `.fills = &Label1`.
    template<typename T>
    constexpr Member(T **member)
        : m_member(member)
        , m_kind(&T::staticMetaObject)
        , m_store(&store<T>)
    {
    }

    explicit operator bool() const { return m_member != nullptr; }
    const QMetaObject &kind() const { return *m_kind; }
    // `control` is of the member's class.
    void fill(QWidget *control) const { m_store(m_member, control); }

private:
    template<typename T>
    static void store(void *member, QWidget *control)
    {
        *static_cast<T **>(member) = static_cast<T *>(control);
    }

    void *m_member = nullptr;
    const QMetaObject *m_kind = nullptr;
    void (*m_store)(void *member, QWidget *control) = nullptr;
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
    QRgb background = 0; // 0: transparent over the parent (labels) or the system's colour; or buttonFace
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
    Member fills = {}; // the window's member for the control, if it keeps one
};

// The window's unit converted to pixels. Twips convert at the fixed rate (Qt scales
// device-independent pixels for the screen). Pixel layouts follow the window scaling rule,
// worked out once per window: if the window font's text height on this screen differs from
// its height at 96 dpi, every edge, size and control font is multiplied by the ratio. What
// builds a window and what moves its controls later both convert through it.
class Scale
{
public:
    Scale(const Window &windowLayout, const QWidget &client);
    int length(int units) const;
    QPoint point(int x, int y) const { return {length(x), length(y)}; }
    QRect rect(const QRect &place) const;
    // Font heights of twips layouts are already pixels at 96 dpi.
    int fontPixels(int pixels) const { return m_pixels ? length(pixels) : pixels; }
    const QFont *windowFont() const { return m_pixels ? &m_font : nullptr; }

private:
    bool m_pixels;
    QFont m_font;
    int m_measured = 0;
    int m_reference = 0;
};

// Builds the controls of a layout table on `client`, which takes the client size as its fixed
// size: creation order is stacking order, later controls above earlier ones. Each control is
// named as its row. A window with a menu bar is its own client, its client area `clientTop`
// pixels below its top edge, under the bar: no container of its own stands between the window
// and its controls, where assistive technology would find an unnamed filler.
void buildControls(QWidget &client, const Window &windowLayout, std::span<const Control> rows, int clientTop = 0);

// Both steps for a window whose client area is the window itself: prepareWindow, then the
// controls.
void buildWindow(QWidget &window, const Window &windowLayout, std::span<const Control> rows);

// The control of a built window by its layout name, as the class the caller works with: for
// tests and for a forms layer that resolves its names once (a window's own code reaches its
// controls through the members its rows fill). A name the layout does not hold, or a control
// of another class, is a programming error: the look-up ends the program, naming the window,
// the name and the class asked for.
QWidget *findControl(const QWidget &window, QAnyStringView name, const QMetaObject &kind);
template<typename T>
T *control(const QWidget &window, QAnyStringView name)
{
    return static_cast<T *>(findControl(window, name, T::staticMetaObject));
}

// Ends the program with a look-up of a name that the window's layout does not hold.
[[noreturn]] void unknownName(const QString &window, const char *what, QStringView name);

} // namespace kit
