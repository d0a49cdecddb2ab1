#include "deskclock/clockwindow.h"
#include "fakefault/faultwindow.h"
#include "fakefault/icon.h"
#include "kit/application.h"
#include "kit/clock.h"
#include "logoswap/icon.h"
#include "logoswap/logowindow.h"
#include "tests/support/messages.h"
#include "tests/support/textink.h"
#include "tikot/tests/meterfixture.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <qt_windows.h>

#include <functional>
#include <memory>
#include <optional>

// Every top-level window of the four programs as Windows has it, read through the Win32 API
// the way a task bar or an accessibility tool reads it: styles, owner, system menu, icon and
// outer rectangle, and whether any of its texts is cut off. Run on the windows platform on
// Wine's virtual desktop of 1024 × 768 screen pixels, at the scaling CZDESK_DPI names (96, 120
// or 144 dots per inch: 100, 125 or 150 %). Positions and sizes read through Win32 are the
// screen's own pixels, whatever the scaling.

namespace {

constexpr int screenWidth = 1024;
constexpr int screenHeight = 768;

int requestedDpi()
{
    return qEnvironmentVariableIsSet("CZDESK_DPI") ? qEnvironmentVariableIntValue("CZDESK_DPI") : 96;
}

// Who has the task-bar button that stands for the window.
enum class Button {
    Own,     // the window itself
    Program, // the window that owns it, titled with the program title
    None,
};

// What the frame has besides a caption of normal size; a row names what it has.
struct Frame
{
    bool dialogFrame = false; // the double border of a dialog box, not the single one
    bool systemMenu = false;  // and with it the close box
    bool minimizeBox = false;
    bool captionIcon = false;
    bool ownedByHiddenWindow = false;
};

// A size in screen pixels at 100, 125 and 150 %: the one of the scaling under test.
template<typename T>
T atScale(T at96, T at120, T at144)
{
    switch (requestedDpi()) {
    case 120:
        return at120;
    case 144:
        return at144;
    default:
        return at96;
    }
}

// A program's window, opened and shown, with whatever keeps it alive.
struct Opened
{
    std::shared_ptr<void> keep;
    QWidget *window = nullptr;
};
using Opener = std::function<Opened()>;

HWND hwndOf(const QWidget *window)
{
    return reinterpret_cast<HWND>(window->winId());
}

QString title(HWND hwnd)
{
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    return QString::fromWCharArray(text);
}

RECT windowRect(HWND hwnd)
{
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect;
}

LONG_PTR style(HWND hwnd)
{
    return GetWindowLongPtrW(hwnd, GWL_STYLE);
}

LONG_PTR exStyle(HWND hwnd)
{
    return GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
}

// The rule the task bar follows: a shown window has a button of its own when it asks for one,
// or when it has no owner and is no tool window.
bool hasOwnButton(HWND hwnd)
{
    const HWND owner = GetWindow(hwnd, GW_OWNER);
    return IsWindowVisible(hwnd)
        && ((exStyle(hwnd) & WS_EX_APPWINDOW) || (!owner && !(exStyle(hwnd) & WS_EX_TOOLWINDOW)));
}

Button buttonFor(HWND hwnd)
{
    if (hasOwnButton(hwnd))
        return Button::Own;
    const HWND owner = GetWindow(hwnd, GW_OWNER);
    if (owner && hasOwnButton(owner))
        return Button::Program;
    return Button::None;
}

// An icon the title bar can draw: the window's own or its class's.
bool hasIcon(HWND hwnd)
{
    return SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0) || SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0)
        || GetClassLongPtrW(hwnd, GCLP_HICONSM) || GetClassLongPtrW(hwnd, GCLP_HICON);
}

QList<UINT> systemMenuEntries(HWND hwnd)
{
    QList<UINT> ids;
    const HMENU menu = GetSystemMenu(hwnd, FALSE);
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        ids << GetMenuItemID(menu, i);
    return ids;
}

