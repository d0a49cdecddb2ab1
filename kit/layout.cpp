/*
 * Builds a window's controls from a table of rows. buildControls() makes each row's widget and
 * gives it font, colours and place, with a Scale turning layout units into pixels; once all
 * widgets exist, it fits their texts and chains the tab order. Containers are looked up by name
 * among the rows already built, so a container's row must come before the rows it holds. A name
 * the layout does not hold, or a control of the wrong class, ends the program through qFatal()
 * with a message naming both window and control.
 */
#include "kit/layout.h"

#include "kit/layouttext.h"
#include "kit/look.h"
#include "kit/outline.h"
#include "kit/units.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace kit {

namespace {

// Zero stands for "no colour given", so a row that wants black has to pass it with its alpha bits,
// 0xff000000; fromRgb() ignores the alpha afterwards.
void applyColours(QWidget *widget, QRgb foreground, QRgb background)
{
    if (foreground == 0 && background == 0)
        return;
    QPalette palette = widget->palette();
    if (foreground != 0) {
        // Labels, buttons and text boxes each draw their text with a different one of these roles.
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(role, QColor::fromRgb(foreground));
    }
    if (background == buttonFace) {
        // By role, not by value: it follows the scheme when the scheme changes.
        if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
            memo->viewport()->setBackgroundRole(QPalette::Button);
        else
            widget->setBackgroundRole(QPalette::Button);
        // A child widget does not paint its background by default, so the role alone would show
        // nothing.
        widget->setAutoFillBackground(true);
    } else if (background != 0) {
        // A text box is filled with its base colour; everything else with its window colour.
        if (qobject_cast<QPlainTextEdit *>(widget)) {
            palette.setColor(QPalette::Base, QColor::fromRgb(background));
        } else {
            palette.setColor(QPalette::Window, QColor::fromRgb(background));
            widget->setAutoFillBackground(true);
        }
    }
    widget->setPalette(palette);
}

// A caption with access keys ("&Změnit") as rich text with the letters underlined, for a
// label that shows them without being an accelerator itself; empty when it has none.
// `plain` gets the caption without the ampersands.
QString underlinedAccessKeys(const QString &caption, QString &plain)
{
    QString html;
    bool underlined = false;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The ++i steps onto the character after the ampersand, and the lines below then take that
        // one. So "&Save" underlines the S, "a&&b" gives a single plain ampersand, and an
        // ampersand at the very end is kept as it is.
        const bool key = caption.at(i) == u'&' && i + 1 < caption.size() && caption.at(++i) != u'&';
        plain += caption.at(i);
        const QString c = QString(caption.at(i)).toHtmlEscaped();
        html += key ? QStringLiteral("<u>") + c + QStringLiteral("</u>") : c;
        underlined = underlined || key;
    }
    return underlined ? html : QString();
}

QLabel *makeLabel(const Control &row, QWidget *parent)
{
    auto *label = new QLabel(parent);
    QString plain;
    const QString underlined = underlinedAccessKeys(str(row.text), plain);
    // The format is always set, as QLabel would otherwise guess it and could take a caption with
    // angle brackets for rich text.
    label->setTextFormat(underlined.isEmpty() ? Qt::PlainText : Qt::RichText);
    label->setText(underlined.isEmpty() ? str(row.text) : underlined);
    if (!underlined.isEmpty())
        label->setAccessibleName(plain);
    // A row may give only one direction: AlignHCenter alone becomes centred at the top, where
    // QLabel's own default would centre it vertically as well.
    Qt::Alignment align = row.align;
    if (!(align & Qt::AlignHorizontal_Mask))
        align |= Qt::AlignLeft;
    if (!(align & Qt::AlignVertical_Mask))
        align |= Qt::AlignTop;
    label->setAlignment(align);
    return label;
}

