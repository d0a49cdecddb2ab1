/*
 * Lays out the bill as one table in twips and fills in the labels that change. Loading builds the
 * controls, then bindEvents takes the label pointers, then Form_Load writes the dates; setAmount
 * uses the same pointers, so it must come after loading. The button and a close request both lead
 * to Command1_Click, which ends the whole program instead of unloading this window alone.
 */
#include "tikot/billwindow.h"

#include "tikot/forms/runtime.h"
#include "tikot/pictures.h"

#include <QCloseEvent>

namespace tikot {

namespace {

using forms::line;
using kit::Kind;

kit::Control label(const char16_t *name, int left, int top, int width, const char16_t *text,
                  Qt::Alignment align = Qt::AlignLeft)
{
    return {.kind = Kind::Label, .name = name, .place = {left, top, width, 255},
            .text = text, .align = align};
}

// Takes a corner and a size, unlike line(), which takes two end points.
kit::Control frame(const char16_t *name, int left, int top, int width, int height, int lineWidth = 1)
{
    return {.kind = Kind::Shape, .name = name, .place = {left, top, width, height},
            .lineWidth = lineWidth};
}

forms::FormLayout billLayout()
{
    forms::FormLayout layout;
    // Command1 heads the tab order, so showForm gives it the focus and Enter presses it through
    // the base class's event filter. With no cancelButton set, Esc presses nothing.
    layout.window = {.name = u"Form2", .title = u"Vyúčtování ", .unit = kit::Unit::Twips, .client = {9060, 4905},
                     .background = qRgb(128, 255, 255), .titleBar = kit::TitleBar::Bare,
                     .tabOrder = {u"Command1"}};
    // Label12, Label13 and Label21 stay empty until Form_Load, and Label16 and Label19 show 0
    // until setAmount. bindEvents finds them by name, so a name changed here must change there
    // too, or loading ends the program.
    layout.controls = {
        {.kind = Kind::Button, .name = u"Command1", .place = {240, 4320, 1455, 375},
         .text = u"Tak dobře ..."},
        label(u"Label12", 2040, 2880, 1335, u"", Qt::AlignHCenter),
        label(u"Label21", 6960, 2400, 1335, u"", Qt::AlignHCenter),
        label(u"Label20", 6960, 2160, 1335, u"Praha 02", Qt::AlignHCenter),
        frame(u"Shape4", 6840, 2040, 1575, 735),
        label(u"Label19", 5880, 4200, 1095, u"0", Qt::AlignRight),
        label(u"Label18", 3840, 4200, 1455, u"Celkem k platbě Kč"),
        frame(u"Shape3", 3720, 4080, 3495, 495, 2),
        label(u"Label17", 6840, 3600, 495, u"Kč"),
        label(u"Label16", 5640, 3600, 1095, u"0", Qt::AlignRight),
        line(u"Line4", 240, 3480, 8760, 3480, 2),
        label(u"Label15", 1200, 3600, 2295, u"Hovory spoj autom 2.4 Kč/imp"),
        label(u"Label13", 3600, 2880, 1935, u"", Qt::AlignHCenter),
        label(u"Label11", 3600, 2400, 1935, u"Datum vystavení dokladu", Qt::AlignHCenter),
        line(u"Line3", 3480, 2280, 3480, 3240),
        label(u"Label10", 2040, 2400, 1335, u"Účtovací období", Qt::AlignHCenter),
        line(u"Line2", 1920, 2760, 5640, 2760),
        frame(u"Shape2", 1920, 2280, 3735, 975),
        {.kind = Kind::Label, .name = u"Label9", .place = {240, 1800, 6135, 375},
         .text = u"VYÚČTOVÁNÍ ZA TELEKOMUNIKAČNÍ SLUŽBY", .font = {u"MS Sans Serif", 16, true}},
        label(u"Label8", 5520, 1200, 3135, u"160 00 Praha 6", Qt::AlignHCenter),
        label(u"Label7", 5520, 960, 3135, u"Vymyšlená 12", Qt::AlignHCenter),
        label(u"Label5", 5520, 720, 3135, u"Vážený zákazník", Qt::AlignHCenter),
        frame(u"Shape1", 5400, 480, 3375, 1215, 3),
        line(u"Line1", 240, 1680, 5280, 1680),
        label(u"Label4", 240, 1440, 1815, u"130 00 Praha 3"),
        label(u"Label3", 240, 1200, 1815, u"Spojovací 1"),
        label(u"Label2", 240, 960, 1815, u"oblast Praha, o.z."),
        {.kind = Kind::Label, .name = u"Label1", .place = {240, 720, 2175, 255},
         .text = u"SPT TELECOM, a.s.", .font = {u"MS Sans Serif", 13, true}},
        {.kind = Kind::Picture, .name = u"Image1", .place = {120, 120, 2400, 570},
         .picture = &operatorLogo, .accessibleName = u"Logo SPT TELECOM"},
    };
    return layout;
}

} // namespace

Form2::Form2(forms::Runtime &runtime)
    : forms::Form(runtime, billLayout())
{
}

void Form2::bindEvents()
{
    onClick(u"Command1", [this] { Command1_Click(); });
    // Inside the class, label() is Form::label, the lookup by name; it hides the table helper
    // above.
    m_period = label(u"Label12");
    m_issued = label(u"Label13");
    m_issuedBox = label(u"Label21");
    m_charge = label(u"Label16");
    m_total = label(u"Label19");
}

// The price arrives as finished text and goes unchanged to both labels; nothing is added up here.
void Form2::setAmount(const QString &price)
{
    setText(m_charge, price);
    setText(m_total, price);
}

void Form2::Form_Load()
{
    // Read anew for each pattern, as the dates of a printed bill would be.
    const QString month = runtime().formatNow(QStringLiteral("mm"));
    const QString year = runtime().formatNow(QStringLiteral("yyyy"));
    const QString issued = runtime().formatNow(QStringLiteral("dd.mm.yyyy"));
    // Both labels get the one string read above, so the two dates agree even if midnight passes
    // during loading.
    setText(m_issued, issued);
    setText(m_issuedBox, issued);
    setText(m_period, month + u'/' + year);
}

void Form2::Command1_Click()
{
    runtime().end();
}

void Form2::closeEvent(QCloseEvent *event)
{
    // The bill has no close button; a close request from the keyboard (Alt+F4) or the
    // window manager is taken as its only way out, which ends the program.
    event->ignore();
    // stopAndHide clears this flag before hiding the window, so a close event arriving then does
    // nothing.
    if (isLoaded())
        run([this] { Command1_Click(); });
}

} // namespace tikot
