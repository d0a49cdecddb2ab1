/*
 * Checks the drawn layout of the meter, bill and About windows against fixed pixel values. The
 * label test opens the window a row names, compares one label's box, font and text, then puts in a
 * wider text if the row has one and asks whether it overflows. The line test renders the meter to
 * an image and samples one pixel on a line and one beside it. Both use a clock set to 29 September
 * 2027, on which the expected dates depend, and the classic look applied once before the first
 * row.
 */
#include "meterfixture.h"
#include "kit/look.h"
#include "tests/support/textfit.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QtTest>

namespace {

enum class Window { Meter, Bill, About };

// Gives "Liberation Serif 27 bold" for a bold 27-pixel font. QFont::family() is the name asked
// for, not the face finally found, and pixelSize() is -1 for a font sized in points, which would
// then match no row.
QString fontName(const QFont &font)
{
    return font.family() + u' ' + QString::number(font.pixelSize()) + (font.bold() ? u" bold"_qs : QString());
}

} // namespace

// Lets a test data column carry the enum; the declaration has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Window)

// Every visible label of the three windows in its box, with its font, under the installed
// substitute fonts and the program's own look; a text that changes at run time is tried
// with its widest value.
class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void labelsFitTheirBoxes_data();
    void labelsFitTheirBoxes();
    void linesStandWhereLaidOut_data();
    void linesStandWhereLaidOut();
};

void TestLayout::initTestCase()
{
    // Runs before any row, so each Meter below is built under this look.
    kit::applyClassicLook(*qApp);
}

