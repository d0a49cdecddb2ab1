/*
 * Tests the clock window from its layout to its behaviour over time, and the drawing of its icon.
 * Most tests build a ClockFixture, let it create a TForm1 on a simulated clock, a chosen locale
 * and scripted disk answers, then move the clock or send input and read the controls by object
 * name. The environment given to the form points back into the fixture, so the fixture has to be
 * declared before the form and outlive it. One test uses the real clock and event loop instead,
 * and the icon test needs no window.
 */
#include "deskclock/bargauge.h"
#include "deskclock/clockwindow.h"
#include "deskclock/icon.h"
#include "kit/application.h"
#include "kit/clock.h"
#include "kit/look.h"
#include "kit/layout.h"
#include "kit/scheduler.h"
#include "kit/start.h"
#include "tests/support/locales.h"
#include "tests/support/messages.h"
#include "tests/support/textfit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <limits>

// Lets DiskSpace travel through a test data column, as diskFigures needs.
Q_DECLARE_METATYPE(deskclock::DiskSpace)

using deskclock::BarGauge;
using deskclock::DiskSpace;
using deskclock::TForm1;

namespace {

const QDate testDay(2026, 12, 15);
constexpr quint64 gb = 1024ull * 1024 * 1024;

// A clock window on a simulated clock, a chosen locale and a scripted drive C:.
struct ClockFixture
{
    // By default the drive has 3 GB free of 10 GB, which the window shows as 3072 MB and 10240 MB.
    explicit ClockFixture(const QTime &start, DiskSpace space = {true, 3 * gb, 10 * gb})
        : clock(QDateTime(testDay, start))
        , answer(space)
    {
    }

    // The clock is passed by address and both lambdas capture this, so they read the fixture's
    // current members at each call. A test can thus change locale or answer after the form exists
    // and see whether the form asks again.
    deskclock::ClockEnvironment environment()
    {
        deskclock::ClockEnvironment env;
        env.clock = &clock;
        env.driveRoot = QStringLiteral("/injected/c");
        env.diskQuery = [this](const QString &root) {
            askedRoots << root;
            // Scripted answers are used up in order, one for each query; once they are gone, or
            // when there are none, every query gets the standing answer.
            if (!scripted.isEmpty())
                return scripted.takeFirst();
            return answer;
        };
        env.regionalLocale = [this] { return locale; };
        env.screenDpi = 96;
        return env;
    }

    std::unique_ptr<TForm1> create() { return std::make_unique<TForm1>(environment()); }

