#include "tikot/forms/form.h"

#include "tikot/forms/runtime.h"
#include "kit/application.h"
#include "kit/scheduler.h"
#include "kit/windowsystem.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace forms {

Form::Form(Runtime &runtime, FormLayout formLayout)
    : QWidget(nullptr)
    , m_runtime(runtime)
    , m_layout(std::move(formLayout))
{
    kit::prepareWindow(*this, m_layout.window);
    for (const TimerLayout &t : m_layout.timers) {
        auto timer = std::make_unique<kit::Timer>(m_runtime.scheduler(), t.intervalMs);
        m_timerByName.insert(QString::fromUtf16(t.name), timer.get());
        m_timers.push_back(std::move(timer));
    }
    m_runtime.add(this);
}

Form::~Form()
{
    m_runtime.remove(this);
}

void Form::build()
{
    m_built = true;
    m_scale.emplace(m_layout.window, *this);
    if (!m_layout.menu.empty()) {
        // The menu bar stands above the client area, in the window itself.
        m_menuBar = new QMenuBar(this);
        m_menuBar->setObjectName(QStringLiteral("menuBar"));
        for (const MenuItemLayout &item : m_layout.menu) {
            QAction *action = m_menuBar->addAction(QString::fromUtf16(item.text));
            action->setObjectName(QString::fromUtf16(item.name));
            m_menuItems.insert(action->objectName(), action);
        }
        const int width = m_scale->length(m_layout.window.client.width());
        m_clientTop = m_menuBar->heightForWidth(width);
        m_menuBar->setGeometry(0, 0, width, m_clientTop);
    }
    kit::buildControls(*this, m_layout.window, m_layout.controls, m_clientTop);
    // Every name is looked up here, once; from now on a control is reached by its pointer.
    for (const kit::Control &c : m_layout.controls) {
        QWidget *widget = kit::control<QWidget>(*this, c.name);
        m_controls.insert(widget->objectName(), widget);
        // The position is kept in twips, so repeated small moves do not gather rounding.
        m_tops.insert(widget, c.place.top());
        if (c.kind == kit::Kind::Button)
            widget->installEventFilter(this);
        if (c.parent && c.visible)
            clipToBox(widget);
    }
    if (m_layout.cancelButton)
        m_cancelButton = kit::control<QPushButton>(*this, m_layout.cancelButton);
}

void Form::load()
{
    if (m_loaded || m_built || m_runtime.hasEnded())
        return;
    build();
    bindEvents();
    m_loaded = true;
    // Timers start with the window, in the order of the layout.
    for (const TimerLayout &t : m_layout.timers)
        timer(t.name)->setEnabled(t.enabled);
    run([this] { Form_Load(); });
}

void Form::showForm()
{
    if (m_loaded && isVisible()) {
        // Already open: it stays as it is, only brought to the user's attention. A window
        // the window manager has minimised comes back, since one without a taskbar button
        // could not be reached any other way.
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
        return;
    }
    load();
    if (!m_loaded || m_runtime.hasEnded())
        return;
    adjustSize();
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
    // Unloading may come from one of the window's own handlers: the window goes once that
    // has returned.
    if (m_runtime.made(this))
        deleteLater();
    m_runtime.formUnloaded();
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
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_cancelButton
        && m_cancelButton->isEnabled()) {
        m_cancelButton->click();
        return;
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
    m_runtime.scheduler().catchUp();
    if (m_runtime.hasEnded())
        return;
    kit::runHandler(handler);
    m_runtime.showState();
}

void Form::onClick(QStringView name, std::function<void()> handler)
{
    connect(controlAs<QAbstractButton>(name), &QAbstractButton::clicked, this,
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
    // A tick only changes values; the windows show them once the run of ticks is over.
    timer(name)->setOnTick([this, handler = std::move(handler)] {
        if (!m_runtime.hasEnded())
            kit::runHandler(handler);
    });
}

void Form::onMenu(QStringView name, std::function<void()> handler)
{
    connect(menuItem(name), &QAction::triggered, this, [this, handler = std::move(handler)] { run(handler); });
}

QWidget *Form::control(QStringView name) const
{
    QWidget *found = m_controls.value(name.toString());
    if (!found)
        kit::unknownName(objectName(), "control", name);
    return found;
}

template<typename T>
T *Form::controlAs(QStringView name) const
{
    QWidget *found = control(name);
    auto *typed = qobject_cast<T *>(found);
    if (!typed)
        qFatal("%s: the control %s is a %s, not a %s", qPrintable(objectName()), qPrintable(name.toString()),
               found->metaObject()->className(), T::staticMetaObject.className());
    return typed;
}

QLabel *Form::label(QStringView name) const
{
    return controlAs<QLabel>(name);
}

QCheckBox *Form::checkBox(QStringView name) const
{
    return controlAs<QCheckBox>(name);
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

QString Form::text(QStringView name) const
{
    QWidget *widget = control(name);
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return {};
}

void Form::setText(QStringView name, const QString &text)
{
    QWidget *widget = control(name);
    if (auto *label = qobject_cast<QLabel *>(widget))
        setText(label, text);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
}

void Form::setText(QLabel *label, const QString &text)
{
    // Labels without an accessible name of their own are announced by their text, so
    // assistive technology reads what the user sees.
    label->setText(text);
    kit::refitText(label);
}

int Form::top(const QWidget *control) const
{
    return m_tops.value(control);
}

void Form::setTop(QWidget *control, int twips)
{
    int &top = m_tops[control];
    // A roll that rests, or a window shown again with nothing moved: nothing to do.
    if (top == twips)
        return;
    top = twips;
    const int clientTop = control->parentWidget() == this ? m_clientTop : 0;
    control->move(control->x(), clientTop + m_scale->length(twips));
    if (control->parentWidget() != this)
        clipToBox(control);
}

void Form::clipToBox(QWidget *control)
{
    control->setVisible(control->geometry().intersects(control->parentWidget()->rect()));
}

void Form::setTimerEnabled(QStringView name, bool enabled)
{
    timer(name)->setEnabled(enabled);
}

bool Form::isTimerEnabled(QStringView name) const
{
    return timer(name)->isEnabled();
}

int Form::checkValue(const QCheckBox *box)
{
    const Qt::CheckState state = box->checkState();
    return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

void Form::minimize()
{
    setWindowState(windowState() | Qt::WindowMinimized);
}

void Form::setTitle(const QString &title)
{
    if (title == windowTitle())
        return;
    // Rewritten every second while a call runs: the window system's notices of it would
    // wake the program once more each time.
    kit::setTitleUnheard(this, title);
    if (title.isEmpty())
        kit::showEmptyTitle(this);
}

} // namespace forms
