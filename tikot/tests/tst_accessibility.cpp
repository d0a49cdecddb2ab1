/*
 * Checks what a screen reader is given for the meter, bill and About windows: the window's role
 * and name, the controls it meets or skips, and the reading order. Two tests bring a fresh Meter
 * into the wanted state through open(); the reading-order test drives the meter itself. They then
 * read Qt's accessibility tree and compare it with fixed rows or with the widgets found. The kit's
 * accessibility support is installed once, before any test, and the registered main window is
 * cleared after each row.
 */
#include "tikot/tests/meterfixture.h"

#include "kit/accessibility.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QtTest>

namespace {

// Three of the values are the same meter window in different states, because its name changes as
// it runs.
enum class Window { MeterAtLoad, MeterAfterTick, MeterMinimised, About, Bill };

// Opens the window in a meter of its own and hands it over.
QWidget *open(Meter &m, Window which)
{
    // The form belongs to the test's own Meter and dies with it, so cleanup() takes this
    // registration back after each row.
    kit::setMainWindow(&m.form);
    switch (which) {
    case Window::MeterAtLoad:
        return &m.form;
    case Window::MeterAfterTick:
        m.at(1000);
        return &m.form;
    case Window::MeterMinimised:
        // The tick has to come before Start, which disables the check box and reads it to decide
        // on minimising.
        QTest::mouseClick(kit::control<QCheckBox>(m.form, u"Check1"), Qt::LeftButton);
        m.click(u"Command1");
        m.at(5000);
        return &m.form;
    case Window::About:
        m.form.menuItem(u"mnuabout")->trigger();
        return m.about();
    case Window::Bill:
        m.click(u"Command1");
        m.at(2000);
        m.click(u"Command3");
        return m.bill();
    }
    // Reached only with a value outside the enum; windowAsHeard() fails on the null pointer.
    return nullptr;
}

// The names of the controls a screen reader meets, in the order it meets them.
void collect(QAccessibleInterface *node, QStringList &names)
{
    // Walks depth first, each parent before its children; the starting node itself is not listed.
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        names << child->object()->objectName();
        collect(child, names);
    }
}

// Goes by the object name alone: "Line1" and "Shape1" count, "Label1" does not.
bool isDecoration(const QString &name)
{
    return name.startsWith(QLatin1String("Line")) || name.startsWith(QLatin1String("Shape"));
}

} // namespace

Q_DECLARE_METATYPE(Window)

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { kit::installAccessibility(); }
    void cleanup() { kit::setMainWindow(nullptr); }
    void windowAsHeard_data();
    void windowAsHeard();
    void decorationLeftOut_data();
    void decorationLeftOut();
    void meterReadInOrder();
};

void TestAccessibility::windowAsHeard_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    // The title, and so the spoken name, stays empty until the first tick a second after load.
    QTest::newRow("meter at load") << Window::MeterAtLoad << QAccessible::Window << QString();
    QTest::newRow("meter after its first tick")
        << Window::MeterAfterTick << QAccessible::Window << QStringLiteral("0:0:0 = 0 Kč");
    // Start is at 0 and the reading at 5 s, yet the title says 4 because it trails the count by up
    // to a second.
    QTest::newRow("meter minimised at Start")
        << Window::MeterMinimised << QAccessible::Window << QStringLiteral("0:0:4 = 2,4 Kč");
    QTest::newRow("About") << Window::About << QAccessible::Dialog << QStringLiteral("Něco o...");
    QTest::newRow("bill") << Window::Bill << QAccessible::Dialog << QStringLiteral("Vyúčtování ");
}

void TestAccessibility::windowAsHeard()
{
    QFETCH(Window, window);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    QWidget *shown = open(m, window);
    // Qt counts a minimised window as visible, so this holds for that row too.
    QVERIFY(shown && shown->isVisible());
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(shown);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
}

void TestAccessibility::decorationLeftOut_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<int>("decorations");
    QTest::addColumn<int>("hiddenControls");
    // The meter's hint line is hidden; so are the About window's credit lines below the
    // viewport when it opens.
    QTest::newRow("meter") << Window::MeterAtLoad << 9 << 1;
    QTest::newRow("bill") << Window::Bill << 8 << 0;
    QTest::newRow("About") << Window::About << 0 << 14;
}

void TestAccessibility::decorationLeftOut()
{
    QFETCH(Window, window);
    QFETCH(int, decorations);
    QFETCH(int, hiddenControls);
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    QWidget *shown = open(m, window);
    QStringList heard;
    collect(QAccessible::queryAccessibleInterface(shown), heard);

    int drawn = 0;
    int hidden = 0;
    for (const QWidget *control : shown->findChildren<QWidget *>()) {
        const QString name = control->objectName();
        // Unnamed widgets and Qt's own "qt_" helpers are no controls of the layout.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        // isVisibleTo() looks only at hiding inside the window, not at whether the window itself
        // is on screen.
        if (isDecoration(name) || !control->isVisibleTo(shown)) {
            // The booleans add 0 or 1, and a hidden line counts as decoration only, so no control
            // is counted twice.
            drawn += isDecoration(name);
            hidden += !isDecoration(name);
            QVERIFY2(!heard.contains(name), qPrintable(name + QLatin1String(" is heard")));
        } else {
            QVERIFY2(heard.contains(name), qPrintable(name + QLatin1String(" is not heard")));
        }
    }
    // Without exact totals the loop would also pass on a window where it found nothing.
    QCOMPARE(drawn, decorations);
    QCOMPARE(hidden, hiddenControls);
}

void TestAccessibility::meterReadInOrder()
{
    // Line by line as a sighted user reads the window: the call's length as "0 : 2 : 34",
    // the price before its currency, nothing that is hidden.
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    m.at(500);
    m.click(u"Command1");
    // 154 s after Start is 2 min 34 s; the extra 100 ms lets that second's tick arrive. The next
    // impulse comes only after 182 s, so the price is still 2,4.
    m.at(500 + 154 * 1000 + 100);
    QStringList heard;
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&m.form);
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        heard << child->text(QAccessible::Name);
    }
    // Each check box speaks its label's wording without the colon, so both phrases appear twice.
    const QStringList expected = {
        QString(), // the menu bar
        u"Datum:"_qs, u"10.3.2027"_qs, u"středa"_qs, u"Provoz:"_qs, u"silný"_qs,
        u"Po startu minimalizovat:"_qs, u"Po startu minimalizovat"_qs,
        u"Po stopnutí zobrazit vyúčtování :"_qs, u"Po stopnutí zobrazit vyúčtování"_qs,
        u"Délka hovoru:"_qs, u"0"_qs, u":"_qs, u"2"_qs, u":"_qs, u"34"_qs, u"/hod"_qs,
        u"Cena hovoru:"_qs, u"2,4"_qs, u"Kč"_qs,
        u"Start"_qs, u"Stop & Konec"_qs,
    };
    QCOMPARE(heard, expected);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