// Where the outer frame stands when it is centred on the screen: half the free room, in whole
// screen pixels.
QPoint centred(const RECT &outer)
{
    return {(screenWidth - (outer.right - outer.left)) / 2, (screenHeight - (outer.bottom - outer.top)) / 2};
}

void showAndWait(QWidget *window)
{
    if (!window->isVisible())
        window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

Opened openStartovka()
{
    kit::setProgramTitle(QStringLiteral("Startovka"));
    QApplication::setWindowIcon(logoswap::programIcon());
    auto drive = std::make_shared<QTemporaryDir>();
    auto form = std::make_shared<logoswap::TForm1>(drive->path(), 96);
    showAndWait(form.get());
    return {std::make_shared<std::pair<decltype(drive), decltype(form)>>(drive, form), form.get()};
}

struct Zorivka
{
    Zorivka()
        : clock(QDateTime(QDate(2026, 12, 5), QTime(9, 5, 7)))
        , form(deskclock::ClockEnvironment{
              .clock = &clock,
              .diskQuery = [](const QString &) { return deskclock::DiskSpace{true, quint64(3) << 30, quint64(10) << 30}; },
              .screenDpi = 96})
    {
    }
    kit::SimulatedClock clock;
    deskclock::TForm1 form;
};

Opened openZorivka()
{
    kit::setProgramTitle(QStringLiteral("Zorivka"));
    auto zorivka = std::make_shared<Zorivka>();
    showAndWait(&zorivka->form);
    return {zorivka, &zorivka->form};
}

Opened openKorbel()
{
    kit::setProgramTitle(QString(QChar(0x00A0)));
    QApplication::setWindowIcon(fakefault::programIcon());
    auto form = std::make_shared<fakefault::TForm1>(96);
    showAndWait(form.get());
    return {form, form.get()};
}

std::shared_ptr<Meter> startMeter(QDate today = QDate(2027, 1, 5))
{
    kit::setProgramTitle(QStringLiteral("Tikot"));
    auto meter = std::make_shared<Meter>(QDateTime(today, QTime(10, 0)), support::czech());
    [&] { QVERIFY(QTest::qWaitForWindowExposed(&meter->form)); }();
    return meter;
}

Opened openMeter()
{
    auto meter = startMeter();
    return {meter, &meter->form};
}

Opener openMeterOn(QDate today)
{
    return [today] {
        auto meter = startMeter(today);
        return Opened{meter, &meter->form};
    };
}

Opened openKorbelDetails()
{
    Opened opened = openKorbel();
    kit::control<QPushButton>(*opened.window, u"Button2")->click();
    return opened;
}

Opened openAbout()
{
    auto meter = startMeter();
    meter->form.menuItem(u"mnuabout")->trigger();
    showAndWait(meter->about());
    return {meter, meter->about()};
}

Opened openBill()
{
    auto meter = startMeter();
    meter->click(u"Command3");
    showAndWait(meter->bill());
    return {meter, meter->bill()};
}

} // namespace

Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(Button)
Q_DECLARE_METATYPE(Frame)
Q_DECLARE_METATYPE(std::optional<QPoint>)

class TestWindowFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void frames_data();
    void frames();
    void korbelSystemMenuAndTaskbar();
    void korbelGrowsToOuterHeight();
    void textsInside_data();
    void textsInside();
    void messageBoxes_data();
    void messageBoxes();
};

void TestWindowFrames::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
    // The scaling asked for has taken: the screen reports its dots per inch, and Qt's
    // coordinates are the screen's pixels divided by the scale.
    const HDC screenDc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screenDc, LOGPIXELSY);
    ReleaseDC(nullptr, screenDc);
    QCOMPARE(dpi, requestedDpi());
    QCOMPARE(GetSystemMetrics(SM_CXSCREEN), screenWidth);
    QCOMPARE(GetSystemMetrics(SM_CYSCREEN), screenHeight);
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), dpi / 96.0);
}

