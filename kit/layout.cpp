#include "kit/layout.h"

#include "kit/centring.h"
#include "kit/look.h"
#include "kit/units.h"
#include "kit/windowsystem.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace kit {

namespace {

QString str(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// The window's unit converted to pixels. Twips convert at the fixed rate (Qt scales
// device-independent pixels for the screen). Pixel layouts follow the window scaling rule,
// worked out once per window: the window font ("MS Sans Serif", 11 px at 96 dpi) follows the
// screen's dots per inch, and if its text height then differs from what the same font
// measures at 96 dpi, every edge, size and control font is multiplied by the ratio. Comparing
// against the substitute's own height keeps a 96 dpi screen unscaled whichever font stands in.
class Scale
{
public:
    explicit Scale(const Window &windowLayout)
        : m_pixels(windowLayout.unit == Unit::Pixels96)
    {
        if (!m_pixels)
            return;
        const QString family = QStringLiteral("MS Sans Serif");
        m_font = layoutFontPx(family, fontHeightForDpi(11, windowLayout.screenDpi));
        m_measured = QFontMetrics(m_font).height();
        m_reference = QFontMetrics(layoutFontPx(family, 11)).height();
    }
    int length(int units) const
    {
        return m_pixels ? scaleLength(units, m_measured, m_reference) : twipsToPixels(units);
    }
    QPoint point(int x, int y) const { return {length(x), length(y)}; }
    QRect rect(const QRect &p) const
    {
        return m_pixels ? scaleRect(p, m_measured, m_reference) : twipsRect(p.left(), p.top(), p.width(), p.height());
    }
    // Font heights of twips layouts are already pixels at 96 dpi.
    int fontPixels(int pixels) const { return m_pixels ? length(pixels) : pixels; }
    const QFont *windowFont() const { return m_pixels ? &m_font : nullptr; }

private:
    bool m_pixels;
    QFont m_font;
    int m_measured = 0;
    int m_reference = 0;
};

// A line segment or a rectangle outline, drawn in the system's window-text colour.
// Both are decoration without input, so they let the mouse through to what lies below.
class Outline : public QWidget
{
public:
    Outline(QWidget *parent, bool rectangle, int lineWidth)
        : QWidget(parent)
        , m_rectangle(rectangle)
        , m_lineWidth(std::max(1, lineWidth))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // End points relative to the parent, in pixels.
    void setSegment(QPoint from, QPoint to)
    {
        m_from = from;
        m_to = to;
        // The pen straddles the geometric line; keep room for it on every side.
        const int pad = m_lineWidth;
        setGeometry(QRect(from, to).normalized().adjusted(-pad, -pad, pad, pad));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor ink = palette().color(QPalette::WindowText);
        const int w = m_lineWidth;
        if (m_rectangle) {
            // The outline lies inside the shape's box, however wide it is.
            const QRect r = rect();
            painter.fillRect(QRect(r.left(), r.top(), r.width(), w), ink);
            painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), ink);
            painter.fillRect(QRect(r.left(), r.top(), w, r.height()), ink);
            painter.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), ink);
            return;
        }
        const QPoint offset = pos();
        const QPoint a = m_from - offset;
        const QPoint b = m_to - offset;
        // Lines run across or down. A 2-pixel line covers the pixel above and the one on it.
        const int lead = w / 2;
        if (a.y() == b.y())
            painter.fillRect(QRect(std::min(a.x(), b.x()), a.y() - lead, std::abs(b.x() - a.x()), w), ink);
        else
            painter.fillRect(QRect(a.x() - lead, std::min(a.y(), b.y()), w, std::abs(b.y() - a.y())), ink);
    }

private:
    bool m_rectangle;
    int m_lineWidth;
    QPoint m_from;
    QPoint m_to;
};

