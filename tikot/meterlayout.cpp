/*
 * Describes the meter window as plain data, which Form1's constructor hands to its forms::Form
 * base. Positions and sizes are in twips, 15 to a pixel at 96 dpi. The names double as the keys by
 * which Form1 binds handlers and sets texts, so a rename here has to be repeated in
 * meterwindow.cpp. One hint table serves both the layout's hints and Form1::showHint, which keeps
 * the two texts alike.
 */
#include "tikot/meterlayout.h"

namespace tikot {

namespace {

using forms::line;
using kit::Kind;

constexpr QRgb navy = qRgb(0, 0, 128);
constexpr QRgb darkGreen = qRgb(0, 128, 0);
constexpr QRgb red = qRgb(255, 0, 0);
constexpr QRgb lightGrey = qRgb(192, 192, 192);
constexpr QRgb black = qRgb(0, 0, 0);

// "Times New Roman" 9.75 pt and 20.25 pt at 96 dpi.
constexpr kit::Font smallFont{u"Times New Roman", 13, false};
// Pixels are points times 96 / 72: 20.25 pt makes 27, as 9.75 pt makes 13 above.
constexpr kit::Font largeFont{u"Times New Roman", 27, false};
constexpr kit::Font largeBold{u"Times New Roman", 27, true};

// What a control says while the pointer is over it: as its tool tip, and in Label21 through
// the control's mouse-move handler.
struct Hint
{
    const char16_t *control;
    const char16_t *text;
};
// These six are the controls for which Form1::bindEvents sets a mouse-move handler; a further row
// needs a handler of its own before its text can reach Label21.
constexpr Hint hints[] = {
    {u"Command1", u"Spustí program"},
    {u"Command3", u"Ukončí program a zobrazí vyúčtování"},
    {u"Label1", u"Doba přístupu v sekundách"},
    {u"Label2", u"Doba přístupu v minutách"},
    {u"Label3", u"Doba přístupu v hodinách"},
    {u"Label4", u"Cena provolaných tikotů"},
};

} // namespace

const char16_t *hintOf(QStringView control)
{
    for (const Hint &hint : hints) {
        // Compares characters, not addresses: callers pass literals of their own.
        if (control == QStringView(hint.control))
            return hint.text;
    }
    return nullptr;
}

namespace {

// Builds one of the three time counters, which share row, size and look and differ in name and
// left edge. Form1 writes the numbers without leading zeros, so right alignment keeps the units
// digit in place when 9 turns to 10.
kit::Control counter(const char16_t *name, int left)
{
    return {.kind = Kind::Label, .name = name, .place = {left, 1440, 495, 375},
            .text = u"0", .font = largeBold, .foreground = red, .background = lightGrey,
            .align = Qt::AlignRight, .hint = hintOf(name)};
}

} // namespace

// The check box values are the defaults Form1 reads: Check1 at 0 means Start does not minimise the
// window, Check2 at 1 makes Stop show the bill instead of ending the run at once.
forms::FormLayout meterLayout()
{
    forms::FormLayout layout;
    // 6735 by 3240 twips is 449 by 216 pixels. The tab order is listed by name because it differs
    // from the creation order below, where Check2 comes first.
    layout.window = {.name = u"Form1", .unit = kit::Unit::Twips, .client = {6735, 3240},
                     .titleBar = kit::TitleBar::MinimizeAndClose,
                     .tabOrder = {u"Command1", u"Command3", u"Check1", u"Check2"}};
    // In creation order, so that later controls lie above earlier ones. The values the
    // meter computes with are fields of its state, not hidden labels.
    layout.controls = {
        {.kind = Kind::CheckBox, .name = u"Check2", .place = {6120, 750, 255, 195},
         .value = 1, .accessibleName = u"Po stopnutí zobrazit vyúčtování"},
        {.kind = Kind::CheckBox, .name = u"Check1", .place = {2520, 750, 255, 195},
         .foreground = black, .background = lightGrey, .value = 0, .accessibleName = u"Po startu minimalizovat"},
        {.kind = Kind::Button, .name = u"Command3", .place = {3000, 2640, 1575, 375},
         .text = u"Stop && Konec", .hint = hintOf(u"Command3")},
        {.kind = Kind::Button, .name = u"Command1", .place = {2160, 2640, 855, 375},
         .text = u"Start", .hint = hintOf(u"Command1")},
        line(u"Line8", 5880, 600, 5880, 1080),
        line(u"Line3", 3000, 600, 3000, 1080, 2),
        {.kind = Kind::Label, .name = u"Label19", .place = {3120, 720, 2655, 255},
         .text = u"Po stopnutí zobrazit vyúčtování :", .font = smallFont, .align = Qt::AlignHCenter},
        {.kind = Kind::Label, .name = u"Label17", .place = {240, 720, 1935, 255},
         .text = u"Po startu minimalizovat:", .font = smallFont, .foreground = navy, .align = Qt::AlignHCenter},
        line(u"Line7", 2040, 120, 2040, 600),
        line(u"Line6", 4200, 120, 4200, 600),
        {.kind = Kind::Label, .name = u"Label22", .place = {3480, 240, 615, 255},
         .text = u"Provoz:", .font = smallFont, .foreground = navy},
        line(u"Line5", 3360, 135, 3360, 600, 2),
        {.kind = Kind::Label, .name = u"Label21", .place = {4320, 3120, 975, 255},
         .text = u"", .font = smallFont, .align = Qt::AlignHCenter, .visible = false},
        line(u"Line4", 2280, 600, 2280, 1080),
        line(u"Line2", 960, 120, 960, 600),
        line(u"Line1", 120, 600, 6600, 600, 2),
        {.kind = Kind::Label, .name = u"Label15", .place = {960, 1920, 2295, 375},
         .text = u"Cena hovoru:", .font = largeFont, .foreground = darkGreen, .background = lightGrey},
        {.kind = Kind::Shape, .name = u"Shape1", .place = {120, 120, 6495, 975},
         .lineWidth = 2},
        {.kind = Kind::Label, .name = u"Label14", .place = {4320, 240, 2175, 255},
         .text = u"Klepněte na Start", .font = smallFont, .align = Qt::AlignHCenter},
        {.kind = Kind::Label, .name = u"Label12", .place = {5040, 1920, 495, 375},
         .text = u"Kč", .font = largeFont, .foreground = navy},
        {.kind = Kind::Label, .name = u"Label11", .place = {2160, 240, 1095, 255},
         .text = u"", .font = smallFont, .align = Qt::AlignHCenter},
        {.kind = Kind::Label, .name = u"Label10", .place = {1080, 240, 855, 255},
         .text = u"", .font = smallFont, .align = Qt::AlignHCenter},
        {.kind = Kind::Label, .name = u"Label9", .place = {240, 240, 615, 255},
         .text = u"Datum:", .font = smallFont, .foreground = navy},
        {.kind = Kind::Label, .name = u"Label8", .place = {5040, 1440, 735, 375},
         .text = u"/hod", .font = largeFont, .foreground = navy},
        {.kind = Kind::Label, .name = u"Label7", .place = {840, 1440, 2415, 375},
         .text = u"Délka hovoru:", .font = largeFont, .foreground = darkGreen},
        {.kind = Kind::Label, .name = u"Label6", .place = {3720, 1440, 135, 375},
         .text = u":", .font = largeBold},
        {.kind = Kind::Label, .name = u"Label5", .place = {4320, 1440, 135, 375},
         .text = u":", .font = largeBold},
        {.kind = Kind::Label, .name = u"Label4", .place = {3720, 1920, 1215, 375},
         .text = u"0", .font = largeBold, .foreground = red, .align = Qt::AlignRight,
         .hint = hintOf(u"Label4")},
        counter(u"Label3", 3240),
        counter(u"Label2", 3840),
        counter(u"Label1", 4440),
    };
    // Name, period in milliseconds, and whether the timer runs from the load. Timer1 and Timer2,
    // the clock and the charging of the call, wait for Form1::Start; Timer6 and Timer7 wait for
    // Timer8, which enables the one that fits the traffic level.
    layout.timers = {
        {u"Timer8", 1000, true},  {u"Timer7", 1000, false}, {u"Timer6", 1000, false},
        {u"Timer5", 1000, false}, {u"Timer4", 1000, true},  {u"Timer3", 1000, true},
        {u"Timer2", 1000, false}, {u"Timer1", 1000, false},
    };
    // A single ampersand marks the next letter as the access key: S, t and o here. The doubled one
    // in Command3's text shows as one plain ampersand.
    layout.menu = {
        {u"mnustart", u"&Start"},
        {u"mnustop", u"S&top "},
        {u"mnuabout", u"Něco &o..."},
    };
    return layout;
}


} // namespace tikot
