#pragma once

#include "kit/layout.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenuBar;
class QPushButton;

namespace kit {
class Timer;
}

namespace forms {

class Runtime;

// A line row from (x1, y1) to (x2, y2) in twips, as the layouts give lines.
inline kit::Control line(const char16_t *name, int x1, int y1, int x2, int y2, int width = 1)
{
    return {.kind = kit::Kind::Line, .name = name, .place = {x1, y1, x2, y2}, .lineWidth = width};
}

struct TimerLayout
{
    const char16_t *name;
    int intervalMs;
    bool enabled;
};

// A command standing directly in the menu bar: choosing it runs at once.
struct MenuItemLayout
{
    const char16_t *name;
    const char16_t *text;
};

// A window of the forms run time: the window and its controls as the layer builds them (in
// twips), and what only forms have: timers, a menu bar and a cancel button.
struct FormLayout
{
    kit::Window window;
    std::vector<kit::Control> controls;
    std::vector<TimerLayout> timers; // enabled at load in this order
    std::vector<MenuItemLayout> menu;
    const char16_t *cancelButton = nullptr; // clicked by Esc
};

// A window built from its layout table, with the life of a form: it is loaded (controls
// created from the layout, timers enabled, Form_Load run), shown without owner or modality,
// and unloaded (hidden, timers stopped). A form is loaded once: a window the run time made
// is destroyed when it is unloaded, and the next load is a new one.
//
// Handlers run one at a time on the user-interface thread through kit::runHandler, so no
// exception crosses the event loop. A window whose handlers keep its state in values of its
// own shows that state in showState(), which runs after every run of timer ticks and every
// user action: after a long pause thousands of ticks change the same values, and only the
// last of each is worth drawing.
class Form : public QWidget
{
public:
    Form(Runtime &runtime, FormLayout formLayout);
    ~Form() override;

    Runtime &runtime() const { return m_runtime; }
    bool isLoaded() const { return m_loaded; }
    bool hasTaskbarButton() const { return m_layout.window.taskbarButton; }

    // Loads the window when it is not loaded (its Form_Load has run when this returns) and
    // shows it. An open window keeps its state; it is only brought to the front.
    void showForm();
    // Hides the window and stops its timers. The program ends with its last window.
    void unload();

    // The controls of a loaded window by their layout names, resolved once when the window
    // is built. A name the layout does not hold, or a control of another class, ends the
    // program, naming the window and the name. Handlers take their controls once, in
    // bindEvents, and work on them through the calls below that take a control.
    QWidget *control(QStringView name) const;
    QLabel *label(QStringView name) const;
    QCheckBox *checkBox(QStringView name) const;
    QAction *menuItem(QStringView name) const;
    // A timer by its layout name.
    kit::Timer *timer(QStringView name) const;
    QMenuBar *menuBar() const { return m_menuBar; }

    static void setText(QLabel *label, const QString &text);
    int top(const QWidget *control) const; // twips
    void setTop(QWidget *control, int twips);
    // 1 checked, 2 greyed, 0 unchecked.
    static int checkValue(const QCheckBox *box);
    void minimize();
    void setTitle(const QString &title);

    // The same by name, for a look from outside (the tests).
    QString text(QStringView name) const;
    void setText(QStringView name, const QString &text);
    int top(QStringView name) const { return top(control(name)); }
    void setTimerEnabled(QStringView name, bool enabled);
    bool isTimerEnabled(QStringView name) const;
    int checkValue(QStringView name) const { return checkValue(checkBox(name)); }

protected:
    virtual void Form_Load() {}
    // Connects the controls to their handlers, once they are built.
    virtual void bindEvents() {}
    virtual void showState() {}

    void onClick(QStringView control, std::function<void()> handler);
    void onMouseMove(QStringView control, std::function<void()> handler);
    void onTimer(QStringView timer, std::function<void()> handler);
    void onMenu(QStringView item, std::function<void()> handler);

    // A close request from the window manager (Alt+F4, the close button) unloads the
    // window; a window may choose otherwise.
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Runs the handler of a user's action unless the program has ended meanwhile. The action
    // first gets every timer tick that has fallen due, so it never sees counts that lag
    // behind, and the windows show their state after it.
    void run(const std::function<void()> &handler);

private:
    friend class Runtime;
    void load();
    void build();
    template<typename T>
    T *controlAs(QStringView name) const;
    void stopAndHide();
    // A control inside a picture box that lies wholly outside it shows nothing: it is hidden,
    // so that assistive technology does not report it as showing either.
    void clipToBox(QWidget *control);

    Runtime &m_runtime;
    FormLayout m_layout;
    QMenuBar *m_menuBar = nullptr;
    std::optional<kit::Scale> m_scale;
    int m_clientTop = 0; // pixels: the client area lies under the menu bar
    QHash<QString, QWidget *> m_controls;
    QHash<QString, QAction *> m_menuItems;
    QHash<const QWidget *, int> m_tops;
    QHash<QString, kit::Timer *> m_timerByName;
    QPushButton *m_cancelButton = nullptr;
    std::vector<std::unique_ptr<kit::Timer>> m_timers;
    QHash<QObject *, std::function<void()>> m_mouseMoveHandlers;
    bool m_built = false;
    bool m_loaded = false;
    bool m_hiding = false;
};

} // namespace forms