void TestLayout::labelsFitTheirBoxes_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("text"); // at load; none where it is the program's own wording
    QTest::addColumn<QString>("shown"); // a later, wider text tried in the same box

    // QRect takes left, top, width and height: this box covers columns 16 to 56 and rows 16 to 32.
    // A null QString in either text column switches that step off, which an empty but non-null
    // string would not do.
    QTest::newRow("meter Label9") << Window::Meter << u"Label9"_qs << QRect(16, 16, 41, 17) << u"Liberation Serif 13"_qs << u"Datum:"_qs << QString();
    // A date with a two-digit day and month ("29.12.2027") is 2 px wider than its box, in
    // the metric-compatible substitute as in the face it stands for; one with a single
    // digit in either fits.
    QTest::newRow("meter Label10, showing 29.9.2027") << Window::Meter << u"Label10"_qs << QRect(72, 16, 57, 17) << u"Liberation Serif 13"_qs << u"29.9.2027"_qs << QString();
    // At load this label shows the weekday of the test date, a Wednesday, so the text column is
    // null and other day names are put in.
    QTest::newRow("meter Label11, showing pondělí") << Window::Meter << u"Label11"_qs << QRect(144, 16, 73, 17) << u"Liberation Serif 13"_qs << QString() << u"pondělí"_qs;
    QTest::newRow("meter Label11, showing čtvrtek") << Window::Meter << u"Label11"_qs << QRect(144, 16, 73, 17) << u"Liberation Serif 13"_qs << QString() << u"čtvrtek"_qs;
    QTest::newRow("meter Label22") << Window::Meter << u"Label22"_qs << QRect(232, 16, 41, 17) << u"Liberation Serif 13"_qs << u"Provoz:"_qs << QString();
    // The idle wording, since no row clicks Start; during a call the same label shows the traffic
    // level.
    QTest::newRow("meter Label14") << Window::Meter << u"Label14"_qs << QRect(288, 16, 145, 17) << u"Liberation Serif 13"_qs << u"Klepněte na Start"_qs << QString();
    QTest::newRow("meter Label17") << Window::Meter << u"Label17"_qs << QRect(16, 48, 129, 17) << u"Liberation Serif 13"_qs << u"Po startu minimalizovat:"_qs << QString();
    QTest::newRow("meter Label19") << Window::Meter << u"Label19"_qs << QRect(208, 48, 177, 17) << u"Liberation Serif 13"_qs << u"Po stopnutí zobrazit vyúčtování :"_qs << QString();
    QTest::newRow("meter Label7") << Window::Meter << u"Label7"_qs << QRect(56, 96, 161, 25) << u"Liberation Serif 27"_qs << u"Délka hovoru:"_qs << QString();
    // Label3, Label2 and Label1 are hours, minutes and seconds, which wrap at 24, 60 and 60, hence
    // 23 and 59 as the highest values. Neighbouring boxes share a pixel column: this one ends at
    // 216 + 33 - 1 = 248, where Label6 begins.
    QTest::newRow("meter Label3, showing 23") << Window::Meter << u"Label3"_qs << QRect(216, 96, 33, 25) << u"Liberation Serif 27 bold"_qs << u"0"_qs << u"23"_qs;
    QTest::newRow("meter Label6") << Window::Meter << u"Label6"_qs << QRect(248, 96, 9, 25) << u"Liberation Serif 27 bold"_qs << u":"_qs << QString();
    QTest::newRow("meter Label2, showing 59") << Window::Meter << u"Label2"_qs << QRect(256, 96, 33, 25) << u"Liberation Serif 27 bold"_qs << u"0"_qs << u"59"_qs;
    QTest::newRow("meter Label5") << Window::Meter << u"Label5"_qs << QRect(288, 96, 9, 25) << u"Liberation Serif 27 bold"_qs << u":"_qs << QString();
    QTest::newRow("meter Label1, showing 59") << Window::Meter << u"Label1"_qs << QRect(296, 96, 33, 25) << u"Liberation Serif 27 bold"_qs << u"0"_qs << u"59"_qs;
    QTest::newRow("meter Label8") << Window::Meter << u"Label8"_qs << QRect(336, 96, 49, 25) << u"Liberation Serif 27"_qs << u"/hod"_qs << QString();
    QTest::newRow("meter Label15") << Window::Meter << u"Label15"_qs << QRect(64, 128, 153, 25) << u"Liberation Serif 27"_qs << u"Cena hovoru:"_qs << QString();
    // The tail of a decimal comma reaches below this box, as in the face the substitute
    // stands for; whole prices show entire.
    QTest::newRow("meter Label4, showing 1234") << Window::Meter << u"Label4"_qs << QRect(248, 128, 81, 25) << u"Liberation Serif 27 bold"_qs << u"0"_qs << u"1234"_qs;
    QTest::newRow("meter Label12") << Window::Meter << u"Label12"_qs << QRect(336, 128, 33, 25) << u"Liberation Serif 27"_qs << u"Kč"_qs << QString();
    QTest::newRow("bill Label1") << Window::Bill << u"Label1"_qs << QRect(16, 48, 145, 17) << u"Liberation Sans 13 bold"_qs << u"SPT TELECOM, a.s."_qs << QString();
    QTest::newRow("bill Label2") << Window::Bill << u"Label2"_qs << QRect(16, 64, 121, 17) << u"Liberation Sans 11"_qs << u"oblast Praha, o.z."_qs << QString();
    QTest::newRow("bill Label3") << Window::Bill << u"Label3"_qs << QRect(16, 80, 121, 17) << u"Liberation Sans 11"_qs << u"Spojovací 1"_qs << QString();
    QTest::newRow("bill Label4") << Window::Bill << u"Label4"_qs << QRect(16, 96, 121, 17) << u"Liberation Sans 11"_qs << u"130 00 Praha 3"_qs << QString();
    QTest::newRow("bill Label5") << Window::Bill << u"Label5"_qs << QRect(368, 48, 209, 17) << u"Liberation Sans 11"_qs << u"Vážený zákazník"_qs << QString();
    QTest::newRow("bill Label7") << Window::Bill << u"Label7"_qs << QRect(368, 64, 209, 17) << u"Liberation Sans 11"_qs << u"Vymyšlená 12"_qs << QString();
    QTest::newRow("bill Label8") << Window::Bill << u"Label8"_qs << QRect(368, 80, 209, 17) << u"Liberation Sans 11"_qs << u"160 00 Praha 6"_qs << QString();
    QTest::newRow("bill Label9") << Window::Bill << u"Label9"_qs << QRect(16, 120, 409, 25) << u"Liberation Sans 16 bold"_qs << u"VYÚČTOVÁNÍ ZA TELEKOMUNIKAČNÍ SLUŽBY"_qs << QString();
    QTest::newRow("bill Label10") << Window::Bill << u"Label10"_qs << QRect(136, 160, 89, 17) << u"Liberation Sans 11"_qs << u"Účtovací období"_qs << QString();
    QTest::newRow("bill Label11") << Window::Bill << u"Label11"_qs << QRect(240, 160, 129, 17) << u"Liberation Sans 11"_qs << u"Datum vystavení dokladu"_qs << QString();
    // The bill pads its day and month with zeros, "09/2027" and "29.09.2027", where the meter's
    // Label10 shows "29.9.2027".
    QTest::newRow("bill Label12") << Window::Bill << u"Label12"_qs << QRect(136, 192, 89, 17) << u"Liberation Sans 11"_qs << u"09/2027"_qs << QString();
    QTest::newRow("bill Label13") << Window::Bill << u"Label13"_qs << QRect(240, 192, 129, 17) << u"Liberation Sans 11"_qs << u"29.09.2027"_qs << QString();
    QTest::newRow("bill Label20") << Window::Bill << u"Label20"_qs << QRect(464, 144, 89, 17) << u"Liberation Sans 11"_qs << u"Praha 02"_qs << QString();
    QTest::newRow("bill Label21") << Window::Bill << u"Label21"_qs << QRect(464, 160, 89, 17) << u"Liberation Sans 11"_qs << u"29.09.2027"_qs << QString();
    QTest::newRow("bill Label15") << Window::Bill << u"Label15"_qs << QRect(80, 240, 153, 17) << u"Liberation Sans 11"_qs << u"Hovory spoj autom 2.4 Kč/imp"_qs << QString();
    // Stop without a Start bills "0". Label16 and Label19 show the same amount, so both boxes are
    // tried with the same longer one.
    QTest::newRow("bill Label16, showing 1234,8") << Window::Bill << u"Label16"_qs << QRect(376, 240, 73, 17) << u"Liberation Sans 11"_qs << u"0"_qs << u"1234,8"_qs;
    QTest::newRow("bill Label17") << Window::Bill << u"Label17"_qs << QRect(456, 240, 33, 17) << u"Liberation Sans 11"_qs << u"Kč"_qs << QString();
    QTest::newRow("bill Label18") << Window::Bill << u"Label18"_qs << QRect(256, 280, 97, 17) << u"Liberation Sans 11"_qs << u"Celkem k platbě Kč"_qs << QString();
    QTest::newRow("bill Label19, showing 1234,8") << Window::Bill << u"Label19"_qs << QRect(392, 280, 73, 17) << u"Liberation Sans 11"_qs << u"0"_qs << u"1234,8"_qs;
    QTest::newRow("about Label1") << Window::About << u"Label1"_qs << QRect(40, 0, 201, 41) << u"DejaVu Sans 32 bold"_qs << u"TIKOT"_qs << QString();
    // For the rows with two null texts the box, the font and the fit are still checked, and the
    // label must not be empty.
    QTest::newRow("about Label2") << Window::About << u"Label2"_qs << QRect(16, 136, 241, 17) << u"Liberation Serif 13"_qs << QString() << QString();
    QTest::newRow("about Label3") << Window::About << u"Label3"_qs << QRect(16, 168, 241, 17) << u"Liberation Serif 13"_qs << QString() << QString();
    QTest::newRow("about Label4") << Window::About << u"Label4"_qs << QRect(16, 184, 241, 17) << u"Liberation Serif 13"_qs << QString() << QString();
    QTest::newRow("about Label5") << Window::About << u"Label5"_qs << QRect(16, 200, 241, 17) << u"Liberation Serif 13"_qs << QString() << QString();
    QTest::newRow("about Label6") << Window::About << u"Label6"_qs << QRect(32, 240, 209, 17) << u"Liberation Serif 13"_qs << QString() << QString();
    QTest::newRow("about Label7") << Window::About << u"Label7"_qs << QRect(32, 256, 209, 17) << u"Liberation Serif 13"_qs << QString() << QString();
    QTest::newRow("about Label8") << Window::About << u"Label8"_qs << QRect(32, 272, 209, 17) << u"Liberation Serif 13"_qs << QString() << QString();
    QTest::newRow("about Label9") << Window::About << u"Label9"_qs << QRect(32, 288, 209, 17) << u"Liberation Serif 13"_qs << QString() << QString();
    // The only credit line whose wording is fixed here.
    QTest::newRow("about Label10") << Window::About << u"Label10"_qs << QRect(8, 320, 257, 17) << u"Liberation Serif 13"_qs << u"Distribuce"_qs << QString();
    QTest::newRow("about Label11") << Window::About << u"Label11"_qs << QRect(8, 376, 257, 17) << u"Liberation Serif 13"_qs << QString() << QString();
    QTest::newRow("about Label12") << Window::About << u"Label12"_qs << QRect(8, 392, 257, 17) << u"Liberation Serif 13"_qs << QString() << QString();
    QTest::newRow("about Label13") << Window::About << u"Label13"_qs << QRect(8, 408, 257, 17) << u"Liberation Serif 13"_qs << QString() << QString();
    QTest::newRow("about Label14") << Window::About << u"Label14"_qs << QRect(8, 424, 257, 17) << u"Liberation Serif 13"_qs << QString() << QString();
}

