#include "fakefault/faultwindow.h"
#include "fakefault/icon.h"

#include "kit/application.h"
#include "kit/look.h"
#include "kit/layout.h"
#include "tests/support/messages.h"
#include "tests/support/textfit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <optional>

using fakefault::TForm1;

namespace {
const QString closingMessage = QStringLiteral("This perfect shock was be created by Bobo!");

// The close request the window system hands to the native window for the close box, Close
// in the system menu, Alt+F4 and Close on the task-bar button alike.
bool windowSystemClose(QWidget &window)
{
    QCloseEvent request;
    QCoreApplication::sendEvent(window.windowHandle(), &request);
    return request.isAccepted();
}
// A close event sent to the window itself rather than to its native window, as nothing of Qt
// or the window system sends it while the window is closing: it reaches the close handler.
bool closeEventToWidget(QWidget &window)
{
    QCloseEvent request;
    QCoreApplication::sendEvent(&window, &request);
    return request.isAccepted();
}

// How a close request reaches the window.
enum class ClosePath { WindowSystem, NativeWindow, Widget, EnlargedWindowSystem, WidgetEvent };

// Makes the request; true when it was accepted.
bool requestClose(QWidget &window, ClosePath path)
{
    switch (path) {
    case ClosePath::WindowSystem:
    case ClosePath::EnlargedWindowSystem:
        return windowSystemClose(window);
    case ClosePath::NativeWindow:
        return window.windowHandle()->close();
    case ClosePath::Widget:
        return window.close();
    case ClosePath::WidgetEvent:
        return closeEventToWidget(window);
    }
    return false;
}
} // namespace

Q_DECLARE_METATYPE(ClosePath)

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutAtStart_data();
    void layoutAtStart();
    void windowAtStart();
    void memoBackgroundFollowsTheButtonFace();
    void memoTextByteForByte();
    void firstThreeClicks_data();
    void firstThreeClicks();
    void jumpStaysInsideClientArea_data();
    void jumpStaysInsideClientArea();
    void keyboard_data();
    void keyboard();
    void tabCyclesThroughThree_data();
    void tabCyclesThroughThree();
    void detailsTwice();
    void enlargedWindowStaysWhereItWas();
    void closePaths_data();
    void closePaths();
    void closeRequestWhileMessageOpen_data();
    void closeRequestWhileMessageOpen();
    void programEndsAfterClosingMessage();
    void scalesWithScreenDpi_data();
    void scalesWithScreenDpi();
    void stopIcon_data();
    void stopIcon();

private:
    void showActive(TForm1 &form);
    std::optional<support::MessageRecorder> m_messages;
};

void TestForm1::initTestCase()
{
    // Both settings belong to the application and hold for the tests that follow. The title, one
    // no-break space, is what closePaths() expects as the caption of the message.
    kit::applyClassicLook(*qApp);
    kit::setProgramTitle(QString(QChar(0x00A0)));
}

void TestForm1::init()
{
    // Qt Test calls this before each data row, so message counts start at zero and a duringMessage
    // hook, which refers to locals of the test that set it, does not reach the next one.
    m_messages.emplace();
}

void TestForm1::cleanup()
{
    m_messages.reset();
}

// Waits until the window is active, not just shown: the keyboard tests send their keys to
// QApplication::focusWidget(), which needs an active window.
void TestForm1::showActive(TForm1 &form)
{
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

void TestForm1::layoutAtStart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    // Design coordinates, valid at 96 dpi. An empty text keeps the label checks away from the
    // image, which is a QLabel too, and makes the last check demand an accessible name.
    QTest::newRow("Label1") << "Label1" << QRect(51, 15, 201, 29)
                            << QStringLiteral("Program provedl neplatnou operaci a bude ukončen.");
    QTest::newRow("Image1") << "Image1" << QRect(12, 13, 36, 34) << QString();
    QTest::newRow("Button1") << "Button1" << QRect(287, 16, 75, 25) << QStringLiteral("&Zavřít");
    QTest::newRow("Button2") << "Button2" << QRect(287, 64, 75, 25) << QStringLiteral("&Detaily>>");
    QTest::newRow("Memo1") << "Memo1" << QRect(6, 104, 355, 95) << QString();
    QTest::newRow("Label2") << "Label2" << QRect(51, 53, 222, 33)
                            << QStringLiteral("Pokud potíže přetrvají, obraťte se na prodejce tohoto programu.");
}