    kit::SimulatedClock clock;
    QLocale locale = support::czech();
    DiskSpace answer;
    QList<DiskSpace> scripted;
    QStringList askedRoots;
};

template<typename T = QLabel>
T *control(const QWidget &form, const char *name)
{
    return kit::control<T>(form, name);
}

QString text(const QWidget &form, const char *name)
{
    return control(form, name)->text();
}

// The smallest box around the pixels in which two pictures of the same size differ.
QRect differingPixels(const QImage &a, const QImage &b)
{
    // Starts empty and grows by each differing pixel, so equal pictures give an empty box. The
    // caller must make sure the sizes agree, since b is read at a's coordinates.
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

// Qt Test runs the private slots itself: initTestCase once before the others, and a test with a
// _data partner once for each row, fetching the columns by name. Column names and types in the two
// must therefore match.
class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowAsLaidOut();
    void labelsFitTheirBoxes_data();
    void labelsFitTheirBoxes();
    void diskFigures_data();
    void diskFigures();
    void diskQueriesInOrder();
    void timeRenewsAndDateStaysAfterMidnight();
    void dayLongPauseDrawsTheTimeOnce();
    void localeChangeRenewsTimeFormatOnly();
    void checkBoxes_data();
    void checkBoxes();
    void scalesOnDenserScreen_data();
    void scalesOnDenserScreen();
    void timerFailureEndsStart();
    void runsOnRealEventLoop();
    void timeLooksAsALabelDrawsIt_data();
    void timeLooksAsALabelDrawsIt();
    void iconDrawing();
};

// The title set here is expected both as the window title and inside the text of the failed start.
void TestForm1::initTestCase()
{
    kit::applyClassicLook(*qApp);
    kit::setProgramTitle(QStringLiteral("Zorivka"));
}

// Checks the whole window at 96 dpi, where the design coordinates apply unscaled.
void TestForm1::windowAsLaidOut()
{
    ClockFixture fixture(QTime(21, 5, 7));
    const auto form = fixture.create();

    QCOMPARE(form->windowTitle(), u"Zorivka"_qs);
    QCOMPARE(form->size(), QSize(192, 211));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(form->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(form->pos(), QPoint(437, 2));

    // The Czech locale gives a 24-hour time and a date with dots. The disk figures are in binary
    // megabytes: 3 × 1024 = 3072 and 10 × 1024 = 10240.
    QCOMPARE(text(*form, "Label1"), u"21:05:07"_qs);
    QCOMPARE(text(*form, "Label2"), u"15.12.26"_qs);
    QCOMPARE(text(*form, "Label3"), u"Volné místo na C: je 3072 MB."_qs);
    QCOMPARE(text(*form, "Label4"), u"Celkem má disk C: 10240 MB."_qs);
    QCOMPARE(control<QCheckBox>(*form, "CheckBox1")->text(), u"Datum\u00a0"_qs);
    QCOMPARE(control<QCheckBox>(*form, "CheckBox2")->text(), u"Diskové údaje"_qs);
    QVERIFY(control<QCheckBox>(*form, "CheckBox1")->isChecked());
    QVERIFY(control<QCheckBox>(*form, "CheckBox2")->isChecked());
    QCOMPARE(form->focusWidget(), control<QCheckBox>(*form, "CheckBox1"));

    // The time: bright green on a black box exactly as wide as the text, from 8, 8.
    const QLabel *label1 = control(*form, "Label1");
    QCOMPARE(label1->font().family(), u"Liberation Serif"_qs);
    QCOMPARE(label1->font().pixelSize(), 48);
    QVERIFY(label1->font().bold());
    QVERIFY(label1->autoFillBackground());
    QCOMPARE(label1->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(label1->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    QCOMPARE(label1->geometry().topLeft(), QPoint(8, 8));
    QCOMPARE(label1->width(), QFontMetrics(label1->font()).horizontalAdvance(label1->text()));

    QCOMPARE(control(*form, "Label2")->alignment(), Qt::AlignCenter);
    QCOMPARE(control<BarGauge>(*form, "ProgressBar1")->geometry(), QRect(8, 128, 177, 13));
    QCOMPARE(control<QCheckBox>(*form, "CheckBox1")->geometry().topLeft(), QPoint(8, 152));
    QCOMPARE(control<QCheckBox>(*form, "CheckBox2")->geometry().topLeft(), QPoint(72, 152));

    // Both check box captions fit, and neither box runs into the next control.
    for (const char *name : {"CheckBox1", "CheckBox2"}) {
        const QCheckBox *box = control<QCheckBox>(*form, name);
        QVERIFY2(box->width() >= box->sizeHint().width(), name);
    }
    // The second check box starts at x = 72. QRect::right() is the last column inside the box, so
    // it may be 71 at most.
    QVERIFY(control<QCheckBox>(*form, "CheckBox1")->geometry().right() < 72);

    // The notice: two lines, centred, inside the window.
    const QLabel *label5 = control(*form, "Label5");
    // One line break makes two lines.
    QCOMPARE(label5->text().count(u'\n'), 1);
    // The client area is 211 pixels high, so its last row is 210.
    QVERIFY(label5->geometry().bottom() < 211);
    QVERIFY(label5->alignment() & Qt::AlignHCenter);
    QVERIFY(!form->windowIcon().isNull());
}

void TestForm1::labelsFitTheirBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("box");
    // Chooses how the box is compared: a label sized to its text must match only in its left and
    // top and end inside the window, one of fixed size must match exactly.
    QTest::addColumn<bool>("sizedToText");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("shown"); // a later, wider text tried in the same box

    // Left, top, width, height as laid out; a label sized to its text keeps its left and top.
    QTest::newRow("Label1") << u"Label1"_qs << QRect(8, 8, 176, 49) << true << u"Liberation Serif 48 bold"_qs
                            << QString();
    // Replaces the fixture's 21:05:07 by another text of eight characters, to show that the room
    // does not depend on the digits of the start time.
    QTest::newRow("Label1, showing 23:59:59") << u"Label1"_qs << QRect(8, 8, 176, 49) << true
                                              << u"Liberation Serif 48 bold"_qs << u"23:59:59"_qs;
    QTest::newRow("Label2") << u"Label2"_qs << QRect(8, 64, 177, 26) << false << u"Liberation Serif 24 bold"_qs
                            << QString();
    QTest::newRow("Label2, showing 28.12.2026") << u"Label2"_qs << QRect(8, 64, 177, 26) << false
                                                << u"Liberation Serif 24 bold"_qs << u"28.12.2026"_qs;
    // With 10240 MB the disk texts step down from 15 px together, to end inside the window.
    QTest::newRow("Label3") << u"Label3"_qs << QRect(8, 88, 139, 17) << true << u"Liberation Serif 14"_qs << QString();
    QTest::newRow("Label4") << u"Label4"_qs << QRect(8, 104, 152, 17) << true << u"Liberation Serif 14"_qs
                            << QString();
    QTest::newRow("Label5") << u"Label5"_qs << QRect(8, 176, 177, 26) << true << u"Liberation Sans 11"_qs
                            << QString();
}

void TestForm1::labelsFitTheirBoxes()
{
    QFETCH(QString, name);
    QFETCH(QRect, box);
    QFETCH(bool, sizedToText);
    QFETCH(QString, font);
    QFETCH(QString, shown);

    ClockFixture fixture(QTime(21, 5, 7));
    const auto form = fixture.create();
    QLabel *label = control(*form, name.toLatin1().constData());
    // Family, pixel size and weight are joined into one string, such as "Liberation Serif 48
    // bold", so that a mismatch reports all three at once.
    QCOMPARE(label->font().family() + u' ' + QString::number(label->font().pixelSize())
                 + (label->font().bold() ? u" bold"_qs : QString()),
             font);
    // Tests for a null string, not an empty one: rows without a later text pass QString() and keep
    // what the form put there.
    if (!shown.isNull())
        label->setText(shown);
    if (sizedToText) {
        QCOMPARE(label->pos(), box.topLeft());
        QVERIFY(label->geometry().right() < form->width());
    } else {
        QCOMPARE(label->geometry(), box);
    }
    const QString overflow = support::textOverflow(*label);
    QVERIFY2(overflow.isEmpty(), qPrintable(label->text() + u": "_qs + overflow));
}

void TestForm1::diskFigures_data()
{
    QTest::addColumn<DiskSpace>("space");
    QTest::addColumn<QString>("freeText");
    QTest::addColumn<QString>("totalText");
    QTest::addColumn<quint64>("gaugeMaximum");
    QTest::addColumn<quint64>("gaugePosition");

    // The largest 64-bit value is one less than 2 to the 64th. Divided by 1048576 it rounds down
    // to 17592186044415, and a quarter of it to 4398046511103, both far beyond a 32-bit int.
    const quint64 max = std::numeric_limits<quint64>::max();
    QTest::newRow("10 GB, 3 GB free") << DiskSpace{true, 3 * gb, 10 * gb}
                                      << u"Volné místo na C: je 3072 MB."_qs
                                      << u"Celkem má disk C: 10240 MB."_qs << 10240ull << 3072ull;
    // Bytes are divided down, not rounded: 1048575 bytes are still 0 MB, and one byte more makes 1
    // MB.
    QTest::newRow("1 byte short of 1 MB free") << DiskSpace{true, 1048575, 10 * gb}
                                               << u"Volné místo na C: je 0 MB."_qs
                                               << u"Celkem má disk C: 10240 MB."_qs << 10240ull << 0ull;
    QTest::newRow("1 MB free") << DiskSpace{true, 1048576, 10 * gb} << u"Volné místo na C: je 1 MB."_qs
                               << u"Celkem má disk C: 10240 MB."_qs << 10240ull << 1ull;
    // The sizes in a failed answer are deliberately not zero, so the row proves that the form
    // ignores them and shows 0 for both.
    QTest::newRow("query fails") << DiskSpace{false, 3 * gb, 10 * gb} << u"Volné místo na C: je 0 MB."_qs
                                 << u"Celkem má disk C: 0 MB."_qs << 0ull << 0ull;
    QTest::newRow("1 TB drive") << DiskSpace{true, 600 * gb, 1000 * gb}
                                << u"Volné místo na C: je 614400 MB."_qs
                                << u"Celkem má disk C: 1024000 MB."_qs << 1024000ull << 614400ull;
    QTest::newRow("beyond the gauge's range") << DiskSpace{true, max / 4, max}
                                              << u"Volné místo na C: je 4398046511103 MB."_qs
                                              << u"Celkem má disk C: 17592186044415 MB."_qs
                                              << 17592186044415ull << 4398046511103ull;
}

void TestForm1::diskFigures()
{
    QFETCH(DiskSpace, space);
    QFETCH(QString, freeText);
    QFETCH(QString, totalText);
    QFETCH(quint64, gaugeMaximum);
    QFETCH(quint64, gaugePosition);

    ClockFixture fixture(QTime(10, 0), space);
    const auto form = fixture.create();
    QCOMPARE(text(*form, "Label3"), freeText);
    QCOMPARE(text(*form, "Label4"), totalText);

    // The disk texts fit the window, at the design size where they can, smaller together
    // where long figures would otherwise be cut off at the edge.
    const QLabel *label3 = control(*form, "Label3");
    const QLabel *label4 = control(*form, "Label4");
    // Both disk labels share one font size, even when only one of the texts is too long.
    QCOMPARE(label3->font(), label4->font());
    QVERIFY(label3->font().pixelSize() <= 15 && label3->font().pixelSize() >= 9);
    for (const QLabel *label : {label3, label4}) {
        const QFontMetrics metrics(label->font());
        QCOMPARE(label->width(), metrics.horizontalAdvance(label->text()));
        QVERIFY2(label->geometry().right() < form->width(), qPrintable(label->text()));
    }
    // Proves that the font was not reduced further than needed: at one pixel more, at least one of
    // the two texts, starting at x = 8, would pass the window's right edge.
    if (label3->font().pixelSize() < 15) {
        QFont larger = label3->font();
        larger.setPixelSize(larger.pixelSize() + 1);
        const QFontMetrics metrics(larger);
        QVERIFY(8 + metrics.horizontalAdvance(label3->text()) > form->width()
                || 8 + metrics.horizontalAdvance(label4->text()) > form->width());
    }

    // The two figures are the gauge's own 64-bit values in MB, and they must be exact even where
    // the toolkit's int range cannot hold them.
    const BarGauge *gauge = control<BarGauge>(*form, "ProgressBar1");
    QCOMPARE(gauge->maximumFigure(), gaugeMaximum);
    QCOMPARE(gauge->positionFigure(), gaugePosition);
    // What the toolkit draws: a real range (no busy indicator) and the right share.
    QCOMPARE(gauge->minimum(), 0);
    // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator. The toolkit's
    // maximum must therefore stay above 0 even in the row where the query fails and the figure is
    // 0.
    QVERIFY(gauge->maximum() > 0);
    QVERIFY(gauge->value() >= 0 && gauge->value() <= gauge->maximum());
    // Only the share is compared, because the toolkit's numbers may differ from the figures. In
    // the largest row it is about 0.25. A total of 0 counts as share 0, which also avoids dividing
    // by zero.
    const double shown = double(gauge->value()) / gauge->maximum();
    const double wanted = gaugeMaximum ? double(gaugePosition) / double(gaugeMaximum) : 0.0;
    QVERIFY2(qAbs(shown - wanted) < 1e-6, qPrintable(QString::number(shown)));
}

void TestForm1::diskQueriesInOrder()
{
    // Every step asks the drive itself (free, total, total, free); answers that change
    // between the calls show which step used which. The position exceeds the design
    // range of 100, so it only stands when the maximum was set first.
    ClockFixture fixture(QTime(10, 0));
    const quint64 mb = 1048576;
    // Each answer leaves its mark in one place: 5 MB free from the first, 7 MB in total from the
    // second, the maximum 200 from the third and the position 150 from the fourth. The other
    // number in each answer must show up nowhere.
    fixture.scripted = {{true, 5 * mb, 1000 * mb}, {true, 6 * mb, 7 * mb},
                        {true, 8 * mb, 200 * mb}, {true, 150 * mb, 900 * mb}};
    const auto form = fixture.create();
    QCOMPARE(fixture.askedRoots, QStringList(4, u"/injected/c"_qs));
    QCOMPARE(text(*form, "Label3"), u"Volné místo na C: je 5 MB."_qs);
    QCOMPARE(text(*form, "Label4"), u"Celkem má disk C: 7 MB."_qs);
    const BarGauge *gauge = control<BarGauge>(*form, "ProgressBar1");
    QCOMPARE(gauge->maximum(), 200);
    QCOMPARE(gauge->value(), 150);
}

void TestForm1::dayLongPauseDrawsTheTimeOnce()
{
    // A stopped process or a paused machine comes back a day later: the seconds it missed
    // are not drawn one after the other; the next tick shows the time of now.
    ClockFixture fixture(QTime(21, 5, 7));
    const auto form = fixture.create();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QLabel *label1 = control(*form, "Label1");
    struct PaintCounter : QObject
    {
        // Counts paint events only and returns false, so that the label still gets each event and
        // draws itself.
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::Paint;
            return false;
        }
    } paints;
    // Installed after the window is exposed, to keep the painting of its first appearance out of
    // the count.
    label1->installEventFilter(&paints);

    // A day and 2.5 seconds after 21:05:07 it is 21:05:09.5. Advancing by 0 lets the overdue tick
    // run without moving the clock, so the label shows :09 after a single paint.
    fixture.clock.stall(24 * 3600 * 1000 + 2500);
    fixture.clock.advance(0);
    QCOMPARE(label1->text(), u"21:05:09"_qs);
    QCOMPARE(paints.count, 1);
    // The half second left over leads to 21:05:10 exactly: the ticks are still in step with the
    // start and not shifted by the pause.
    fixture.clock.advance(500);
    QCOMPARE(label1->text(), u"21:05:10"_qs);
}

void TestForm1::timeRenewsAndDateStaysAfterMidnight()
{
    ClockFixture fixture(QTime(23, 59, 58));
    const auto form = fixture.create();
    QLabel *label1 = control(*form, "Label1");
    QCOMPARE(label1->text(), u"23:59:58"_qs);
    const int twoDigitWidth = label1->width();

    // The tick comes after a full 1000 ms: at 999 ms the old text still stands, and the last
    // millisecond brings the new one.
    fixture.clock.advance(999);
    QCOMPARE(label1->text(), u"23:59:58"_qs);
    fixture.clock.advance(1);
    QCOMPARE(label1->text(), u"23:59:59"_qs);
    fixture.clock.advanceSeconds(1);
    QCOMPARE(label1->text(), u"0:00:00"_qs);

    // The hour lost a digit: the black box narrows to the text, its left edge stays.
    QVERIFY(label1->width() < twoDigitWidth);
    QCOMPARE(label1->width(), QFontMetrics(label1->font()).horizontalAdvance(u"0:00:00"_qs));
    QCOMPARE(label1->geometry().topLeft(), QPoint(8, 8));

    // An hour into the new day the date and the disk figures are still those of the start.
    fixture.answer = {true, 9 * gb, 20 * gb};
    fixture.clock.advanceSeconds(3600);
    QCOMPARE(label1->text(), u"1:00:00"_qs);
    QCOMPARE(text(*form, "Label2"), u"15.12.26"_qs);
    QCOMPARE(text(*form, "Label3"), u"Volné místo na C: je 3072 MB."_qs);
    QCOMPARE(fixture.askedRoots.size(), 4);
}

void TestForm1::localeChangeRenewsTimeFormatOnly()
{
    ClockFixture fixture(QTime(21, 5, 7));
    const auto form = fixture.create();
    QCOMPARE(text(*form, "Label1"), u"21:05:07"_qs);

    fixture.locale = support::english();
    // sendEvent delivers at once, so the unchanged text checked next shows that handling the event
    // does not itself redraw the time.
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(form.get(), &change);
    QCOMPARE(text(*form, "Label1"), u"21:05:07"_qs); // the next tick shows the change

    // The tick picks up the English format: 21:05:08 becomes 9:05:08 PM. The date keeps its Czech
    // form from the start.
    fixture.clock.advanceSeconds(1);
    QCOMPARE(text(*form, "Label1"), u"9:05:08 PM"_qs);
    QCOMPARE(text(*form, "Label2"), u"15.12.26"_qs);

    // The marker makes the time wider than the window at the design size: the digits
    // step down once, for the whole format, so that every hour fits.
    const QLabel *label1 = control(*form, "Label1");
    QVERIFY(label1->font().pixelSize() < 48);
    QCOMPARE(label1->geometry().topLeft(), QPoint(8, 8));
    const int size = label1->font().pixelSize();
    // Sets the clock one second before each full hour and lets it tick, so the texts have one and
    // two hour digits, in the morning and in the afternoon. All must fit, at a font size that does
    // not change from hour to hour.
    for (int hour = 0; hour < 24; ++hour) {
        fixture.clock.setDateTime(QDateTime(testDay, QTime(hour, 59, 59)));
        fixture.clock.advanceSeconds(1);
        QVERIFY2(label1->geometry().right() < form->width(), qPrintable(label1->text()));
        QCOMPARE(label1->font().pixelSize(), size);
    }
}

void TestForm1::checkBoxes_data()
{
    QTest::addColumn<QString>("box");
    // The names of the controls that the check box hides and shows; every other control has to
    // stay visible.
    QTest::addColumn<QStringList>("controlled");
    QTest::addColumn<bool>("byKeyboard");

    QTest::newRow("date, mouse") << u"CheckBox1"_qs << QStringList{u"Label2"_qs} << false;
    QTest::newRow("date, Space") << u"CheckBox1"_qs << QStringList{u"Label2"_qs} << true;
    const QStringList disk{u"Label3"_qs, u"Label4"_qs, u"ProgressBar1"_qs};
    QTest::newRow("disk figures, mouse") << u"CheckBox2"_qs << disk << false;
    QTest::newRow("disk figures, Space") << u"CheckBox2"_qs << disk << true;
}

void TestForm1::checkBoxes()
{
    QFETCH(QString, box);
    QFETCH(QStringList, controlled);
    QFETCH(bool, byKeyboard);

    ClockFixture fixture(QTime(21, 5, 7));
    const auto form = fixture.create();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    // Taken before the first click, so that the end of the test can tell whether hiding and
    // showing moved a control or changed a text.
    QHash<QWidget *, QRect> geometry;
    QHash<QWidget *, QString> texts;
    for (QWidget *child : form->findChildren<QWidget *>()) {
        geometry.insert(child, child->geometry());
        if (auto *label = qobject_cast<QLabel *>(child))
            texts.insert(child, label->text());
    }

    auto *checkBox = kit::control<QCheckBox>(*form, box);
    // One step for both kinds of input, so that mouse and keyboard rows go through the same
    // checks. The mouse hits a point 6 pixels from the left edge at half height, near the check
    // mark rather than on the caption.
    auto click = [&] {
        if (byKeyboard) {
            checkBox->setFocus();
            QTest::keyClick(checkBox, Qt::Key_Space);
        } else {
            QTest::mouseClick(checkBox, Qt::LeftButton, {}, QPoint(6, checkBox->height() / 2));
        }
    };
    // Five labels, two check boxes and the gauge make 8. The count guards the loops below, which
    // would pass too easily if a control were missing.
    const QList<QWidget *> controls = form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(controls.size(), 8);

    click();
    QVERIFY(!checkBox->isChecked());
    // Visible exactly when not controlled: this catches a control that fails to hide as well as
    // one hidden by mistake.
    for (QWidget *child : controls)
        QCOMPARE(child->isVisible(), !controlled.contains(child->objectName()));

    click();
    QVERIFY(checkBox->isChecked());
    for (QWidget *child : controls)
        QVERIFY2(child->isVisible(), qPrintable(child->objectName()));

    // Nothing moved, the window kept its size and the labels their texts.
    QCOMPARE(form->size(), QSize(192, 211));
    for (auto it = geometry.cbegin(); it != geometry.cend(); ++it)
        QCOMPARE(it.key()->geometry(), it.value());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        QCOMPARE(qobject_cast<QLabel *>(it.key())->text(), it.value());
}

void TestForm1::scalesOnDenserScreen_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("label2");
    QTest::addColumn<int>("label1FontPixels");
    // The window font's substitute measures 16 px high at 120 dpi and 19 px at 144 dpi
    // against 12 px at 96: every edge and the time's font grow by 16/12 or 19/12.
    QTest::newRow("120 dpi") << 120 << 14 << QSize(256, 281) << QRect(11, 85, 236, 35) << 64;
    // Edges are scaled and rounded, and sizes follow from them. Label2 reaches from y = 64 to 90
    // in the design; times 19/12 that is 101 to 143, hence 42 high, where scaling its height of 26
    // alone would give 41.
    QTest::newRow("144 dpi") << 144 << 17 << QSize(304, 334) << QRect(13, 101, 280, 42) << 76;
}

void TestForm1::scalesOnDenserScreen()
{
    QFETCH(int, dpi);
    QFETCH(int, fontPixels);
    QFETCH(QSize, client);
    QFETCH(QRect, label2);
    QFETCH(int, label1FontPixels);

    ClockFixture fixture(QTime(21, 5, 7));
    deskclock::ClockEnvironment env = fixture.environment();
    // Only the density differs from the fixture's environment; 96 dpi is the design size.
    env.screenDpi = dpi;
    const TForm1 form(env);

    QCOMPARE(form.font().pixelSize(), fontPixels);
    QCOMPARE(form.size(), client);
    QCOMPARE(control(form, "Label2")->geometry(), label2);
    QCOMPARE(control(form, "Label1")->font().pixelSize(), label1FontPixels);
    // The outer position is the screen's, not the layout's: it is not scaled.
    QCOMPARE(form.pos(), QPoint(437, 2));
}

void TestForm1::timerFailureEndsStart()
{
    ClockFixture fixture(QTime(21, 5, 7));
    deskclock::ClockEnvironment env = fixture.environment();
    QList<int> timersAsked;
    // An empty pointer stands for a system that has no timer to give. The requested intervals are
    // recorded to show that one timer of 1000 ms was asked for, without a second try.
    env.timerFactory = [&](kit::Scheduler &, int intervalMs) {
        timersAsked << intervalMs;
        return std::unique_ptr<kit::Timer>();
    };
    // Has to exist before the run, so that the failure message is recorded and can be examined
    // afterwards.
    const support::MessageRecorder messages;

    // Status 1 reports the failed start. The recorded text names the program first, then the
    // fault, and no window may be left visible.
    QCOMPARE(kit::runMainWindow([&env] { return std::make_unique<TForm1>(env); }), 1);
    QCOMPARE(timersAsked, QList<int>{1000});
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].kind, kit::MessageKind::StartFailure);
    QCOMPARE(messages[0].caption, u"Application Error"_qs);
    QCOMPARE(messages[0].text, u"Okno programu Zorivka nelze vytvořit.\n\nNot enough timers available."_qs);
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY(!window->isVisible());
}

