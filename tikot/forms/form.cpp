#include "tikot/forms/form.h"

#include "tikot/forms/program.h"
#include "kit/scheduler.h"
#include "kit/units.h"
#include "kit/windowsystem.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

Form::Form(Program &program, FormLayout formLayout)
    : QWidget(nullptr)
    , m_program(program)
    , m_layout(std::move(formLayout))
{
    kit::prepareWindow(*this, m_layout.window);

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
        m_timerByName.insert(QString::fromUtf16(t.name), timer.get());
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
    m_tops.clear();
    m_pendingTexts.clear();
    m_pendingMoves.clear();
    m_mouseMoveHandlers.clear();

    m_client = new QWidget(this);
    layout()->addWidget(m_client);
    kit::buildControls(*m_client, m_layout.window, m_layout.controls);
    for (const kit::Control &c : m_layout.controls) {
        // The position is kept in twips, so repeated small moves do not gather rounding.
        m_tops.insert(QString::fromUtf16(c.name), c.place.top());
        if (c.kind == kit::Kind::Button)
            control(c.name)->installEventFilter(this);
    }

    if (m_menuBar) {
        m_menuBar->clear();
        m_menuItems.clear();
        for (const MenuItemLayout &item : m_layout.menu) {
            QAction *action = m_menuBar->addAction(QString::fromUtf16(item.text));
            action->setObjectName(QString::fromUtf16(item.name));
            m_menuItems.insert(QString::fromUtf16(item.name), action);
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
        kit::Timer *timer = m_timerByName.value(QString::fromUtf16(t.name));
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
    // Every load opens a new life of the window: centred on the screen once more.
    kit::centreWhenShown(*this);
    show();
    // A window that opens takes the keyboard, as on the desktop being imitated. Qt leaves
    // a window without a taskbar button (the About window) inactive when it is shown, so
    // its access keys and Esc would go to the meter behind it.
    activateWindow();
    if (!m_layout.window.tabOrder.empty())
        control(m_layout.window.tabOrder.front())->setFocus(Qt::OtherFocusReason);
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
        if (auto *button = kit::control<QPushButton>(*this, m_layout.cancelButton); button->isEnabled()) {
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
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *button = qobject_cast<QPushButton *>(watched);
        if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
            button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form::run(const std::function<void()> &handler)
{
    m_program.scheduler().catchUp();
    if (!m_program.hasEnded() && handler)
        handler();
}

void Form::onClick(QStringView name, std::function<void()> handler)
{
    connect(kit::control<QAbstractButton>(*this, name), &QAbstractButton::clicked, this,
            [this, handler = std::move(handler)] { run(handler); });
}

void Form::onMouseMove(QStringView name, std::function<void()> handler)
{
    QWidget *widget = control(name);
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    m_mouseMoveHandlers.insert(widget, std::move(handler));
}

void Form::onTimer(QStringView name, std::function<void()> handler)
{
    timer(name)->setOnTick([this, handler = std::move(handler)] { run(handler); });
}

void Form::onMenu(QStringView name, std::function<void()> handler)
{
    connect(menuItem(name), &QAction::triggered, this, [this, handler = std::move(handler)] { run(handler); });
}

QWidget *Form::control(QStringView name) const
{
    return kit::control<QWidget>(*this, name);
}

QAction *Form::menuItem(QStringView name) const
{
    QAction *item = m_menuItems.value(name.toString());
    if (!item)
        kit::unknownName(objectName(), "menu item", name);
    return item;
}

kit::Timer *Form::timer(QStringView name) const
{
    kit::Timer *found = m_timerByName.value(name.toString());
    if (!found)
        kit::unknownName(objectName(), "timer", name);
    return found;
}

namespace {

QString shownText(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return {};
}

void showText(QWidget *widget, const QString &text)
{
    // Labels and buttons without an accessible name of their own are announced by their
    // text, so assistive technology reads what the user sees.
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setText(text);
        kit::refitText(label);
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
}

} // namespace

QString Form::text(QStringView name) const
{
    QWidget *widget = control(name);
    const auto pending = m_pendingTexts.constFind(widget);
    return pending != m_pendingTexts.cend() ? *pending : shownText(widget);
}

void Form::setText(QStringView name, const QString &text)
{
    QWidget *widget = control(name);
    if (m_program.scheduler().isDelivering())
        m_pendingTexts.insert(widget, text);
    else
        showText(widget, text);
}

void Form::showPendingChanges()
{
    for (auto it = m_pendingTexts.cbegin(); it != m_pendingTexts.cend(); ++it)
        showText(it.key(), it.value());
    m_pendingTexts.clear();
    for (const QString &name : std::as_const(m_pendingMoves))
        control(name)->move(control(name)->x(), kit::twipsToPixels(m_tops.value(name)));
    m_pendingMoves.clear();
    if (m_pendingTitle)
        setTitle(*std::exchange(m_pendingTitle, std::nullopt));
}

int Form::top(QStringView name) const
{
    control(name);
    return m_tops.value(name.toString());
}

void Form::setTop(QStringView name, int twips)
{
    QWidget *widget = control(name);
    m_tops.insert(name.toString(), twips);
    if (m_program.scheduler().isDelivering())
        m_pendingMoves.insert(name.toString());
    else
        widget->move(widget->x(), kit::twipsToPixels(twips));
}

int Form::height(QStringView name) const
{
    for (const kit::Control &c : m_layout.controls) {
        if (name == QStringView(c.name))
            return c.kind == kit::Kind::Picture && c.picture ? control(name)->height() * kit::twipsPerPixel
                                                             : c.place.height();
    }
    kit::unknownName(objectName(), "control", name);
}

void Form::setTimerEnabled(QStringView name, bool enabled)
{
    timer(name)->setEnabled(enabled);
}

bool Form::isTimerEnabled(QStringView name) const
{
    return timer(name)->isEnabled();
}

int Form::checkValue(QStringView name) const
{
    // 1 checked, 2 greyed, 0 unchecked.
    const Qt::CheckState state = kit::control<QCheckBox>(*this, name)->checkState();
    return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

void Form::setControlEnabled(QStringView name, bool enabled)
{
    control(name)->setEnabled(enabled);
}

void Form::minimize()
{
    setWindowState(windowState() | Qt::WindowMinimized);
}

void Form::setTitle(const QString &title)
{
    if (m_program.scheduler().isDelivering()) {
        m_pendingTitle = title;
        return;
    }
    setWindowTitle(title);
    if (title.isEmpty())
        kit::showEmptyTitle(this);
}

} // namespace forms