void applyColours(QWidget *widget, QRgb foreground, QRgb background)
{
    if (foreground == 0 && background == 0)
        return;
    QPalette palette = widget->palette();
    if (foreground != 0) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(role, QColor::fromRgb(foreground));
    }
    if (background != 0) {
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
    label->setTextFormat(underlined.isEmpty() ? Qt::PlainText : Qt::RichText);
    label->setText(underlined.isEmpty() ? str(row.text) : underlined);
    if (!underlined.isEmpty())
        label->setAccessibleName(plain);
    Qt::Alignment align = row.align;
    if (!(align & Qt::AlignHorizontal_Mask))
        align |= Qt::AlignLeft;
    if (!(align & Qt::AlignVertical_Mask))
        align |= Qt::AlignTop;
    label->setAlignment(align);
    return label;
}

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
        box->setFocusPolicy(Qt::StrongFocus);
        auto *inside = new QWidget(box);
        insides.insert(str(row.name), inside);
        applyColours(inside, row.foreground, row.background);
        return box;
    }
    case Kind::Custom:
        return row.make(parent);
    }
    return nullptr;
}

void place(QWidget *widget, const Control &row, const Scale &scale)
{
    const QRect &p = row.place;
    if (row.kind == Kind::Line)
        static_cast<Outline *>(widget)->setSegment(scale.point(p.left(), p.top()),
                                                   scale.point(p.width(), p.height()));
    else if (row.kind == Kind::Picture && row.picture)
        widget->setGeometry(QRect(scale.point(p.left(), p.top()), widget->sizeHint()));
    else
        widget->setGeometry(scale.rect(p));
}

// Sizes a label to what it needs to show its whole text, keeping its top left corner (a
// word-wrapping label keeps its width and takes the height of its lines). Where the text
// would pass `right`, the font is narrowed a little instead of the text being cut off.
void fitToText(QLabel *label, int right = std::numeric_limits<int>::max())
{
    if (label->wordWrap()) {
        label->resize(label->width(), label->heightForWidth(label->width()));
        return;
    }
    constexpr int minimumStretch = 85; // narrower than this reads as a different face
    const qint64 room = qint64(right) - label->x();
    const int natural = label->sizeHint().width();
    if (natural > room && natural > 0) {
        // Start from the proportional stretch, then step while glyph rounding still
        // overflows: every stretch tried loads a font of its own, which costs start-up.
        QFont font = label->font();
        int stretch = std::max<int>(minimumStretch, int(room * 100 / natural));
        for (;;) {
            font.setStretch(stretch);
            label->setFont(font);
            if (stretch <= minimumStretch || label->sizeHint().width() <= room)
                break;
            --stretch;
        }
    }
    label->resize(label->sizeHint());
}

// Where a label's text must end: inside a group box's 2-pixel frame with a gap, else the
// parent's edge.
int innerRight(const QWidget *parent)
{
    return parent->width() - (qobject_cast<const QGroupBox *>(parent) ? 3 : 0);
}

void fit(QWidget *widget, Fit how, const std::vector<QWidget *> &siblings)
{
    auto *label = qobject_cast<QLabel *>(widget);
    switch (how) {
    case Fit::None:
        break;
    case Fit::Wrap:
        label->setWordWrap(true);
        break;
    case Fit::WrapHeight:
        label->setWordWrap(true);
        fitToText(label);
        break;
    case Fit::ToText:
        fitToText(label, innerRight(label->parentWidget()));
        break;
    case Fit::GrowToText: {
        const int wanted = widget->sizeHint().width();
        if (wanted <= widget->width())
            break;
        int room = widget->parentWidget()->width() - widget->x();
        for (const QWidget *other : siblings) {
            const bool besideIt = other->x() > widget->x() && other->parentWidget() == widget->parentWidget()
                && other->y() < widget->geometry().bottom() && other->geometry().bottom() > widget->y();
            if (besideIt)
                room = std::min(room, other->x() - widget->x() - 1);
        }
        widget->resize(std::min(wanted, room), widget->height());
        break;
    }
    }
}