void TestForm1::timeLooksAsALabelDrawsIt_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("shown");
    // The rows vary how much of the text changes in a tick, from one digit to a change of its
    // length; the last ones run long enough for leftovers of earlier ticks to show.
    QTest::newRow("the last digit changes") << QTime(21, 5, 7) << 1 << u"21:05:08"_qs;
    QTest::newRow("three digits change") << QTime(21, 5, 59) << 1 << u"21:06:00"_qs;
    QTest::newRow("the hour gains a digit") << QTime(9, 59, 59) << 1 << u"10:00:00"_qs;
    QTest::newRow("midnight, one digit fewer") << QTime(23, 59, 59) << 1 << u"0:00:00"_qs;
    QTest::newRow("a minute of ticks") << QTime(12, 34, 50) << 61 << u"12:35:51"_qs;
    QTest::newRow("ones side by side") << QTime(11, 11, 9) << 3 << u"11:11:12"_qs;
    QTest::newRow("ten minutes of ticks") << QTime(13, 59, 58) << 601 << u"14:09:59"_qs;
}

void TestForm1::timeLooksAsALabelDrawsIt()
{
    // The time is painted only where it changed; after every tick the window shows what a
    // plain label with the same text, font and colours draws.
    QFETCH(QTime, start);
    QFETCH(int, seconds);
    QFETCH(QString, shown);

    ClockFixture fixture(start);
    const auto form = fixture.create();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QLabel *time = control(*form, "Label1");
    // Compares after every tick, not only at the end, because a later tick could paint over a
    // wrong pixel.
    for (int i = 1; i <= seconds; ++i) {
        fixture.clock.advance(1000);
        // Lets the pending paint events run; without it the picture could still show the previous
        // second.
        QCoreApplication::processEvents();
        // Reads the window from the screen and cuts out the label's area. Grabbing the widget
        // would paint it afresh and hide exactly the faults of partial painting that this test
        // looks for.
        const QImage onScreen = form->screen()->grabWindow(form->winId()).toImage()
            .copy(QRect(time->mapTo(form.get(), QPoint(0, 0)), time->size())).convertToFormat(QImage::Format_RGB32);

        // A new label for each tick has no earlier picture to build on. It takes its size from the
        // clock's label, and both pictures get the same pixel format, so that the comparison is
        // exact, pixel by pixel.
        QLabel plain;
        plain.setFont(time->font());
        plain.setPalette(time->palette());
        plain.setAutoFillBackground(true);
        plain.setTextFormat(Qt::PlainText);
        plain.setAlignment(Qt::AlignCenter);
        plain.setText(time->text());
        plain.setFixedSize(time->size());
        const QImage expected = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (onScreen != expected) {
            // Keep the evidence: a mismatch has shown up only on some machines, at a
            // different tick each time.
            const QString stem = QStringLiteral("%1/timelabel-mismatch-%2-tick%3-")
                                     .arg(QDir::currentPath(), QString::fromLatin1(QTest::currentDataTag()))
                                     .replace(u' ', u'_')
                                     .arg(i);
            // Four pictures share the stem, with blanks turned into underscores. The repainted
            // window beside the one on the screen tells whether a full repaint would have been
            // right.
            onScreen.save(stem + QStringLiteral("screen.png"));
            expected.save(stem + QStringLiteral("label.png"));
            form->grab().save(stem + QStringLiteral("window-repainted.png"));
            form->screen()->grabWindow(form->winId()).save(stem + QStringLiteral("window-screen.png"));
            // With different sizes there is no pixel-by-pixel comparison, and the message reports
            // an empty box next to the two sizes.
            const QRect box = onScreen.size() == expected.size() ? differingPixels(onScreen, expected) : QRect();
            QFAIL(qPrintable(QStringLiteral("tick %1, time %2: the screen shows %3x%4 px, a label %5x%6 px; "
                                            "pixels differ in %7x%8 at %9,%10; pictures in %11*.png")
                                 .arg(i).arg(time->text())
                                 .arg(onScreen.width()).arg(onScreen.height())
                                 .arg(expected.width()).arg(expected.height())
                                 .arg(box.width()).arg(box.height()).arg(box.x()).arg(box.y())
                                 .arg(stem)));
        }
    }
    // Makes sure that the ticks really moved the time; pictures of a clock standing still would
    // match as well.
    QCOMPARE(time->text(), shown);
}