void TestWindowFrames::frames_data()
{
    QTest::addColumn<Opener>("open");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Frame>("frame");
    QTest::addColumn<Button>("button");
    QTest::addColumn<std::optional<QPoint>>("outerCorner"); // none: centred on the screen
    QTest::addColumn<QSize>("client"); // in screen pixels; 0 high: a menu bar shares the client area

    const Frame mainWindow{.systemMenu = true, .minimizeBox = true, .captionIcon = true};
    QTest::newRow("Startovka") << Opener(openStartovka) << QStringLiteral("Startovka") << mainWindow << Button::Own
                               << std::optional<QPoint>() << atScale(QSize(345, 201), QSize(431, 251), QSize(518, 302));
    QTest::newRow("Zorivka") << Opener(openZorivka) << QStringLiteral("Zorivka") << mainWindow << Button::Own
                             << std::optional<QPoint>(QPoint(437, 2))
                             << atScale(QSize(192, 211), QSize(240, 264), QSize(288, 317));
    QTest::newRow("korbel") << Opener(openKorbel) << QStringLiteral("korbel")
                            << Frame{.dialogFrame = true, .systemMenu = true} << Button::Program
                            << std::optional<QPoint>() << atScale(QSize(369, 93), QSize(461, 116), QSize(554, 140));
    QTest::newRow("Tikot meter") << Opener(openMeter) << QString() << mainWindow << Button::Own
                                 << std::optional<QPoint>() << atScale(QSize(449, 0), QSize(561, 0), QSize(674, 0));
    QTest::newRow("Tikot bill") << Opener(openBill) << QStringLiteral("Vyúčtování ") << Frame{} << Button::Own
                                << std::optional<QPoint>() << atScale(QSize(604, 327), QSize(755, 409), QSize(906, 491));
    QTest::newRow("Tikot About") << Opener(openAbout) << QStringLiteral("Něco o...")
                                 << Frame{.dialogFrame = true, .ownedByHiddenWindow = true} << Button::None
                                 << std::optional<QPoint>() << atScale(QSize(297, 199), QSize(371, 249), QSize(446, 299));
}

void TestWindowFrames::frames()
{
    QFETCH(Opener, open);
    QFETCH(QString, caption);
    QFETCH(Frame, frame);
    QFETCH(Button, button);
    QFETCH(std::optional<QPoint>, outerCorner);
    QFETCH(QSize, client);

    const Opened opened = open();
    QVERIFY(opened.window);
    const HWND hwnd = hwndOf(opened.window);
    QCOMPARE(title(hwnd), caption);

    // A fixed frame with a caption of normal size: no sizing border, no maximise box, no
    // tool window's small caption.
    QVERIFY(style(hwnd) & WS_CAPTION);
    QCOMPARE(style(hwnd) & WS_THICKFRAME, 0);
    QCOMPARE(style(hwnd) & WS_MAXIMIZEBOX, 0);
    QCOMPARE(exStyle(hwnd) & WS_EX_TOOLWINDOW, 0);
    QCOMPARE(bool(exStyle(hwnd) & WS_EX_DLGMODALFRAME), frame.dialogFrame);
    QCOMPARE(bool(style(hwnd) & WS_SYSMENU), frame.systemMenu);
    QCOMPARE(bool(style(hwnd) & WS_MINIMIZEBOX), frame.minimizeBox);
    QCOMPARE(bool(style(hwnd) & WS_SYSMENU) && hasIcon(hwnd), frame.captionIcon);

    const HWND owner = GetWindow(hwnd, GW_OWNER);
    if (frame.ownedByHiddenWindow) {
        // Owned, so it floats above the owner only, and the owner is never seen.
        QVERIFY(owner);
        QVERIFY(!IsWindowVisible(owner));
    }
    QCOMPARE(buttonFor(hwnd), button);

    // The client area scales with the screen; the window's place does not.
    RECT inner{};
    GetClientRect(hwnd, &inner);
    QCOMPARE(int(inner.right), client.width());
    if (client.height() > 0)
        QCOMPARE(int(inner.bottom), client.height());
    const RECT outer = windowRect(hwnd);
    const QPoint corner(outer.left, outer.top);
    QCOMPARE(corner, outerCorner ? *outerCorner : centred(outer));
}