// Makes the widget for a row as a child of `parent`, which owns it. Only a picture box is entered
// in `insides` here, because its children go into an inner widget that the caller does not see;
// buildControls() enters the other containers.
QWidget *make(const Control &row, QWidget *parent, QHash<QString, QWidget *> &insides)
{
    const QString text = str(row.text);
    switch (row.kind) {
    case Kind::Label:
    case Kind::Image:
    case Kind::Picture: {
        QLabel *label = makeLabel(row, parent);
        if (row.picture)
            label->setPixmap(row.picture());
        return label;
    }
    case Kind::Button:
        return new QPushButton(text, parent);
    case Kind::CheckBox: {
        auto *check = new QCheckBox(text, parent);
        // Only a box that starts in the third state lets the user return to it. Values other than
        // 1 and 2 start unchecked.
        check->setTristate(row.value == 2);
        check->setCheckState(row.value == 1 ? Qt::Checked : row.value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        return check;
    }
    case Kind::RadioButton: {
        auto *radio = new QRadioButton(text, parent);
        radio->setChecked(row.value == 1);
        return radio;
    }
    case Kind::GroupBox:
        return new QGroupBox(text, parent);
    case Kind::Panel: {
        auto *panel = new QFrame(parent);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken); // one pixel: the default line width
        return panel;
    }
    case Kind::Memo:
        return new QPlainTextEdit(text, parent);
    case Kind::Line:
    case Kind::Shape:
        return new Outline(parent, row.kind == Kind::Shape, row.lineWidth);
    case Kind::PictureBox: {
        // A sunken frame whose inside holds controls and clips them, so a control moved
        // partly outside shows only its part within the box.
        auto *box = new QFrame(parent);
        box->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        // A QFrame takes no focus by default; this one takes it by Tab and by click.
        box->setFocusPolicy(Qt::StrongFocus);
        auto *inside = new QWidget(box);
        insides.insert(str(row.name), inside);
        // The colours go to the inside, and buildControls() leaves the frame around it alone.
        applyColours(inside, row.foreground, row.background);
        return box;
    }
    case Kind::Custom:
        return row.make(parent);
    }
    return nullptr;
}

// `origin`: where the row's coordinates begin in the parent, in pixels.
void place(QWidget *widget, const Control &row, const Scale &scale, QPoint origin)
{
    // For a line the width and height of the place are not a size but the end point: (10, 20, 100,
    // 20) runs from (10, 20) to (100, 20). A picture uses only the top left corner and takes its
    // size from the pixmap; without a pixmap it gets the whole rectangle like any other control.
    const QRect &p = row.place;
    if (row.kind == Kind::Line)
        static_cast<Outline *>(widget)->setSegment(origin + scale.point(p.left(), p.top()),
                                                   origin + scale.point(p.width(), p.height()));
    else if (row.kind == Kind::Picture && row.picture)
        widget->setGeometry(QRect(origin + scale.point(p.left(), p.top()), widget->sizeHint()));
    else
        widget->setGeometry(scale.rect(p).translated(origin));
}

} // namespace

Scale::Scale(const Window &windowLayout, const QWidget &client)
    : m_pixels(windowLayout.unit == Unit::Pixels96)
{
    // A layout in twips needs no font to measure by: length() and rect() convert it directly.
    if (!m_pixels)
        return;
    // The window font ("MS Sans Serif", 11 px at 96 dpi) follows the screen's dots per inch;
    // comparing against the substitute's own height at 96 dpi keeps a 96 dpi screen unscaled
    // whichever font stands in.
    const QString family = QStringLiteral("MS Sans Serif");
    // A layout can fix the dots per inch itself; otherwise the client's screen decides.
    const int dpi = windowLayout.screenDpi > 0 ? windowLayout.screenDpi : client.logicalDpiY();
    m_font = layoutFontPx(family, fontHeightForDpi(11, dpi));
    m_measured = QFontMetrics(m_font).height();
    m_reference = QFontMetrics(layoutFontPx(family, 11)).height();
}

int Scale::length(int units) const
{
    return m_pixels ? scaleLength(units, m_measured, m_reference) : twipsToPixels(units);
}

QRect Scale::rect(const QRect &p) const
{
    return m_pixels ? scaleRect(p, m_measured, m_reference) : twipsRect(p.left(), p.top(), p.width(), p.height());
}

namespace {

// Accepts the class asked for and classes derived from it. `control` must not be null, since the
// message reads its class name.
void requireKind(const QString &window, const QString &name, QWidget *control, const QMetaObject &kind)
{
    if (!kind.cast(control))
        qFatal("%s: the control %s is a %s, not a %s", qPrintable(window), qPrintable(name),
               control->metaObject()->className(), kind.className());
}

} // namespace

// Searches at every depth, so controls inside group boxes and picture boxes are found too. The
// result is never null, as a missing control ends the program.
QWidget *findControl(const QWidget &window, QAnyStringView name, const QMetaObject &kind)
{
    QWidget *found = window.findChild<QWidget *>(name.toString());
    if (!found)
        qFatal("%s: the layout holds no control named %s (a %s was asked for)", qPrintable(window.objectName()),
               qPrintable(name.toString()), kind.className());
    requireKind(window.objectName(), name.toString(), found, kind);
    return found;
}