void TestForm1::layoutAtStart()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    TForm1 form(96);
    showActive(form);
    QWidget *control = kit::control<QWidget>(form, name);
    QCOMPARE(control->geometry(), geometry);
    if (auto *label = qobject_cast<QLabel *>(control); label && !text.isEmpty()) {
        QCOMPARE(label->text(), text);
        // The labels wrap inside their fixed boxes: every line of the text must show.
        QCOMPARE(label->font().family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(label->font().pixelSize(), 11);
        const QString overflow = support::textOverflow(*label);
        QVERIFY2(overflow.isEmpty(), qPrintable(overflow));
    }
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(button->text(), text);
        // The ampersand only marks the access key and is not drawn, so it is taken out, from a
        // copy, before the width is measured.
        QVERIFY(button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&'))) < button->width());
    }
    // Labels and the image must stay out of the focus chain, or Tab would stop on more than the
    // three controls.
    if (!control->inherits("QPushButton") && !control->inherits("QPlainTextEdit"))
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    QVERIFY2(!control->accessibleName().isEmpty() || control->inherits("QAbstractButton")
                 || !text.isEmpty(),
             "every control is named for assistive technology");
}

void TestForm1::windowAtStart()
{
    TForm1 form(96);
    showActive(form);

    QCOMPARE(form.windowTitle(), QStringLiteral("korbel"));
    QCOMPARE(form.size(), QSize(369, 93));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!form.windowIcon().isNull());

    const Qt::WindowFlags flags = form.windowHandle()->flags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));

    // Centred by the outer size, integer halves.
    const QRect screen = form.screen()->geometry();
    const QRect outer = form.frameGeometry();
    QCOMPARE(outer.left(), screen.left() + (screen.width() - outer.width()) / 2);
    QCOMPARE(outer.top(), screen.top() + (screen.height() - outer.height()) / 2);

    QCOMPARE(QApplication::focusWidget(), kit::control<QWidget>(form, "Button1"));

    // The memo lies below the client area until the window grows.
    const auto *memo = kit::control<QPlainTextEdit>(form, "Memo1");
    QVERIFY(memo->geometry().top() >= form.height());
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!memo->isReadOnly());
    QCOMPARE(memo->font().family(), QStringLiteral("Liberation Mono"));
    QCOMPARE(memo->font().pixelSize(), 11);
}

void TestForm1::memoBackgroundFollowsTheButtonFace()
{
    // The classic scheme's face, then another scheme's: the memo is filled with whichever
    // the desktop has, not a grey of its own.
    const QPalette classic = QApplication::palette();
    for (const QColor face : {QColor(192, 192, 192), QColor(212, 208, 200)}) {
        QPalette scheme = classic;
        scheme.setColor(QPalette::Button, face);
        QApplication::setPalette(scheme);
        // Built after the palette is set, so the form already finds this face at construction. It
        // need not be shown, since grab() renders the viewport by itself.
        TForm1 form(96);
        auto *memo = kit::control<QPlainTextEdit>(form, "Memo1");
        const QImage inside = memo->viewport()->grab().toImage();
        // Below the six lines of text.
        QCOMPARE(QColor(inside.pixel(inside.width() / 2, inside.height() - 3)), face);
    }
    QApplication::setPalette(classic);
}

