#include "kit/accessibility.h"

#include "kit/outline.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <numeric>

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

// A plain widget of ours that holds controls (the inside of a picture box), not one of Qt's
// own helpers (named qt_...).
bool holdsControls(const QWidget *widget)
{
    if (widget->objectName().startsWith(QLatin1String("qt_")))
        return false;
    const QObjectList &children = widget->children();
    return std::any_of(children.cbegin(), children.cend(), [](const QObject *child) { return child->isWidgetType(); });
}

// A top-level window, a panel or picture box, or a plain widget that holds controls. Qt announces a plain widget as a filler, a window included, names a minimised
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
    // Qt's own list of the children, without the decoration and without what is hidden (a
    // label that only holds a value, a message box's empty icon, a credit line outside its
    // viewport), in the order a sighted user reads them. Qt's order is the order of creation,
    // in which a layout may list the separators of "0 : 2 : 34" before the numbers.
    QList<QAccessibleInterface *> shownChildren() const
    {
        QList<QAccessibleInterface *> children;
        QList<QRect> places;
        for (int i = 0, count = QAccessibleWidget::childCount(); i < count; ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            if (!child || isDecoration(child->object()))
                continue;
            QRect place;
            if (child->object()->isWidgetType()) {
                const auto *control = static_cast<const QWidget *>(child->object());
                if (!control->isVisibleTo(widget()))
                    continue;
                place = control->geometry();
            }
            children.append(child);
            places.append(place);
        }
        QList<QAccessibleInterface *> ordered;
        for (const int index : readingOrder(places))
            ordered.append(children.at(index));
        return ordered;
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
        || (className == QLatin1String("QWidget") && (widget->isWindow() || holdsControls(widget))))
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

std::vector<int> readingOrder(const QList<QRect> &places)
{
    std::vector<int> order(places.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&places](int a, int b) {
        return places.at(a).top() < places.at(b).top();
    });
    // Lines from the top: a control whose vertical centre lies above the bottom of the line's
    // first control stands on that line (a check box a few pixels lower than its caption).
    std::vector<int> result;
    result.reserve(order.size());
    for (std::size_t first = 0; first < order.size();) {
        const QRect &opening = places.at(order[first]);
        std::size_t end = first + 1;
        while (end < order.size() && places.at(order[end]).center().y() <= opening.bottom())
            ++end;
        std::stable_sort(order.begin() + qsizetype(first), order.begin() + qsizetype(end), [&places](int a, int b) {
            return places.at(a).left() < places.at(b).left();
        });
        result.insert(result.end(), order.begin() + qsizetype(first), order.begin() + qsizetype(end));
        first = end;
    }
    return result;
}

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
