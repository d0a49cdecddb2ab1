/*
 * Checks what assistive technology is told about windows built by kit: their role and name, which
 * controls it can reach, and in what order they are read. The window tests register a local widget
 * with kit::setMainWindow(), ask Qt for its accessible interface, compare the answers and clear
 * the registration before the widget goes. collect() walks the tree for the tests of what is left
 * out, while the reading order is tested on bare rectangles. initTestCase() has to install kit's
 * accessibility before the first interface is asked for.
 */
#include "kit/accessibility.h"
#include "kit/layout.h"

#include <QAccessible>
#include <QMessageBox>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// The first two both pick the registered main window; they differ only in whether it is shown
// minimised before it is asked.
enum class Shown { MainWindow, MinimisedMainWindow, SecondaryWindow, MessageBox };

// The objects a screen reader reaches below an interface, by their object names.
void collect(QAccessibleInterface *node, QStringList &names)
{
    // Depth first, a parent before what is inside it: a Picture1 holding Label2 gives Picture1,
    // Label2.
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        // A failed check leaves only this call; the walk in the callers goes on, and the test is
        // marked as failed all the same.
        QVERIFY(child);
        QCOMPARE(node->indexOfChild(child), i);
        // Objects without a name add an empty string, so the caller decides whether they count.
        names << child->object()->objectName();
        collect(child, names);
    }
}

} // namespace

// Lets the enum travel through the test table as a QVariant. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Shown)

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowRoleAndName_data();
    void windowRoleAndName();
    void decorationIsLeftOut();
    void readingOrder_data();
    void readingOrder();
    void hiddenIsLeftOut();
};

void TestAccessibility::initTestCase()
{
    kit::installAccessibility();
}

void TestAccessibility::windowRoleAndName_data()
{
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("main window") << Shown::MainWindow << QStringLiteral("Startovka") << QAccessible::Window
                                 << QStringLiteral("Startovka");
    // The meter's title is empty until its first tick.
    QTest::newRow("main window, empty title") << Shown::MainWindow << QString() << QAccessible::Window
                                              << QString();
    QTest::newRow("minimised main window") << Shown::MinimisedMainWindow << QStringLiteral("0:0:4 = 2,4 Kč")
                                           << QAccessible::Window << QStringLiteral("0:0:4 = 2,4 Kč");
    // The blank at the end of the title has to come through: the name is compared with it exactly.
    QTest::newRow("secondary window") << Shown::SecondaryWindow << QStringLiteral("Vyúčtování ")
                                      << QAccessible::Dialog << QStringLiteral("Vyúčtování ");
    QTest::newRow("message box") << Shown::MessageBox << QStringLiteral("Startovka") << QAccessible::Dialog
                                 << QStringLiteral("Startovka");
    // A title of one no-break space shows nothing, so the box is expected to go by the main
    // window's title, which the test sets to korbel.
    QTest::newRow("message box, blank program title")
        << Shown::MessageBox << QString(QChar(0x00A0)) << QAccessible::Dialog << QStringLiteral("korbel");
}

void TestAccessibility::windowRoleAndName()
{
    QFETCH(Shown, shown);
    QFETCH(QString, title);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);

    QWidget main;
    main.setWindowTitle(QStringLiteral("korbel"));
    // Has to come before the queries: main and secondary are both plain QWidgets, and only this
    // tells them apart as Window and Dialog.
    kit::setMainWindow(&main);
    QWidget secondary;
    QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("Původní logo bylo úspěšně nahrazeno."),
                    QMessageBox::Ok);
    QWidget *window = shown == Shown::SecondaryWindow ? &secondary
        : shown == Shown::MessageBox                  ? static_cast<QWidget *>(&box)
                                                      : &main;
    // Replaces korbel when the main window itself is under test; in the other rows korbel stays on
    // it.
    window->setWindowTitle(title);
    if (shown == Shown::MinimisedMainWindow)
        window->showMinimized();

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(window);
    QVERIFY(iface);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // The name is taken by the title, so the text of the box is expected as the value.
    if (shown == Shown::MessageBox)
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("Původní logo bylo úspěšně nahrazeno."));
    kit::setMainWindow(nullptr);
}

void TestAccessibility::decorationIsLeftOut()
{
    using kit::Kind;
    // Lines and outlines among controls, on the window and inside a container.
    const kit::Control controls[] = {
        {.kind = Kind::Shape, .name = u"Shape1", .place = {8, 8, 200, 100}, .lineWidth = 2},
        {.kind = Kind::Label, .name = u"Label1", .place = {16, 16, 80, 13}, .text = u"Datum:"},
        {.kind = Kind::Line, .name = u"Line1", .place = {8, 40, 208, 40}},
        {.kind = Kind::Button, .name = u"Command1", .place = {16, 60, 75, 25}, .text = u"&Start"},
        {.kind = Kind::PictureBox, .name = u"Picture1", .place = {8, 120, 200, 60}},
        {.kind = Kind::Line, .name = u"Line2", .place = {10, 10, 10, 40}, .parent = u"Picture1"},
        {.kind = Kind::Label, .name = u"Label2", .place = {20, 10, 80, 13}, .text = u"Distribuce",
         .parent = u"Picture1"},
    };
    QWidget window;
    kit::buildWindow(window, {.name = u"Form1", .title = u"Tikot", .client = {216, 190}}, controls);
    kit::setMainWindow(&window);

    QStringList reached;
    collect(QAccessible::queryAccessibleInterface(&window), reached);
    reached.removeAll(QString()); // the picture box's unnamed inside
    // Of the seven controls Shape1, Line1 and Line2 have to be missing, and Label2 has to follow
    // the Picture1 it lies in.
    QCOMPARE(reached, QStringList({QStringLiteral("Label1"), QStringLiteral("Command1"), QStringLiteral("Picture1"), QStringLiteral("Label2")}));

    // Finds a control by its object name at any depth; the name has to exist, as the result is
    // used unchecked below.
    const auto heard = [&window](const char *name) {
        return QAccessible::queryAccessibleInterface(window.findChild<QWidget *>(QString::fromLatin1(name)));
    };
    QCOMPARE(heard("Command1")->role(), QAccessible::Button);
    // The ampersand in &Start marks the access key and is not part of what is read out.
    QCOMPARE(heard("Command1")->text(QAccessible::Name), QStringLiteral("Start"));
    // A group of controls, not a window, which a frame would be to assistive technology.
    QCOMPARE(heard("Picture1")->role(), QAccessible::Grouping);
    kit::setMainWindow(nullptr);
}