void TestForm1::memoTextByteForByte()
{
    TForm1 form(96);
    const auto *memo = kit::control<QPlainTextEdit>(form, "Memo1");
    // The bytes c5 a1 are š in UTF-8; the letter after them is no hex digit, so the escape ends
    // there. The space before the first line break is part of the text.
    const QByteArray expected = "Aplikace poru\xc5\xa1ila obecnou ochranu v modulu \n"
                                "KERNEL32.DLL. na adrese 3485:9874.\n"
                                "AX:BX 73A5:495B\n"
                                "SX:PK 676F:FFFF\n"
                                "OH:OH 7645:2347\n"
                                "FF:F1 C16H1:2O6F";
    QCOMPARE(memo->toPlainText().toUtf8(), expected);
    QCOMPARE(memo->document()->blockCount(), 6);
}

void TestForm1::firstThreeClicks_data()
{
    QTest::addColumn<bool>("enlargedFirst");
    QTest::addColumn<QList<QPoint>>("places");
    // The generator starts at 0 and the ranges are 369 − 75 = 294 and 93 − 25 = 68. The first draw
    // has state 1, and 1 × 294 / 2^32 gives left 0; the second has state 134775814, and 134775814
    // × 68 / 2^32 = 2.13 gives top 2. In the enlarged row the same second state over 202 gives
    // 6.34, so top 6.
    QTest::newRow("small") << false << QList<QPoint>{{0, 2}, {253, 13}, {80, 45}};
    // Enlarged, the client area is 231 high less the frame: the test platform's frame is
    // 2 pixels on each side, so the client is 227 high and the vertical range 202. The
    // lefts stay, the tops change.
    QTest::newRow("enlarged first") << true << QList<QPoint>{{0, 6}, {253, 40}, {80, 135}};
}

void TestForm1::firstThreeClicks()
{
    QFETCH(bool, enlargedFirst);
    QFETCH(QList<QPoint>, places);

    TForm1 form(96);
    showActive(form);
    if (enlargedFirst) {
        // Growing takes no draw from the generator, so the three clicks meet the same states as in
        // the small window.
        QTest::mouseClick(kit::control<QPushButton>(form, "Button2"), Qt::LeftButton);
        QCOMPARE(form.height(), 227);
    }

    auto *button1 = kit::control<QPushButton>(form, "Button1");
    for (const QPoint &place : places) {
        QTest::mouseClick(button1, Qt::LeftButton);
        QCOMPARE(button1->pos(), place);
        QCOMPARE(button1->size(), QSize(75, 25));
        QCOMPARE(button1->text(), QStringLiteral("&Zavřít"));
        QVERIFY(button1->hasFocus());
        QVERIFY(form.isVisible());
    }
}

void TestForm1::jumpStaysInsideClientArea_data()
{
    QTest::addColumn<bool>("enlargedFirst");
    QTest::newRow("small") << false;
    QTest::newRow("enlarged first") << true;
}

void TestForm1::jumpStaysInsideClientArea()
{
    QFETCH(bool, enlargedFirst);

    TForm1 form(96);
    showActive(form);
    if (enlargedFirst)
        kit::control<QPushButton>(form, "Button2")->click();

    auto *button1 = kit::control<QPushButton>(form, "Button1");
    QRect reached;
    for (int i = 0; i < 3000; ++i) {
        button1->click();
        QVERIFY2(form.rect().contains(button1->geometry()),
                 qPrintable(QStringLiteral("click %1 put the button at %2,%3").arg(i).arg(button1->x()).arg(button1->y())));
        // Gathers the area visited. In the small window the highest draws are left 293 and top 67,
        // so the button's last column is 293 + 74 = 367 of 0 to 368, and its last row 67 + 24 = 91
        // of 0 to 92.
        reached |= button1->geometry();
    }
    // Over many clicks the button roams the whole client area, corner to corner; a draw
    // never reaches its range, so the last column and row of pixels stay free.
    QCOMPARE(reached, form.rect().adjusted(0, 0, -1, -1));
    QVERIFY(m_messages->isEmpty());
}