void TestWindowFrames::korbelSystemMenuAndTaskbar()
{
    const Opened opened = openKorbel();
    const HWND hwnd = hwndOf(opened.window);
    // Only Move and Close, removed rather than greyed, and the separators with them.
    QCOMPARE(systemMenuEntries(hwnd), (QList<UINT>{SC_MOVE, SC_CLOSE}));

    // The task bar names the program: the window that carries the button reads one no-break
    // space, while the caption reads "korbel"; the button keeps the program's icon.
    const HWND button = GetWindow(hwnd, GW_OWNER);
    QVERIFY(button);
    QVERIFY(hasOwnButton(button));
    QCOMPARE(title(button), QString(QChar(0x00A0)));
    QVERIFY(SendMessageW(button, WM_GETICON, ICON_BIG, 0) || SendMessageW(button, WM_GETICON, ICON_SMALL, 0));
    QCOMPARE(title(hwnd), QStringLiteral("korbel"));
    QVERIFY(!hasOwnButton(hwnd));

    // Close on the task-bar button closes the window as its close box would: the closing
    // message first.
    support::MessageRecorder messages;
    SendMessageW(button, WM_SYSCOMMAND, SC_CLOSE, 0);
    QTRY_COMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QStringLiteral("This perfect shock was be created by Bobo!"));
    QTRY_VERIFY(!opened.window->isVisible());
    QVERIFY(!IsWindowVisible(button));
}

void TestWindowFrames::korbelGrowsToOuterHeight()
{
    const Opened opened = openKorbel();
    const HWND hwnd = hwndOf(opened.window);
    const RECT before = windowRect(hwnd);
    kit::control<QPushButton>(*opened.window, u"Button2")->click();
    // 231 pixels at 96 dpi, scaled with the window.
    QTRY_COMPARE(int(windowRect(hwnd).bottom - windowRect(hwnd).top), atScale(231, 289, 346));
    // It grows downwards only: its left and top edges and its width stay where they were.
    const RECT after = windowRect(hwnd);
    QCOMPARE(QRect(QPoint(after.left, after.top), QSize(after.right - after.left, 0)),
             QRect(QPoint(before.left, before.top), QSize(before.right - before.left, 0)));
}

void TestWindowFrames::textsInside_data()
{
    QTest::addColumn<Opener>("open");

    QTest::newRow("Startovka") << Opener(openStartovka);
    QTest::newRow("Zorivka") << Opener(openZorivka);
    QTest::newRow("korbel") << Opener(openKorbel);
    QTest::newRow("korbel with details") << Opener(openKorbelDetails);
    // The date in the meter's narrow box: ones and twos are the widest digits of some faces,
    // and their ink reaches the box's edges first.
    QTest::newRow("Tikot meter on 16.12.2026") << openMeterOn(QDate(2026, 12, 16));
    QTest::newRow("Tikot meter on 28.12.2026") << openMeterOn(QDate(2026, 12, 28));
    QTest::newRow("Tikot meter on 12.12.2012") << openMeterOn(QDate(2012, 12, 12));
    QTest::newRow("Tikot meter on 31.12.2026, a Thursday") << openMeterOn(QDate(2026, 12, 31));
    QTest::newRow("Tikot bill") << Opener(openBill);
    QTest::newRow("Tikot About") << Opener(openAbout);
}

void TestWindowFrames::textsInside()
{
    QFETCH(Opener, open);

    const Opened opened = open();
    QVERIFY(opened.window);
    const QStringList cut = support::cutOffTexts(*opened.window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"; ")));
}

