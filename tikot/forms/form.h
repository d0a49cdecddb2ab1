#pragma once

#include "kit/layout.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenuBar;

namespace kit {
class Timer;
}

namespace forms {

class Program;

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
// created from the layout, timers enabled, Form_Load run), shown without owner or
// modality, and unloaded (hidden, timers stopped); the next load creates it again from
// the layout. The object itself lives for the whole run, so a program keeps one instance
// per window.
class Form : public QWidget
{
public:
    Form(Program &program, FormLayout formLayout);
    ~Form() override;

    Program &program() const { return m_program; }
    bool isLoaded() const { return m_loaded; }
    bool hasTaskbarButton() const { return m_layout.window.taskbarButton; }

    // Loads the window when it is not loaded (its Form_Load has run when this returns)
    // and shows it. An open window keeps its state; it is only brought to the front.
    void showForm();
    void load();
    // Hides the window and stops its timers. The program ends with its last window.
    void unload();

    QString text(QStringView name) const;
    void setText(QStringView name, const QString &text);
    int top(QStringView name) const; // twips
    void setTop(QStringView name, int twips);
    int height(QStringView name) const; // twips
    void setTimerEnabled(QStringView name, bool enabled);
    bool isTimerEnabled(QStringView name) const;
    int checkValue(QStringView name) const;
    void setControlEnabled(QStringView name, bool enabled);
    void minimize();
    void setTitle(const QString &title);

    // A control by its layout name (kit::control for a class of its own). A name the layout
    // does not hold ends the program, naming the window and the name.
    QWidget *control(QStringView name) const;
    QAction *menuItem(QStringView name) const;
    QMenuBar *menuBar() const { return m_menuBar; }

protected:
    virtual void Form_Load() {}
    // Connects the controls of a fresh load to their handlers.
    virtual void bindEvents() {}

    void onClick(QStringView control, std::function<void()> handler);
    void onMouseMove(QStringView control, std::function<void()> handler);
    void onTimer(QStringView timer, std::function<void()> handler);
    void onMenu(QStringView item, std::function<void()> handler);

    // A close request from the window manager (Alt+F4, the close button) unloads the
    // window; a window may choose otherwise.
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Runs a handler unless the program has ended meanwhile. A user's action first gets
    // every timer tick that has fallen due, so it never sees counts that lag behind.
    void run(const std::function<void()> &handler);

private:
    friend class Program;
    void stopAndHide();
    void showPendingChanges();
    void build();
    kit::Timer *timer(QStringView name) const;

    Program &m_program;
    FormLayout m_layout;
    QWidget *m_client = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QHash<QString, int> m_tops;
    // What timer ticks change is shown once their run of deliveries ends: after a long
    // pause thousands of ticks rewrite the same labels and title, and only the last of
    // each is worth drawing.
    QHash<QWidget *, QString> m_pendingTexts;
    QSet<QString> m_pendingMoves;
    std::optional<QString> m_pendingTitle;
    QHash<QString, QAction *> m_menuItems;
    QHash<QString, kit::Timer *> m_timerByName;
    std::vector<std::unique_ptr<kit::Timer>> m_timers;
    QHash<QObject *, std::function<void()>> m_mouseMoveHandlers;
    bool m_loaded = false;
    bool m_hiding = false;
};

} // namespace forms