// Does not return, and buildControls() relies on that: it goes on to use the pointer it has just
// found to be null.
void unknownName(const QString &window, const char *what, QStringView name)
{
    qFatal("%s: the layout holds no %s named %s", qPrintable(window), what, qPrintable(name.toString()));
}

// `clientTop` is a strip in pixels kept free above the layout, so it is added after scaling. With
// 30, the client grows by 30 and a row at top 0 lands at 30; rows inside a container are not
// shifted, as their container already is.
void buildControls(QWidget &client, const Window &windowLayout, std::span<const Control> rows, int clientTop)
{
    const Scale scale(windowLayout, client);
    if (const QFont *font = scale.windowFont())
        client.setFont(*font);
    client.setFixedSize(scale.length(windowLayout.client.width()),
                        clientTop + scale.length(windowLayout.client.height()));
    applyColours(&client, 0, windowLayout.background);

    const QString window = str(windowLayout.name);
    QHash<QString, QWidget *> built;
    QHash<QString, QWidget *> insides;
    std::vector<QWidget *> widgets;
    for (const Control &row : rows) {
        QWidget *parent = &client;
        if (row.parent) {
            parent = insides.value(str(row.parent));
            if (!parent)
                unknownName(window, "container", row.parent);
        }
        QWidget *widget = make(row, parent, insides);
        const QString name = str(row.name);
        widget->setObjectName(name);
        // These hold their children directly. A picture box must not be entered here, or its frame
        // would replace the inside that make() put under the same name.
        if (row.kind == Kind::GroupBox || row.kind == Kind::Panel)
            insides.insert(name, widget);
        if (row.font.family)
            widget->setFont(layoutFontPx(str(row.font.family), scale.fontPixels(row.font.pixels), row.font.bold));
        if (row.kind != Kind::PictureBox)
            applyColours(widget, row.foreground, row.background);
        if (row.accessibleName)
            widget->setAccessibleName(str(row.accessibleName));
        if (row.hint)
            widget->setToolTip(str(row.hint));
        place(widget, row, scale, row.parent ? QPoint() : QPoint(0, clientTop));
        // Has to follow place(): the contents rectangle depends on the size the frame has just
        // been given.
        if (row.kind == Kind::PictureBox)
            insides.value(name)->setGeometry(static_cast<QFrame *>(widget)->contentsRect());
        // Hidden explicitly, or the control would appear together with its window.
        if (!row.visible)
            widget->setVisible(false);
        // Checked before the pointer is handed over, so a row of the wrong kind stops here with
        // both class names.
        if (row.fills) {
            requireKind(window, name, widget, row.fills.kind());
            row.fills.fill(widget);
        }
        built.insert(name, widget);
        // One entry for each row in the same order, so widgets[i] belongs to rows[i] below.
        // `built` is keyed by name instead, where a later row replaces an earlier one of the same
        // name.
        widgets.push_back(widget);
    }
    // A pass of its own, because fitText() is given the whole list of widgets, which is complete
    // and placed only now.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A label without a fit of its own keeps the box of its layout, wider only where its
        // text would be cut off (on a scaled screen, or in a substitute font).
        if (rows[i].kind == Kind::Label && rows[i].fit == Fit::None)
            keepTextInside(static_cast<QLabel *>(widgets[i]));
        fitText(widgets[i], rows[i].fit, widgets);
        keepAccentsInside(widgets[i]);
    }

    // Chains neighbours in pairs: A, B, C becomes A to B, then B to C. The first name has no
    // predecessor and gets the focus instead. Controls left out of the list are not checked.
    QWidget *previous = nullptr;
    for (const char16_t *name : windowLayout.tabOrder) {
        QWidget *widget = built.value(str(name));
        if (!widget)
            unknownName(window, "control", name);
        if (previous)
            QWidget::setTabOrder(previous, widget);
        else
            widget->setFocus();
        previous = widget;
    }
}

void buildWindow(QWidget &window, const Window &windowLayout, std::span<const Control> rows)
{
    prepareWindow(window, windowLayout);
    // Comes before the centring, since it gives the window the size that the centre is worked out
    // from. A layout with a position of its own is not centred.
    buildControls(window, windowLayout, rows);
    if (!windowLayout.position)
        createAtCentre(window);
}

} // namespace kit
