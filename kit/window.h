#pragma once

#include "kit/placement.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QRgb>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace kit {

// The unit a window's layout table is written in.
enum class Unit {
    Pixels96, // pixels on a 96 dpi screen, scaled on others by the window scaling rule
    Twips,    // 1/1440 inch
};

enum class TitleBar {
    MinimizeAndClose, // system menu, minimise and close; no maximise
    CloseOnly,        // the close box alone, no system menu
    Bare,             // a title and nothing else
};

// What a window is as a whole. Every window has a fixed frame: it keeps the size its layout
// gives it. It opens at `position` (the outer corner) or, without one, centred on the screen
// each time the program shows it.
struct Window
{
    const char16_t *name = u"";
    const char16_t *title = u"";
    Unit unit = Unit::Pixels96;
    int screenDpi = 0;  // Pixels96: logical dots per inch; 0: those of the screen it opens on
    QSize client;       // in the window's unit
    QRgb background = 0;
    TitleBar titleBar = TitleBar::MinimizeAndClose;
    bool dialogFrame = false;   // the thin frame of a dialog box where the system has one
    bool taskbarButton = true;
    // The task-bar button names the program (its title and icon), not this window, as the
    // button of the original platform's application window did. Windows only; an X11 task
    // bar names the window.
    bool programOnTaskbar = false;
    std::optional<QPoint> position = {}; // in the screen's own pixels, whatever its scaling
    std::vector<const char16_t *> tabOrder = {}; // the first one has the focus
};

// Names the window and gives it its frame, title and placement, without its controls. At
// every show a window without a task-bar button is kept off the task bar and an empty title
// reads empty in the window system.
void prepareWindow(QWidget &window, const Window &windowLayout);

// Every time the program shows a window it stands anew where its layout puts it: at its
// corner, or centred on its screen by its outer frame. This gives the same to a window no
// layout describes (a message box), whose frame stays as the toolkit made it but offers
// moving and closing only, and creates it at the centre.
void centreWhenShown(QWidget &window);

// Some window managers place a window where it was created and read no move made before it
// is mapped (weston's for Xwayland), so a window is created where it will stand: at its
// corner, or centred by its size. Its frame is not known before it is shown: the client's size
// stands for it until then, and the placing when shown and when the frame arrives corrects it
// where the window manager allows. Call it once the window has its size; it does nothing to a
// window that exists in the window system already.
void createWhereItStands(QWidget &window);

// The outer geometry, title bar and frame included, as the window system has it now; the
// widget's own copy of the frame can lag behind (or be wrong) just after the window is mapped.
QRect outerGeometry(const QWidget *window);

// Tests stand between the window system and the windows' idea of their frames, to make the
// report of a frame come late as it does on a loaded machine: given a window and the frame
// the window system reports now, what the windows are told. None: the report itself.
using FrameReport = std::function<QMargins(const QWidget &window, const QMargins &reported)>;
void setFrameReport(FrameReport report);

} // namespace kit
