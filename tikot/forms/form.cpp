#include "tikot/forms/form.h"

#include "tikot/forms/program.h"
#include "kit/centring.h"
#include "kit/look.h"
#include "kit/scheduler.h"
#include "kit/units.h"
#include "kit/windowsystem.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

namespace {

QString str(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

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
        const int lead = w / 2; // a 2-pixel line covers the pixel above and the one on it
        if (a.y() == b.y()) {
            painter.fillRect(QRect(std::min(a.x(), b.x()), a.y() - lead, std::abs(b.x() - a.x()), w), ink);
        } else if (a.x() == b.x()) {
            painter.fillRect(QRect(a.x() - lead, std::min(a.y(), b.y()), w, std::abs(b.y() - a.y())), ink);
        } else {
            painter.setPen(QPen(ink, w));
            painter.drawLine(a, b);
        }
    }

private:
    bool m_rectangle;
    int m_lineWidth;
    QPoint m_from;
    QPoint m_to;
};

// A picture box: a sunken frame whose inside holds controls and clips them, so a control
// moved partly outside shows only its part within the box.
class PictureBox : public QFrame
{
public:
    explicit PictureBox(QWidget *parent)
        : QFrame(parent)
        , m_inside(new QWidget(this))
    {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        setFocusPolicy(Qt::StrongFocus);
    }
    QWidget *inside() const { return m_inside; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QFrame::resizeEvent(event);
        m_inside->setGeometry(contentsRect());
    }

private:
    QWidget *m_inside;
};

void applyColours(QWidget *widget, QRgb foreground, QRgb background)
{
    QPalette palette = widget->palette();
    if (foreground != 0) {
        palette.setColor(QPalette::WindowText, QColor::fromRgb(foreground));
        palette.setColor(QPalette::ButtonText, QColor::fromRgb(foreground));
        palette.setColor(QPalette::Text, QColor::fromRgb(foreground));
    }
    if (background != 0) {
        palette.setColor(QPalette::Window, QColor::fromRgb(background));
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

bool isActivationKey(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
}

} // namespace

Form::Form(Program &program, FormLayout formLayout)
    : QWidget(nullptr)
    , m_program(program)
    , m_layout(std::move(formLayout))
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
#ifdef Q_OS_WIN
    // A tool window has no task-bar button there and stays an independent window.
    if (!m_layout.taskbarButton)
        flags |= Qt::Tool;
#endif
    if (m_layout.titleBar == TitleBar::NoMaximize)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowTitle(str(m_layout.title));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A fixed single border: the window keeps the size its layout gives it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (!m_layout.menu.empty()) {
        m_menuBar = new QMenuBar(this);
        layout->setMenuBar(m_menuBar);
    }

    for (const TimerLayout &t : m_layout.timers) {
        auto timer = std::make_unique<kit::Timer>(m_program.scheduler(), t.intervalMs);
        m_timerByName.insert(str(t.name), timer.get());
        m_timers.push_back(std::move(timer));
    }
    m_program.add(this);
}

Form::~Form()
{
    m_program.remove(this);
}