void TestForm1::keyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("button1At");
    QTest::addColumn<bool>("enlarged");

    const QPoint jumped(0, 2);
    const QPoint stayed(287, 16);
    QTest::newRow("Enter on the focused button") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << jumped << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << jumped << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << jumped << false;
    // The access keys come from the ampersands in the captions: Z in &Zavřít, D in &Detaily>>.
    QTest::newRow("Alt+Z") << int(Qt::Key_Z) << Qt::KeyboardModifiers(Qt::AltModifier) << jumped << false;
    QTest::newRow("Alt+D") << int(Qt::Key_D) << Qt::KeyboardModifiers(Qt::AltModifier) << stayed << true;
    // The form is a plain QWidget; a QDialog would close itself on Escape.
    QTest::newRow("Escape does nothing") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << stayed << false;
}

void TestForm1::keyboard()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, button1At);
    QFETCH(bool, enlarged);

    TForm1 form(96);
    showActive(form);
    const QRect outerBefore = form.frameGeometry();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);

    // An access key presses the button visibly first: the click follows a moment later.
    QTRY_COMPARE(kit::control<QPushButton>(form, "Button1")->pos(), button1At);
    // For Alt+D the position above matches at once, so this is the check that waits for the
    // delayed click. It compares two truth values, so rows without growth pass as long as the
    // height is not 231.
    QTRY_COMPARE(form.frameGeometry().height() == 231, enlarged);
    if (!enlarged)
        QCOMPARE(form.frameGeometry(), outerBefore);
    QVERIFY(form.isVisible());
    QVERIFY(m_messages->isEmpty());
}

void TestForm1::tabCyclesThroughThree_data()
{
    QTest::addColumn<bool>("enlarged");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("visited");

    // Two full rounds, so the list also shows that the focus comes back and goes round again. The
    // start on Button1 is not listed, for a name is noted only after each key.
    const QStringList forwards{QStringLiteral("Button2"), QStringLiteral("Memo1"), QStringLiteral("Button1"),
                               QStringLiteral("Button2"), QStringLiteral("Memo1"), QStringLiteral("Button1")};
    const QStringList back{QStringLiteral("Memo1"), QStringLiteral("Button2"), QStringLiteral("Button1"),
                           QStringLiteral("Memo1"), QStringLiteral("Button2"), QStringLiteral("Button1")};
    QTest::newRow("small, Tab") << false << false << forwards;
    QTest::newRow("small, Shift+Tab") << false << true << back;
    QTest::newRow("enlarged, Tab") << true << false << forwards;
    QTest::newRow("enlarged, Shift+Tab") << true << true << back;
}