void TestAccessibility::readingOrder_data()
{
    // Each rectangle is x, y, width, height. The read column lists indices into places, so a
    // leading 2 means that the third rectangle is read first.
    QTest::addColumn<QList<QRect>>("places"); // in the order the controls were created
    QTest::addColumn<QList<int>>("read");
    // The call's length "0 : 2 : 34" of the meter, whose layout creates both separators first.
    QTest::newRow("separators made before the numbers")
        << QList<QRect>{{248, 114, 9, 25}, {288, 114, 9, 25}, {216, 114, 33, 25}, {256, 114, 33, 25}, {296, 114, 33, 25}}
        << QList<int>{2, 0, 3, 1, 4};
    // One line at y 146, so the left edges 64, 248 and 336 decide: indices 1, 2, 0.
    QTest::newRow("price before its currency, caption first")
        << QList<QRect>{{336, 146, 33, 25}, {64, 146, 153, 25}, {248, 146, 81, 25}} << QList<int>{1, 2, 0};
    // The check box covers y 50 to 63, within the caption's 48 to 65, and the caption starts
    // further left, so index 1 leads.
    QTest::newRow("check box a little below its caption")
        << QList<QRect>{{168, 50, 17, 13}, {16, 48, 129, 17}} << QList<int>{1, 0};
    // Three lines at y 16, 48 and 176, each read from the left: 2 and 3, then 4, then 0 and 1.
    QTest::newRow("lines from the top")
        << QList<QRect>{{144, 176, 57, 25}, {200, 176, 105, 25}, {16, 16, 41, 17}, {72, 16, 57, 17}, {16, 48, 129, 17}}
        << QList<int>{2, 3, 4, 0, 1};
    // The tall control covers y 10 to 110 and so stands beside two lines. It is read once, before
    // both; then come y 10 (index 2), y 40 (index 0) and the button below at y 120.
    QTest::newRow("beside a tall control, by its lines")
        << QList<QRect>{{120, 40, 80, 13}, {8, 10, 100, 100}, {120, 10, 80, 13}, {8, 120, 75, 23}}
        << QList<int>{1, 2, 0, 3};
    // A tie leaves the creation order standing; a sort that is not stable could shuffle it.
    QTest::newRow("equal places keep their order")
        << QList<QRect>{{8, 8, 50, 20}, {8, 8, 50, 20}, {8, 8, 50, 20}} << QList<int>{0, 1, 2};
    QTest::newRow("nothing") << QList<QRect>{} << QList<int>{};
}

void TestAccessibility::readingOrder()
{
    QFETCH(QList<QRect>, places);
    QFETCH(QList<int>, read);
    const std::vector<int> order = kit::readingOrder(places);
    QCOMPARE(QList<int>(order.begin(), order.end()), read);
}

void TestAccessibility::hiddenIsLeftOut()
{
    // A label hidden by its layout, and a message box without an icon, whose empty icon
    // label Qt keeps hidden: neither is offered to a screen reader.
    using kit::Kind;
    const kit::Control controls[] = {
        {.kind = Kind::Label, .name = u"Label1", .place = {16, 16, 80, 13}, .text = u"0"},
        {.kind = Kind::Label, .name = u"Label13", .place = {16, 40, 80, 13}, .text = u"10", .visible = false},
    };
    QWidget window;
    kit::buildWindow(window, {.name = u"Form1", .title = u"Tikot", .client = {120, 60}}, controls);
    kit::setMainWindow(&window);
    QStringList reached;
    collect(QAccessible::queryAccessibleInterface(&window), reached);
    // Empty names are not removed here, so an unnamed interface below the window would fail the
    // comparison too.
    QCOMPARE(reached, QStringList{QStringLiteral("Label1")});

    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("korbel"), QStringLiteral("Konec."), QMessageBox::Ok);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&box);
    QStringList heard;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        // Role number and name in one string: filter() looks for the message in it, and a failed
        // check below prints the whole list.
        heard << QString::number(int(child->role())) + u' ' + child->text(QAccessible::Name);
    }
    QCOMPARE(heard.filter(QStringLiteral("Konec.")).size(), 1);
    for (int i = 0; i < iface->childCount(); ++i) {
        const QAccessibleInterface *child = iface->child(i);
        // An icon label left in the tree would show up as static text without a name.
        QVERIFY2(child->role() != QAccessible::StaticText || !child->text(QAccessible::Name).isEmpty(),
                 qPrintable(heard.join(u" | ")));
    }
    kit::setMainWindow(nullptr);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