// Accents on capitals reach above the ascent of some substitute faces, and a one-line text
// drawn from the top of its label would lose them to the label's edge: the line moves down
// by that much where the box has the room.
void keepAccentsInside(QWidget *widget)
{
    auto *label = qobject_cast<QLabel *>(widget);
    if (!label || label->wordWrap() || label->textFormat() != Qt::PlainText || !(label->alignment() & Qt::AlignTop))
        return;
    const QFontMetrics metrics(label->font());
    const int overshoot = -(metrics.ascent() + metrics.tightBoundingRect(label->text()).top());
    if (overshoot > 0 && metrics.height() + overshoot <= label->height())
        label->setContentsMargins(0, overshoot, 0, 0);
}

// Watches a window's show events for what its frame and placement need of the native
// window, which exists by then but is not yet mapped.
class ShowWatch : public QObject
{
public:
    ShowWatch(QWidget &window, const Window &windowLayout)
        : QObject(&window)
        , m_window(window)
        , m_withoutSystemMenu(windowLayout.titleBar == TitleBar::CloseOnly)
        , m_taskbarButton(windowLayout.taskbarButton)
    {
        setObjectName(QStringLiteral("kit.showwatch"));
        window.installEventFilter(this);
    }

    bool centrePending = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_window || event->type() != QEvent::Show)
            return false;
        QWindow *handle = m_window.windowHandle();
        // QWidget gives every window with a close box the full system menu, and with it the
        // icon in the title bar; the native window is told to do without.
        if (m_withoutSystemMenu && handle)
            handle->setFlags(handle->flags() & ~Qt::WindowSystemMenuHint);
        if (!m_taskbarButton)
            keepOffTaskbar(&m_window);
        if (m_window.windowTitle().isEmpty())
            showEmptyTitle(&m_window);
        if (centrePending) {
            centrePending = false;
            centreOnScreen(&m_window);
        }
        return false;
    }

private:
    QWidget &m_window;
    bool m_withoutSystemMenu;
    bool m_taskbarButton;
};

// Some window managers place a window where it was created and read no move made before it
// is mapped (weston's for Xwayland), so a centred window is created at the centre already. Its
// frame is not known before it is shown: the client's size stands for it until then, and the
// centring when shown and when the frame arrives corrects it where the window manager allows.
void createAtCentre(QWidget &window)
{
    if (window.testAttribute(Qt::WA_WState_Created))
        return;
    if (const QScreen *screen = window.screen())
        window.move(centredPosition(screen->geometry(), window.size()));
}

ShowWatch *showWatch(QWidget &window)
{
    return static_cast<ShowWatch *>(
        window.findChild<QObject *>(QStringLiteral("kit.showwatch"), Qt::FindDirectChildrenOnly));
}

Qt::WindowFlags frameFlags(const Window &windowLayout)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (windowLayout.titleBar) {
    case TitleBar::MinimizeAndClose:
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        break;
    case TitleBar::CloseOnly:
        // On Windows only a dialog-type window gets the close box without the icon in the
        // title bar; elsewhere a dialog-type window without an owner may be left off the task
        // bar, so there the window stays a plain top-level one.
#ifdef Q_OS_WIN
        flags = (flags & ~Qt::Window) | Qt::Dialog;
#endif
        flags |= Qt::WindowCloseButtonHint;
        break;
    case TitleBar::Bare:
        break;
    }
    if (windowLayout.dialogFrame)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
#ifdef Q_OS_WIN
    // A tool window has no task-bar button there and stays an independent window; elsewhere
    // the window state keeps it off (see ShowWatch).
    if (!windowLayout.taskbarButton)
        flags |= Qt::Tool;
#endif
    return flags;
}

} // namespace

QWidget *Controls::operator[](QStringView name) const
{
    const auto found = m_widgets.constFind(name.toString());
    if (found == m_widgets.constEnd())
        unknownName(m_window, "control", name);
    return found.value();
}