void TestForm1::tabCyclesThroughThree()
{
    QFETCH(bool, enlarged);
    QFETCH(bool, backwards);
    QFETCH(QStringList, visited);

    TForm1 form(96);
    showActive(form);
    if (enlarged) {
        kit::control<QPushButton>(form, "Button2")->click();
        // The visited names are counted from Button1, so the focus is put there whatever the click
        // on Button2 did to it.
        kit::control<QPushButton>(form, "Button1")->setFocus();
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button1"));
    const auto *memo = kit::control<QPlainTextEdit>(form, "Memo1");
    const QString dump = memo->toPlainText();

    // The keys go to whichever control has the focus, the memo included: a tab typed
    // into the register dump would trap the keyboard there.
    QStringList seen;
    for (qsizetype i = 0; i < visited.size(); ++i) {
        // Qt reports Shift+Tab as the key Backtab with Shift held, not as Tab.
        QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, visited);
    QCOMPARE(memo->toPlainText(), dump);
}

void TestForm1::enlargedWindowStaysWhereItWas()
{
    // Centred when first shown and never again: without a frame reported by the window
    // system, the window must not be centred anew when it is activated after growing.
    TForm1 form(96);
    showActive(form);
    const QRect before = form.frameGeometry();
    QTest::mouseClick(kit::control<QPushButton>(form, "Button2"), Qt::LeftButton);

    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCoreApplication::processEvents();

    QCOMPARE(form.frameGeometry().topLeft(), before.topLeft());
    QCOMPARE(form.frameGeometry().width(), before.width());
    QCOMPARE(form.frameGeometry().height(), 231);
}

void TestForm1::detailsTwice()
{
    TForm1 form(96);
    showActive(form);
    auto *button2 = kit::control<QPushButton>(form, "Button2");
    const QRect before = form.frameGeometry();
    const int frameHeight = before.height() - form.height();

    // The second click must change nothing, because Button2Click() aims at an outer height instead
    // of adding to it. With a frame of 4 it finds 97 − 93 the first time and 231 − 227 the second,
    // and sets 231 − 4 = 227 both times.
    for (int click = 1; click <= 2; ++click) {
        QTest::mouseClick(button2, Qt::LeftButton);
        const QRect after = form.frameGeometry();
        QCOMPARE(after.height(), 231);
        QCOMPARE(after.topLeft(), before.topLeft());
        QCOMPARE(after.width(), before.width());
        QCOMPARE(form.height(), 231 - frameHeight);
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(button2->text(), QStringLiteral("&Detaily>>"));
    }
    // The register dump has come into view.
    const auto *memo = kit::control<QPlainTextEdit>(form, "Memo1");
    QVERIFY(form.rect().contains(memo->geometry()));
}

void TestForm1::closePaths_data()
{
    QTest::addColumn<ClosePath>("path");
    QTest::newRow("window system: close box, system menu, Alt+F4, task bar") << ClosePath::WindowSystem;
    QTest::newRow("QWindow::close") << ClosePath::NativeWindow;
    QTest::newRow("QWidget::close") << ClosePath::Widget;
    QTest::newRow("enlarged, window system") << ClosePath::EnlargedWindowSystem;
}

void TestForm1::closePaths()
{
    QFETCH(ClosePath, path);

    TForm1 form(96);
    showActive(form);
    bool visibleDuringMessage = false;
    m_messages->duringMessage = [&] { visibleDuringMessage = form.isVisible(); };

    if (path == ClosePath::EnlargedWindowSystem)
        kit::control<QPushButton>(form, "Button2")->click();
    QVERIFY(requestClose(form, path));

    QCOMPARE(m_messages->size(), 1);
    QCOMPARE(m_messages->at(0).text, closingMessage);
    QCOMPARE(m_messages->at(0).caption, QString(QChar(0x00A0)));
    QVERIFY(visibleDuringMessage);
    QVERIFY(!form.isVisible());

    // A window already closed asks nothing again, whichever way the request comes.
    form.close();
    QVERIFY(closeEventToWidget(form));
    QCOMPARE(m_messages->size(), 1);
}

void TestForm1::closeRequestWhileMessageOpen_data()
{
    QTest::addColumn<ClosePath>("path");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("window system: close box, task bar") << ClosePath::WindowSystem << false;
    QTest::newRow("QWindow::close") << ClosePath::NativeWindow << false;
    QTest::newRow("QWidget::close") << ClosePath::Widget << false;
    QTest::newRow("a close event to the window itself") << ClosePath::WidgetEvent << false;
}

void TestForm1::closeRequestWhileMessageOpen()
{
    // Another request arrives while the closing message is open: the first close finishes,
    // the window staying until the message is gone, with one message only.
    QFETCH(ClosePath, path);
    QFETCH(bool, accepted);
    TForm1 form(96);
    showActive(form);
    std::optional<bool> answered;
    bool stillOpen = false;
    m_messages->duringMessage = [&] {
        if (answered)
            return;
        answered = requestClose(form, path);
        stillOpen = form.isVisible() && form.windowHandle() && form.windowHandle()->handle();
    };

    QVERIFY(windowSystemClose(form));
    QCOMPARE(answered, std::optional<bool>(accepted));
    QVERIFY(stillOpen);
    QCOMPARE(m_messages->size(), 1);
    QVERIFY(!form.isVisible());
}

void TestForm1::programEndsAfterClosingMessage()
{
    // The real event loop: a close request from the window system ends exec().
    TForm1 form(96);
    form.show();
    // A zero timer fires only once an event loop runs, so the request arrives inside exec().
    QTimer::singleShot(0, &form, [&] { windowSystemClose(form); });
    // The net belongs to this test: a free timer would outlive it and end a later test's loop.
    bool timedOut = false;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, [&] {
        timedOut = true;
        // Makes exec() return 1, so a window that does not end the loop fails the comparison with
        // 0 instead of hanging the test.
        QCoreApplication::exit(1);
    });
    giveUp.start(2000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!timedOut);
    QCOMPARE(m_messages->size(), 1);
    QCOMPARE(m_messages->at(0).text, closingMessage);
}

