#include "fakefault/form1.h"

#include "fakefault/icon.h"
#include "kit/application.h"
#include "kit/centring.h"
#include "kit/look.h"
#include "kit/units.h"
#include "kit/windowscale.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QWindow>


namespace fakefault {

namespace {
constexpr int clientWidth = 369;
constexpr int clientHeight = 93;
constexpr int enlargedOuterHeight = 231;
constexpr int memoFontPx = 11;
constexpr int iconSize = 32;


Qt::WindowFlags dialogFrameFlags()
{
    // Title bar with the close box only and a frame that cannot be resized. On Windows only
    // a dialog-type window gets the close box without the icon in the title bar; elsewhere
    // a dialog-type window without an owner may be left off the task bar, so there the
    // window stays a plain top-level one.
#ifdef Q_OS_WIN
    const Qt::WindowFlags type = Qt::Dialog;
#else
    const Qt::WindowFlags type = Qt::Window;
#endif
    return type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint;
}

QPixmap iconPixmap(qreal devicePixelRatio)
{
    QPixmap pixmap = QPixmap::fromImage(stopIconImage(qRound(iconSize * devicePixelRatio)));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}
} // namespace

QString TForm1::memoText()
{
    return QStringLiteral("Aplikace porušila obecnou ochranu v modulu \n"
                          "KERNEL32.DLL. na adrese 3485:9874.\n"
                          "AX:BX 73A5:495B\n"
                          "SX:PK 676F:FFFF\n"
                          "OH:OH 7645:2347\n"
                          "FF:F1 C16H1:2O6F");
}

TForm1::TForm1(int screenDpi, QWidget *parent)
    : QWidget(parent, dialogFrameFlags())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("korbel"));
    setWindowIcon(stopIcon());

    // The layout is in pixels for 96 dpi; every edge and the memo's font follow the scale.
    const kit::WindowScale scale(screenDpi);
    const auto scaled = [&](const QRect &rect) { return scale.rect(rect); };
    setFont(scale.windowFont());

    Label1 = new QLabel(QStringLiteral("Program provedl neplatnou operaci a bude ukončen."), this);
    Image1 = new QLabel(this);
    Button1 = new QPushButton(QStringLiteral("&Zavřít"), this);
    Button2 = new QPushButton(QStringLiteral("&Detaily>>"), this);
    Memo1 = new QPlainTextEdit(this);
    Label2 = new QLabel(QStringLiteral("Pokud potíže přetrvají, obraťte se na prodejce tohoto programu."), this);

    const struct
    {
        QWidget *control;
        const char16_t *name;
        QRect place;
    } layout[] = {
        {Label1, u"Label1", {51, 15, 201, 29}},
        {Image1, u"Image1", {12, 13, 36, 34}},
        {Button1, u"Button1", {287, 16, 75, 25}},
        {Button2, u"Button2", {287, 64, 75, 25}},
        // Below the client area until the window is enlarged.
        {Memo1, u"Memo1", {6, 104, 355, 95}},
        {Label2, u"Label2", {51, 53, 222, 33}},
    };
    for (const auto &entry : layout) {
        entry.control->setObjectName(QString::fromUtf16(entry.name));
        entry.control->setGeometry(scaled(entry.place));
    }

    for (QLabel *label : {Label1, Label2}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    Image1->setPixmap(iconPixmap(qApp->devicePixelRatio()));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setAccessibleName(QStringLiteral("Chyba"));
    Image1->setAccessibleDescription(QStringLiteral("Červený kruh s bílým křížkem"));

    for (QPushButton *button : {Button1, Button2}) {
        // Outside a dialog a push button ignores Enter; auto-default makes the focused
        // button take Enter and show the default frame, as the buttons of a form do.
        button->setAutoDefault(true);
    }
    connect(Button1, &QPushButton::clicked, this, kit::guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, kit::guarded([this] { Button2Click(); }));

    Memo1->setFont(kit::layoutFontPx(QStringLiteral("Courier"), scale.length(memoFontPx)));
    QPalette memoPalette = Memo1->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        memoPalette.setColor(group, QPalette::Base, memoPalette.color(group, QPalette::Button));
        memoPalette.setColor(group, QPalette::Text, Qt::black);
    }
    Memo1->setPalette(memoPalette);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setPlainText(memoText());
    // Tab and Shift+Tab move on to the buttons instead of typing into the dump; the memo
    // lies out of sight until the window grows, and the keyboard must never be caught there.
    Memo1->setTabChangesFocus(true);
    Memo1->setAccessibleName(QStringLiteral("Podrobnosti"));

    // Labels and the picture are painted on the window itself, under every control that
    // has a window of its own; among the others the later one lies on top.
    Label2->lower();
    Image1->lower();
    Label1->lower();

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Memo1);
    Button1->setFocus();

    setFixedSize(scale.length(clientWidth), scale.length(clientHeight));
}

void TForm1::Button1Click()
{
    // Two draws per click, the horizontal one first; the ranges keep the button wholly
    // inside the current client area, enlarged or not.
    const int left = Jump.JumpRandom(width() - Button1->width());
    const int top = Jump.JumpRandom(height() - Button1->height());
    Button1->move(left, top);
}

void TForm1::Button2Click()
{
    // The outer height counts the title bar and frame, which only the window system knows.
    const int frameHeight = outerGeometry().height() - height();
    setFixedSize(width(), enlargedOuterHeight - frameHeight);
}

void TForm1::FormClose(QCloseEvent *event)
{
    switch (closing) {
    case Closing::No:
        closing = Closing::MessageOpen;
        kit::showMessage(QStringLiteral("This perfect shock was be created by Bobo!"));
        closing = Closing::Done;
        event->accept();
        break;
    case Closing::MessageOpen:
        // Another close request while the message is still open: the first one finishes.
        event->ignore();
        break;
    case Closing::Done:
        event->accept();
        break;
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    kit::runHandler([this, event] { FormClose(event); });
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // While the closing message is open the widget layer answers a further close request
    // of the window system as accepted without asking this window, and the native window
    // would be torn down under the message. Hold such requests back here.
    if (event->type() == QEvent::Close && closing == Closing::MessageOpen && watched == windowHandle()) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QWindow *window = windowHandle()) {
        window->installEventFilter(this);
        // QWidget gives every window with a close box the full system menu, and with it the
        // icon in the title bar; the native window is told to do without.
        window->setFlags(window->flags() & ~Qt::WindowSystemMenuHint);
    }
    // Centred once, when first shown; never again.
    if (!centred) {
        centred = true;
        kit::centreOnScreen(this);
    }
}

QRect TForm1::outerGeometry() const
{
    // The native window asks the window system each time; the widget's own copy of the
    // frame can lag behind (or be wrong) just after the window has been mapped.
    if (const QWindow *window = windowHandle())
        return window->frameGeometry();
    return frameGeometry();
}

} // namespace fakefault