void Form::build()
{
    // A fresh load starts from the layout: the controls of an earlier load go away. Loads
    // come from another window's handler, never from one of this window's own controls.
    delete m_client;
    m_controls.clear();
    m_tops.clear();
    m_mouseMoveHandlers.clear();

    m_client = new QWidget(this);
    m_client->setFixedSize(kit::twipsToPixels(m_layout.clientWidth), kit::twipsToPixels(m_layout.clientHeight));
    if (m_layout.background != 0)
        applyColours(m_client, 0, m_layout.background);
    layout()->addWidget(m_client);

    QHash<QString, QWidget *> insides;
    for (const ControlLayout &c : m_layout.controls) {
        QWidget *parent = c.parent ? insides.value(str(c.parent), m_client) : m_client;
        const QString name = str(c.name);
        QWidget *widget = nullptr;
        switch (c.kind) {
        case Kind::Label: {
            auto *label = new QLabel(str(c.text), parent);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment((c.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
            label->setMargin(0);
            label->setIndent(0);
            widget = label;
            break;
        }
        case Kind::Button: {
            auto *button = new QPushButton(str(c.text), parent);
            button->setFocusPolicy(Qt::StrongFocus);
            button->installEventFilter(this);
            widget = button;
            break;
        }
        case Kind::CheckBox: {
            auto *check = new QCheckBox(str(c.text), parent);
            check->setTristate(c.value == 2);
            check->setCheckState(c.value == 1 ? Qt::Checked : c.value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
            widget = check;
            break;
        }
        case Kind::Line:
        case Kind::Shape: {
            auto *outline = new Outline(parent, c.kind == Kind::Shape, c.lineWidth);
            widget = outline;
            break;
        }
        case Kind::PictureBox: {
            auto *box = new PictureBox(parent);
            insides.insert(name, box->inside());
            applyColours(box->inside(), c.foreground, c.background);
            widget = box;
            break;
        }
        case Kind::Picture: {
            auto *picture = new QLabel(parent);
            if (c.picture)
                picture->setPixmap(c.picture());
            widget = picture;
            break;
        }
        }
        widget->setObjectName(name);
        if (c.font.family)
            widget->setFont(kit::layoutFontPx(str(c.font.family), c.font.pixelHeight, c.font.bold));
        if (c.kind != Kind::PictureBox)
            applyColours(widget, c.foreground, c.background);
        if (c.accessibleName)
            widget->setAccessibleName(str(c.accessibleName));
        else if (c.kind == Kind::Line)
            widget->setAccessibleName(QStringLiteral("čára"));
        else if (c.kind == Kind::Shape)
            widget->setAccessibleName(QStringLiteral("rámeček"));
        if (c.hint)
            widget->setToolTip(str(c.hint));

        // Geometry in twips, converted in one place.
        if (c.kind == Kind::Line) {
            static_cast<Outline *>(widget)->setSegment(
                QPoint(kit::twipsToPixels(c.left), kit::twipsToPixels(c.top)),
                QPoint(kit::twipsToPixels(c.width), kit::twipsToPixels(c.height)));
        } else if (c.kind == Kind::Picture && c.picture) {
            // A picture shows at its natural size.
            widget->setGeometry(QRect(QPoint(kit::twipsToPixels(c.left), kit::twipsToPixels(c.top)),
                                      widget->sizeHint()));
        } else {
            widget->setGeometry(kit::twipsRect(c.left, c.top, c.width, c.height));
        }
        m_tops.insert(name, c.top);
        widget->setVisible(c.visible);
        m_controls.insert(name, widget);
    }

    QWidget *previous = nullptr;
    for (const char16_t *name : m_layout.tabOrder) {
        QWidget *widget = control(name);
        if (previous && widget)
            setTabOrder(previous, widget);
        previous = widget;
    }

    if (m_menuBar) {
        m_menuBar->clear();
        m_menuItems.clear();
        for (const MenuItemLayout &item : m_layout.menu) {
            QAction *action = m_menuBar->addAction(str(item.text));
            action->setObjectName(str(item.name));
            m_menuItems.insert(str(item.name), action);
        }
    }
    for (const auto &timer : m_timers)
        timer->setOnTick({});
}

void Form::load()
{
    if (m_loaded || m_program.hasEnded())
        return;
    build();
    bindEvents();
    m_loaded = true;
    // Timers start with the window, in the order of the layout.
    for (const TimerLayout &t : m_layout.timers) {
        kit::Timer *timer = m_timerByName.value(str(t.name));
        timer->setEnabled(false);
        timer->setEnabled(t.enabled);
    }
    run([this] { Form_Load(); });
}

void Form::showForm()
{
    const bool wasLoaded = m_loaded;
    load();
    if (!m_loaded || m_program.hasEnded())
        return;
    if (wasLoaded && isVisible()) {
        // Already open: it stays as it is, only brought to the user's attention. A window
        // the window manager has minimised comes back, since one without a taskbar button
        // could not be reached any other way.
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
        return;
    }
    adjustSize();
    // Centred before the native window is mapped, so that the window system places it
    // there from the start; the frame, once reported, brings one more centring.
    create();
    kit::centreOnScreen(this);
    if (!m_layout.taskbarButton)
        kit::keepOffTaskbar(this);
    if (windowTitle().isEmpty())
        kit::showEmptyTitle(this);
    show();
    // A window that opens takes the keyboard, as on the desktop being imitated. Qt leaves
    // a window without a taskbar button (the About window) inactive when it is shown, so
    // its access keys and Esc would go to the meter behind it.
    activateWindow();
    if (!m_layout.tabOrder.empty()) {
        if (QWidget *first = control(m_layout.tabOrder.front()))
            first->setFocus(Qt::OtherFocusReason);
    }
}

void Form::unload()
{
    if (!m_loaded)
        return;
    stopAndHide();
    m_program.formUnloaded();
}

void Form::stopAndHide()
{
    m_loaded = false;
    for (const auto &timer : m_timers)
        timer->setEnabled(false);
    m_hiding = true;
    hide();
    m_hiding = false;
}

void Form::closeEvent(QCloseEvent *event)
{
    // The window disappears by unloading; Qt only gets to hide it.
    event->ignore();
    if (!m_hiding && m_loaded)
        run([this] { unload(); });
}

void Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_layout.cancelButton) {
        if (auto *button = controlAs<QPushButton>(m_layout.cancelButton); button && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        if (auto it = m_mouseMoveHandlers.constFind(watched); it != m_mouseMoveHandlers.constEnd()) {
            const std::function<void()> handler = it.value();
            run(handler);
        }
    } else if (event->type() == QEvent::KeyPress) {
        // Enter on a focused push button presses it, as on the desktop being imitated.
        auto *button = qobject_cast<QPushButton *>(watched);
        if (button && isActivationKey(static_cast<QKeyEvent *>(event))) {
            button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form::run(const std::function<void()> &handler)
{
    if (!m_program.hasEnded() && handler)
        handler();
}

void Form::onClick(QStringView name, std::function<void()> handler)
{
    if (auto *button = controlAs<QAbstractButton>(name))
        connect(button, &QAbstractButton::clicked, this, [this, handler = std::move(handler)] { run(handler); });
}

void Form::onMouseMove(QStringView name, std::function<void()> handler)
{
    if (QWidget *widget = control(name)) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
        m_mouseMoveHandlers.insert(widget, std::move(handler));
    }
}

void Form::onTimer(QStringView name, std::function<void()> handler)
{
    if (kit::Timer *t = timer(name))
        t->setOnTick([this, handler = std::move(handler)] { run(handler); });
}

void Form::onMenu(QStringView name, std::function<void()> handler)
{
    if (QAction *action = menuItem(name))
        connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] { run(handler); });
}

QWidget *Form::control(QStringView name) const
{
    return m_controls.value(name.toString());
}

QAction *Form::menuItem(QStringView name) const
{
    return m_menuItems.value(name.toString());
}

kit::Timer *Form::timer(QStringView name) const
{
    return m_timerByName.value(name.toString());
}

QString Form::text(QStringView name) const
{
    if (auto *label = controlAs<QLabel>(name))
        return label->text();
    if (auto *button = controlAs<QAbstractButton>(name))
        return button->text();
    return {};
}

void Form::setText(QStringView name, const QString &text)
{
    // Labels and buttons without an accessible name of their own are announced by their
    // text, so assistive technology reads what the user sees.
    if (auto *label = controlAs<QLabel>(name))
        label->setText(text);
    else if (auto *button = controlAs<QAbstractButton>(name))
        button->setText(text);
}

int Form::top(QStringView name) const
{
    return m_tops.value(name.toString());
}

void Form::setTop(QStringView name, int twips)
{
    QWidget *widget = control(name);
    if (!widget)
        return;
    // The position is kept in twips, so repeated small moves do not gather rounding.
    m_tops.insert(name.toString(), twips);
    widget->move(widget->x(), kit::twipsToPixels(twips));
}

int Form::height(QStringView name) const
{
    for (const ControlLayout &c : m_layout.controls) {
        if (name == QStringView(c.name))
            return c.kind == Kind::Picture && c.picture ? control(name)->height() * kit::twipsPerPixel : c.height;
    }
    return 0;
}

void Form::setTimerEnabled(QStringView name, bool enabled)
{
    if (kit::Timer *t = timer(name))
        t->setEnabled(enabled);
}

bool Form::isTimerEnabled(QStringView name) const
{
    const kit::Timer *t = timer(name);
    return t && t->isEnabled();
}

int Form::checkValue(QStringView name) const
{
    if (auto *check = controlAs<QCheckBox>(name)) {
        switch (check->checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        case Qt::Unchecked:
            return 0;
        }
    }
    return 0;
}

void Form::setControlEnabled(QStringView name, bool enabled)
{
    if (QWidget *widget = control(name))
        widget->setEnabled(enabled);
}

void Form::minimize()
{
    setWindowState(windowState() | Qt::WindowMinimized);
}

void Form::setTitle(const QString &title)
{
    setWindowTitle(title);
    if (title.isEmpty())
        kit::showEmptyTitle(this);
}

} // namespace forms