void unknownName(const QString &window, const char *what, QStringView name)
{
    qFatal("%s: the layout holds no %s named %s", qPrintable(window), what, qPrintable(name.toString()));
}

void prepareWindow(QWidget &window, const Window &windowLayout)
{
    window.setObjectName(str(windowLayout.name));
    window.setWindowFlags(frameFlags(windowLayout));
    window.setWindowTitle(str(windowLayout.title));
    auto *watch = new ShowWatch(window, windowLayout);
    if (windowLayout.position)
        window.move(*windowLayout.position);
    else
        watch->centrePending = true;
}

Controls buildControls(QWidget &client, const Window &windowLayout, std::span<const Control> rows)
{
    const Scale scale(windowLayout);
    if (const QFont *font = scale.windowFont())
        client.setFont(*font);
    client.setFixedSize(scale.length(windowLayout.client.width()), scale.length(windowLayout.client.height()));
    applyColours(&client, 0, windowLayout.background);

    Controls controls(str(windowLayout.name));
    QHash<QString, QWidget *> insides;
    std::vector<QWidget *> built;
    for (const Control &row : rows) {
        QWidget *parent = &client;
        if (row.parent) {
            parent = insides.value(str(row.parent));
            if (!parent)
                unknownName(controls.window(), "container", row.parent);
        }
        QWidget *widget = make(row, parent, insides);
        const QString name = str(row.name);
        widget->setObjectName(name);
        if (row.kind == Kind::GroupBox || row.kind == Kind::Panel)
            insides.insert(name, widget);
        if (row.font.family)
            widget->setFont(layoutFontPx(str(row.font.family), scale.fontPixels(row.font.pixels), row.font.bold));
        if (row.kind != Kind::PictureBox)
            applyColours(widget, row.foreground, row.background);
        if (row.accessibleName)
            widget->setAccessibleName(str(row.accessibleName));
        else if (row.kind == Kind::Line)
            widget->setAccessibleName(QStringLiteral("čára"));
        else if (row.kind == Kind::Shape)
            widget->setAccessibleName(QStringLiteral("rámeček"));
        if (row.hint)
            widget->setToolTip(str(row.hint));
        place(widget, row, scale);
        if (row.kind == Kind::PictureBox)
            insides.value(name)->setGeometry(static_cast<QFrame *>(widget)->contentsRect());
        if (!row.visible)
            widget->setVisible(false);
        controls.insert(name, widget);
        built.push_back(widget);
        if (row.into)
            row.into(widget);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        fit(built[i], rows[i].fit, built);
        keepAccentsInside(built[i]);
    }

    QWidget *previous = nullptr;
    for (const char16_t *name : windowLayout.tabOrder) {
        QWidget *widget = controls[name];
        if (previous)
            QWidget::setTabOrder(previous, widget);
        else
            widget->setFocus();
        previous = widget;
    }
    return controls;
}

Controls buildWindow(QWidget &window, const Window &windowLayout, std::span<const Control> rows)
{
    prepareWindow(window, windowLayout);
    Controls controls = buildControls(window, windowLayout, rows);
    if (!windowLayout.position)
        createAtCentre(window);
    return controls;
}

void autoSize(QLabel *label)
{
    const QFontMetrics metrics(label->font());
    label->resize(metrics.horizontalAdvance(label->text()), metrics.height());
}

QFont largestFittingFont(QFont font, const QStringList &texts, int room, int smallestPixels)
{
    const auto widest = [&texts](const QFont &candidate) {
        const QFontMetrics metrics(candidate);
        int widestText = 0;
        for (const QString &text : texts)
            widestText = std::max(widestText, metrics.horizontalAdvance(text));
        return widestText;
    };
    while (widest(font) > room && font.pixelSize() > smallestPixels)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void centreWhenShown(QWidget &window)
{
    showWatch(window)->centrePending = true;
    createAtCentre(window);
}

} // namespace kit