// Sizes follow from rounded edges, not from rounded lengths. At 120 dpi Button1 runs from 16 ×
// 16/12 = 21.3, so 21, down to 41 × 16/12 = 54.7, so 55, which makes it 34 high, where 25 × 16/12
// alone would round to 33. The memo's font scales by the same ratio, 11 × 16/12 = 14.7, so 15,
// while the window font is expected at 14.
void TestForm1::scalesWithScreenDpi_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("button1");
    QTest::addColumn<int>("memoFontPixels");
    // The window font's substitute measures 16 px high at 120 dpi and 19 px at 144 dpi
    // against 12 px at 96: every edge grows by 16/12 or 19/12, each rounded on its own.
    QTest::newRow("120 dpi") << 120 << 14 << QSize(492, 124) << QRect(383, 21, 100, 34) << 15;
    // Here 369 × 19/12 = 584.25 gives a width of 584, and Button1 runs from 454.4 to 573.2, so
    // from 454 to 573, which is 119 wide.
    QTest::newRow("144 dpi") << 144 << 17 << QSize(584, 147) << QRect(454, 25, 119, 40) << 17;
}

void TestForm1::scalesWithScreenDpi()
{
    QFETCH(int, dpi);
    QFETCH(int, fontPixels);
    QFETCH(QSize, client);
    QFETCH(QRect, button1);
    QFETCH(int, memoFontPixels);

    TForm1 form(dpi);
    showActive(form);
    QCOMPARE(form.font().pixelSize(), fontPixels);
    QCOMPARE(form.size(), client);
    auto *button = kit::control<QPushButton>(form, "Button1");
    QCOMPARE(button->geometry(), button1);
    QCOMPARE(kit::control<QPlainTextEdit>(form, "Memo1")->font().pixelSize(), memoFontPixels);

    // The jump ranges come from the current sizes, at 120 dpi 492 − 100 = 392 across and 124 − 34
    // = 90 down, so they must hold for a scaled button as well.
    for (int i = 0; i < 200; ++i) {
        button->click();
        QVERIFY(form.rect().contains(button->geometry()));
    }
}

void TestForm1::stopIcon_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("window picture") << 32;
    QTest::newRow("48") << 48;
    QTest::newRow("packaging, 256") << 256;
}

void TestForm1::stopIcon()
{
    QFETCH(int, size);

    const QImage image = kit::drawnIconImage(size, fakefault::paintIcon).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));
    // Probes on the 32-unit design grid.
    const auto at = [&](double x, double y) { return image.pixelColor(int(x * size / 32), int(y * size / 32)); };

    for (const QPointF corner : {QPointF(0, 0), QPointF(31, 0), QPointF(0, 31), QPointF(31, 31)})
        QCOMPARE(at(corner.x(), corner.y()).alpha(), 0);
    QCOMPARE(at(15, 15), QColor(Qt::white));            // where the cross's bars meet
    QCOMPARE(at(15, 6), QColor(255, 0, 0));             // the disc between two arms
    QCOMPARE(at(1.25, 15), QColor(128, 0, 0));          // the rim
    QCOMPARE(at(26.2, 26.2), QColor(128, 128, 128));    // shadow, lower right
    QCOMPARE(at(3.8, 3.8).alpha(), 0);                  // and none upper left

    TForm1 form(96);
    const auto *image1 = kit::control<QLabel>(form, "Image1");
    const QPixmap shown = image1->pixmap();
    QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(32, 32));
    QCOMPARE(image1->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QVERIFY(!image1->hasScaledContents());
}

QTEST_MAIN(TestForm1)
#include "tst_faultwindow.moc"
