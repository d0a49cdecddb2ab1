#include "kit/layout.h"
#include "tests/support/endingchild.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// The controls of a built window, reached through the members its rows fill or by name.
class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void rowsFillTheirMembers();
    void controlLookUpFailsLoudly_data();
    void controlLookUpFailsLoudly();
};

namespace {

// Run in a child process: it never returns.
const char lookUpArgument[] = "--look-up-control";

// The look-ups a window or a test makes after its window is built, and the members and tab
// stops its rows name while it is built.
enum class LookUp { UnknownName, WrongClass, MemberOfAnotherClass, UnknownTabStop };

void lookUpControl(LookUp lookUp)
{
    QWidget window;
    QPushButton *member = nullptr;
    const kit::Window windowLayout{.name = u"Form9", .client = {100, 50},
                                   .tabOrder = {lookUp == LookUp::UnknownTabStop ? u"Label7" : u"Label1"}};
    const kit::Control rows[] = {{.kind = kit::Kind::Label, .name = u"Label1", .place = {8, 8, 40, 13}, .text = u"A",
                                  .fills = lookUp == LookUp::MemberOfAnotherClass ? &member : kit::Member()}};
    kit::buildWindow(window, windowLayout, rows);
    kit::control<QLabel>(window, u"Label1")->setText(QStringLiteral("B"));
    if (lookUp == LookUp::UnknownName)
        kit::control<QLabel>(window, u"Label61")->setText(QStringLiteral("C"));
    else if (lookUp == LookUp::WrongClass)
        kit::control<QPushButton>(window, u"Label1")->click();
}

} // namespace

namespace {

class Gauge : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};

} // namespace

void TestLayout::rowsFillTheirMembers()
{
    // Each member gets its row's control, as its own class or a base of it, inside a box too.
    QWidget window;
    QLabel *label = nullptr;
    QPushButton *button = nullptr;
    Gauge *gauge = nullptr;
    QWidget *inside = nullptr;
    const kit::Window windowLayout{.name = u"Form1", .client = {200, 100}};
    const kit::Control rows[] = {
        {.kind = kit::Kind::Label, .name = u"Label1", .place = {8, 8, 40, 13}, .text = u"A", .fills = &label},
        {.kind = kit::Kind::Button, .name = u"Button1", .place = {8, 24, 75, 25}, .text = u"B", .fills = &button},
        {.kind = kit::Kind::Custom, .name = u"Gauge1", .place = {8, 56, 80, 13},
         .make = [](QWidget *p) -> QWidget * { return new Gauge(p); }, .fills = &gauge},
        {.kind = kit::Kind::GroupBox, .name = u"GroupBox1", .place = {100, 8, 90, 80}},
        {.kind = kit::Kind::Label, .name = u"Label2", .place = {8, 16, 40, 13}, .text = u"C",
         .parent = u"GroupBox1", .fills = &inside},
        {.kind = kit::Kind::Label, .name = u"Label3", .place = {8, 72, 40, 13}, .text = u"D"},
    };
    kit::buildWindow(window, windowLayout, rows);
    QVERIFY(label && button && gauge && inside);
    QCOMPARE(label->objectName(), u"Label1"_qs);
    QCOMPARE(label->text(), u"A"_qs);
    QCOMPARE(button->objectName(), u"Button1"_qs);
    QCOMPARE(button->text(), u"B"_qs);
    QCOMPARE(gauge->objectName(), u"Gauge1"_qs);
    QCOMPARE(gauge->geometry(), QRect(8, 56, 80, 13));
    QCOMPARE(inside->objectName(), u"Label2"_qs);
    QCOMPARE(inside->parentWidget()->objectName(), u"GroupBox1"_qs);
}

void TestLayout::controlLookUpFailsLoudly_data()
{
    QTest::addColumn<LookUp>("lookUp");
    QTest::addColumn<QByteArray>("error");
    QTest::newRow("a name the layout does not hold")
        << LookUp::UnknownName << QByteArray("Form9: the layout holds no control named Label61 (a QLabel was asked for)");
    QTest::newRow("a control of another class")
        << LookUp::WrongClass << QByteArray("Form9: the control Label1 is a QLabel, not a QPushButton");
    QTest::newRow("a member of another class")
        << LookUp::MemberOfAnotherClass << QByteArray("Form9: the control Label1 is a QLabel, not a QPushButton");
    QTest::newRow("a tab stop the layout does not hold")
        << LookUp::UnknownTabStop << QByteArray("Form9: the layout holds no control named Label7");
}

void TestLayout::controlLookUpFailsLoudly()
{
    // A mistyped name or class would otherwise change nothing and go unnoticed: the look-up
    // ends the program instead, naming the window, the name and the class asked for.
    QFETCH(LookUp, lookUp);
    QFETCH(QByteArray, error);
    support::expectChildEndsWith(lookUpArgument, int(lookUp), error);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (support::runAsChild(argc, argv, lookUpArgument, [](int which) { lookUpControl(LookUp(which)); }))
        return 0;
    TestLayout test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_layout.moc"