namespace {

struct FoundBox
{
    HWND box = nullptr;
};

BOOL CALLBACK findMessageBox(HWND hwnd, LPARAM found)
{
    wchar_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    if (IsWindowVisible(hwnd) && std::wcscmp(name, L"#32770") == 0) {
        reinterpret_cast<FoundBox *>(found)->box = hwnd;
        return FALSE;
    }
    return TRUE;
}

struct BoxChildren
{
    int buttons = 0;
    QString buttonText;
    bool icon = false;
};

BOOL CALLBACK readBoxChild(HWND hwnd, LPARAM read)
{
    auto *children = reinterpret_cast<BoxChildren *>(read);
    wchar_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    if (_wcsicmp(name, L"Button") == 0 && IsWindowVisible(hwnd)) {
        ++children->buttons;
        children->buttonText = title(hwnd);
    }
    // The box keeps an icon control whether or not it shows an icon in it.
    if (_wcsicmp(name, L"Static") == 0 && (style(hwnd) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(hwnd)
        && SendMessageW(hwnd, STM_GETICON, 0, 0))
        children->icon = true;
    return TRUE;
}

} // namespace

void TestWindowFrames::messageBoxes_data()
{
    QTest::addColumn<std::function<void()>>("show");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("icon");

    QTest::newRow("message") << std::function<void()>([] { kit::showMessage(QStringLiteral("Původní logo bylo úspěšně nahrazeno.")); })
                             << QStringLiteral("Startovka") << false;
    QTest::newRow("error box") << std::function<void()>([] { kit::showErrorBox(QStringLiteral("Cannot create file C:\\logo.sys")); })
                               << QStringLiteral("Startovka") << true;
    QTest::newRow("start failure") << std::function<void()>([] { kit::showStartFailure(QStringLiteral("Not enough timers available")); })
                                   << QStringLiteral("Application Error") << true;
}

void TestWindowFrames::messageBoxes()
{
    QFETCH(std::function<void()>, show);
    QFETCH(QString, caption);
    QFETCH(bool, icon);

    const Opened opened = openStartovka();
    const HWND form = hwndOf(opened.window);
    struct Seen
    {
        QString caption;
        RECT outer{};
        HWND owner = nullptr;
        BoxChildren children;
        bool formEnabled = true;
    };
    std::optional<Seen> seen;
    // The box is modal: it is read, and closed with its OK button, from a timer that its own
    // message loop runs. A box of Qt's own is closed unread, so that the test fails instead
    // of waiting for ever.
    QTimer poll;
    poll.setInterval(10);
    int polls = 0;
    connect(&poll, &QTimer::timeout, this, [&] {
        FoundBox found;
        EnumThreadWindows(GetCurrentThreadId(), findMessageBox, reinterpret_cast<LPARAM>(&found));
        if (!found.box) {
            if (++polls > 300 && QApplication::activeModalWidget())
                QApplication::activeModalWidget()->close();
            return;
        }
        poll.stop();
        Seen s;
        s.caption = title(found.box);
        s.outer = windowRect(found.box);
        s.owner = GetWindow(found.box, GW_OWNER);
        EnumChildWindows(found.box, readBoxChild, reinterpret_cast<LPARAM>(&s.children));
        s.formEnabled = IsWindowEnabled(form);
        seen = s;
        PostMessageW(found.box, WM_COMMAND, IDOK, 0);
    });
    poll.start();
    show();
    poll.stop();

    QVERIFY2(seen, "no system message box came up");
    QCOMPARE(seen->caption, caption);
    QCOMPARE(seen->children.icon, icon);
    QCOMPARE(seen->children.buttons, 1);
    QCOMPARE(seen->children.buttonText, QStringLiteral("OK"));
    // Owned by the application's own window, which is never seen; the program's windows take
    // no input while the box is open, and do again after.
    QVERIFY(seen->owner);
    QVERIFY(seen->owner != form);
    QVERIFY(!IsWindowVisible(seen->owner));
    QVERIFY(!seen->formEnabled);
    QVERIFY(IsWindowEnabled(form));
    const QPoint corner(seen->outer.left, seen->outer.top);
    const QPoint expected = centred(seen->outer);
    QVERIFY2(qAbs(corner.x() - expected.x()) <= 1 && qAbs(corner.y() - expected.y()) <= 1,
             qPrintable(QStringLiteral("outer corner (%1, %2), centred (%3, %4)")
                            .arg(corner.x()).arg(corner.y()).arg(expected.x()).arg(expected.y())));
}

QTEST_MAIN(TestWindowFrames)
#include "tst_windowframes.moc"