void TestForm1::runsOnRealEventLoop()
{
    // The real clock, the real scheduler and Qt's event loop: the time moves, the window
    // closes and the run ends with status 0.
    kit::SystemClock clock;
    deskclock::ClockEnvironment env;
    env.clock = &clock;
    env.diskQuery = [](const QString &) { return DiskSpace{true, 3 * gb, 10 * gb}; };
    env.driveRoot = QStringLiteral("/injected/c");

    QStringList seen;
    QTimer watcher;
    // Looks 20 times a second, so a text that stands for a second is not missed.
    watcher.setInterval(50);
    connect(&watcher, &QTimer::timeout, &watcher, [&] {
        // The form is created inside runMainWindow, so the watcher has to find it among the
        // program's top-level windows.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *form = qobject_cast<TForm1 *>(window);
            if (!form || !form->isVisible())
                continue;
            const QString shown = text(*form, "Label1");
            // Notes a text only when it differs from the last one. The second entry therefore
            // means that the time has moved, and the form is closed, which ends the run.
            if (seen.isEmpty() || seen.last() != shown)
                seen << shown;
            if (seen.size() >= 2)
                form->close();
        }
    });
    watcher.start();
    // A net in case the time never moves. It belongs to this test: a free single-shot timer
    // outlived it and closed the windows of whatever test ran 2.5 s after this one started.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, &giveUp, [] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<TForm1 *>(window))
                window->close();
        }
    });
    // Leaves room for two ticks. If the time stands still, closing the window ends the run, and
    // the count below fails instead of the test hanging.
    giveUp.start(2500);
    QCOMPARE(kit::runMainWindow([&env] { return std::make_unique<TForm1>(env); }), 0);
    // Exactly two: once closed, the form is no longer visible and the watcher skips it.
    QCOMPARE(seen.size(), 2);
}

