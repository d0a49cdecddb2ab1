#include "kit/accessibility.h"

#include "kit/outline.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace kit {

namespace {

QPointer<QWidget> &mainWindowStorage()
{
    static QPointer<QWidget> window;
    return window;
}

bool isDecoration(const QObject *object)
{
    return dynamic_cast<const Outline *>(object) != nullptr;
}

bool holdsDecoration(const QWidget *widget)
{
    const QObjectList &children = widget->children();
    return std::any_of(children.cbegin(), children.cend(), isDecoration);
}

// A top-level window, a panel or picture box, or a widget that holds lines and outlines among
// its controls. Qt announces a plain widget as a filler, a window included, names a minimised
// window by its icon text, which ours never set, and gives a bare frame the role that
// assistive technology keeps for windows.
class Holder : public QAccessibleWidget
{
public:
    explicit Holder(QWidget *widget, QAccessible::Role role = QAccessible::Client)
        : QAccessibleWidget(widget, role)
    {
    }

    QAccessible::Role role() const override
    {
        if (!widget()->isWindow())
            return QAccessibleWidget::role();
        return widget() == mainWindowStorage() ? QAccessible::Window : QAccessible::Dialog;
    }

    QString text(QAccessible::Text t) const override
    {
        auto *box = qobject_cast<QMessageBox *>(widget());
        if (box && t == QAccessible::Value)
            return box->text();
        if (t != QAccessible::Name || !widget()->isWindow() || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        const QString title = widget()->windowTitle();
        // korbel's program title, the caption of its message box, is one no-break space.
        if (box && title.trimmed().isEmpty()) {
            if (const QWidget *main = mainWindowStorage())
                return main->windowTitle();
            return box->text();
        }
        return title;
    }

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> children = shownChildren();
        return index >= 0 && index < children.size() ? children.at(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const QList<QAccessibleInterface *> children = shownChildren();
        const auto found = std::find(children.cbegin(), children.cend(), child);
        return found == children.cend() ? -1 : int(found - children.cbegin());
    }

private:
    // Qt's own list of the children, without the decoration.
    QList<QAccessibleInterface *> shownChildren() const
    {
        QList<QAccessibleInterface *> children;
        for (int i = 0, count = QAccessibleWidget::childCount(); i < count; ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            if (child && !isDecoration(child->object()))
                children.append(child);
        }
        return children;
    }
};

QAccessibleInterface *accessibleWidget(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Asked class by class from the most derived one: a message box is met by its own name,
    // the panels and picture boxes as QFrame, our windows and the plain widgets holding
    // controls as QWidget; everything else keeps what Qt gives it.
    if (className == QLatin1String("QMessageBox")
        || (className == QLatin1String("QWidget") && (widget->isWindow() || holdsDecoration(widget))))
        return new Holder(widget);
    if (className == QLatin1String("QFrame") && !widget->isWindow())
        return new Holder(widget, QAccessible::Grouping);
    return nullptr;
}

// Qt announces a new text of a label but not a window's new title, so a screen reader would
// go on naming the meter by its title of a second ago.
class TitleWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowTitleChange && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()) {
            QAccessibleEvent nameChanged(watched, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&nameChanged);
        }
        return false;
    }
};

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(accessibleWidget);
    static QPointer<TitleWatch> watch;
    if (!watch && qApp) {
        watch = new TitleWatch(qApp);
        qApp->installEventFilter(watch);
    }
}

void setMainWindow(QWidget *window)
{
    mainWindowStorage() = window;
}

} // namespace kit