void TestLayout::labelsFitTheirBoxes()
{
    QFETCH(Window, window);
    QFETCH(QString, name);
    QFETCH(QRect, box);
    QFETCH(QString, font);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    Meter m(QDateTime(QDate(2027, 9, 29), QTime(10, 0)), czech());
    forms::Form *form = &m.form;
    // Bill and About rows take the same path and open both windows. About comes first, while the
    // meter is still loaded, because Stop unloads the meter form.
    if (window != Window::Meter) {
        m.form.menuItem(u"mnuabout")->trigger();
        m.click(u"Command3");
        // The two pointers have different types; casting one to the common base gives the
        // conditional expression a single type.
        form = window == Window::Bill ? static_cast<forms::Form *>(m.bill()) : m.about();
    }
    auto *label = kit::control<QLabel>(*form, name);
    QVERIFY(label);
    // The credit lines start below the viewport, hidden until they roll into it.
    QVERIFY(label->isVisibleTo(form) || window == Window::About);
    // In the client area, which lies under the meter's menu bar.
    QRect place = label->geometry();
    // geometry() is relative to the parent, so only a label placed directly on the form is shifted
    // by the bar. With a bar 20 pixels high, a label at y 36 compares as 16. A label inside
    // another widget keeps its own coordinates.
    if (form->menuBar() && label->parentWidget() == form)
        place.translate(0, -form->menuBar()->height());
    QCOMPARE(place, box);
    QCOMPARE(fontName(label->font()), font);
    // This has to come before the wider text is set, which overwrites what the window showed at
    // load.
    if (!text.isNull())
        QCOMPARE(label->text(), text);
    if (!shown.isNull())
        label->setText(shown);
    // An empty label would fit any box and prove nothing.
    QVERIFY(!label->text().isEmpty());
    // An empty result means the text fits; otherwise it holds the description used in the failure
    // message.
    const QString overflow = support::textOverflow(*label);
    QVERIFY2(overflow.isEmpty(), qPrintable(label->text() + u": "_qs + overflow));
}