void TestForm1::iconDrawing()
{
    for (int size : {16, 32, 256}) {
        const QImage icon = kit::drawnIconImage(size, deskclock::paintIcon);
        QCOMPARE(icon.size(), QSize(size, size));
        // Both upper corners must be fully transparent: the balloon is round and its shadow falls
        // away from them.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(size - 1, 0)), 0);
        int white = 0, blue = 0, greyLowerRight = 0, greyUpperLeft = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QColor c = icon.pixelColor(x, y);
                // Blended edge pixels are left out, since only full colours can be compared
                // exactly.
                if (c.alpha() < 255)
                    continue;
                white += c == QColor(Qt::white);
                blue += c == QColor(0, 0, 255);
                if (c == QColor(128, 128, 128)) {
                    // Grey is counted in two opposite quarters of the picture, so that the
                    // shadow's direction can be judged by comparing them.
                    greyLowerRight += x >= size / 2 && y >= size / 2;
                    greyUpperLeft += x < size / 2 && y < size / 2;
                }
            }
        }
        // The limits grow with the area: at 32 pixels more than 128 must be white and more than 17
        // blue, at 16 pixels more than 32 and 4.
        QVERIFY2(white > size * size / 8, qPrintable(QString::number(white)));
        QVERIFY2(blue > size * size / 60, qPrintable(QString::number(blue)));
        // The shadow falls to the lower right (at 16 pixels it is only a blended rim).
        if (size >= 32)
            QVERIFY2(greyLowerRight > greyUpperLeft, qPrintable(QString::number(size)));
    }
}

// Supplies main() with the application object that the widgets need. The moc include after it is
// required because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