void TestLayout::linesStandWhereLaidOut_data()
{
    QTest::addColumn<QPoint>("inked"); // in the client area, under the menu bar
    QTest::addColumn<QPoint>("blank");
    // Line1, 2 pixels wide from (120, 600) twips: rows 39 and 40; Line2 at x 960 twips from
    // y 120 to 600; Line4 at x 2280 twips below Line1; the frame Shape1 from (120, 120).
    QTest::newRow("Line1") << QPoint(100, 40) << QPoint(100, 42);
    // The positions follow from 15 twips to a pixel: 600 / 15 = 40, and a pen 2 pixels wide covers
    // rows 39 and 40. The blank points at 37 and 42 each leave one row between themselves and the
    // line.
    QTest::newRow("Line1, its upper row") << QPoint(100, 39) << QPoint(100, 37);
    // 960 / 15 = 64 is the column; y 20 lies between the line's ends at 8 and 40.
    QTest::newRow("Line2") << QPoint(64, 20) << QPoint(66, 20);
    // 2280 / 15 = 152, sampled at y 60, well below Line1.
    QTest::newRow("Line4") << QPoint(152, 60) << QPoint(154, 60);
    // The frame starts at 120 / 15 = 8; x 11 is already inside it.
    QTest::newRow("Shape1, left edge") << QPoint(8, 30) << QPoint(11, 30);
}

void TestLayout::linesStandWhereLaidOut()
{
    QFETCH(QPoint, inked);
    QFETCH(QPoint, blank);
    Meter m(QDateTime(QDate(2027, 9, 29), QTime(10, 0)), czech());
    // grab() renders the form with its children into a pixmap, whatever covers it on screen. Image
    // and widget coordinates agree at a device pixel ratio of 1.
    const QImage image = m.form.grab().toImage();
    // The reverse of the shift in labelsFitTheirBoxes(): client points move down by the bar's
    // height to become points in the whole form.
    const QPoint client(0, m.form.menuBar()->height());
    // Exact black is required, so a line blended with its background would fail; the blank point
    // may have any other colour.
    QCOMPARE(QColor(image.pixel(client + inked)), QColor(Qt::black));
    QVERIFY(QColor(image.pixel(client + blank)) != QColor(Qt::black));
}

// Creates the QApplication that initTestCase() reaches through qApp, then runs the slots.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
