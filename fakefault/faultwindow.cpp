#include "fakefault/faultwindow.h"

#include "fakefault/icon.h"
#include "kit/application.h"
#include "kit/layout.h"
#include "kit/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QWindow>

namespace fakefault {

namespace {
constexpr int enlargedOuterHeight = 231;

constexpr char16_t memo[] = u"Aplikace porušila obecnou ochranu v modulu \n"
                            u"KERNEL32.DLL. na adrese 3485:9874.\n"
                            u"AX:BX 73A5:495B\n"
                            u"SX:PK 676F:FFFF\n"
                            u"OH:OH 7645:2347\n"
                            u"FF:F1 C16H1:2O6F";
} // namespace

TForm1::TForm1(int screenDpi, QWidget *parent)
    : QWidget(parent)
{
    using kit::Kind;
    const kit::Window window{.name = u"Form1", .title = u"korbel", .screenDpi = screenDpi, .client = {369, 93},
                             .titleBar = kit::TitleBar::CloseOnly, .dialogFrame = true, .programOnTaskbar = true,
                             .tabOrder = {u"Button1", u"Button2", u"Memo1"}};
    const kit::Control controls[] = {
        {.kind = Kind::Label, .name = u"Label1", .place = {51, 15, 201, 29},
         .text = u"Program provedl neplatnou operaci a bude ukončen.", .fit = kit::Fit::Wrap, .fills = &Label1},
        {.kind = Kind::Image, .name = u"Image1", .place = {12, 13, 36, 34}, .accessibleName = u"Chyba",
         .fills = &Image1},
        {.kind = Kind::Button, .name = u"Button1", .place = {287, 16, 75, 25}, .text = u"&Zavřít", .fills = &Button1},
        {.kind = Kind::Button, .name = u"Button2", .place = {287, 64, 75, 25}, .text = u"&Detaily>>",
         .fills = &Button2},
        // Below the client area until the window is enlarged; black on the button face.
        {.kind = Kind::Memo, .name = u"Memo1", .place = {6, 104, 355, 95}, .text = memo, .font = {u"Courier", 11},
         .foreground = qRgb(0, 0, 0), .background = kit::buttonFace, .accessibleName = u"Podrobnosti", .fills = &Memo1},
        {.kind = Kind::Label, .name = u"Label2", .place = {51, 53, 222, 33},
         .text = u"Pokud potíže přetrvají, obraťte se na prodejce tohoto programu.", .fit = kit::Fit::Wrap,
         .fills = &Label2},
    };
    kit::buildWindow(*this, window, controls);
    setWindowIcon(programIcon());
    // A task bar that names a window by its icon name (X11) reads the program title there,
    // which is blank, while the caption reads "korbel".
    setWindowIconText(kit::programTitle());

    // The stop sign at its design size of 32 pixels, drawn sharp for a dense screen.
    QPixmap icon = QPixmap::fromImage(kit::drawnIconImage(qRound(32 * qApp->devicePixelRatio()), paintIcon));
    icon.setDevicePixelRatio(qApp->devicePixelRatio());
    Image1->setPixmap(icon);
    Image1->setAccessibleDescription(QStringLiteral("Červený kruh s bílým křížkem"));

    for (QPushButton *button : {Button1, Button2}) {
        // Outside a dialog a push button ignores Enter; auto-default makes the focused
        // button take Enter and show the default frame, as the buttons of a form do.
        button->setAutoDefault(true);
    }
    connect(Button1, &QPushButton::clicked, this, kit::guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, kit::guarded([this] { Button2Click(); }));

    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab and Shift+Tab move on to the buttons instead of typing into the dump; the memo
    // lies out of sight until the window grows, and the keyboard must never be caught there.
    Memo1->setTabChangesFocus(true);

    // Labels and the picture are painted on the window itself, under every control that
    // has a window of its own; among the others the later one lies on top.
    Label2->lower();
    Image1->lower();
    Label1->lower();
}

void TForm1::Button1Click()
{
    // Two draws per click, the horizontal one first; the ranges keep the button wholly
    // inside the current client area, enlarged or not.
    const int left = m_jump.JumpRandom(width() - Button1->width());
    const int top = m_jump.JumpRandom(height() - Button1->height());
    Button1->move(left, top);
}

void TForm1::Button2Click()
{
    // The outer height counts the title bar and frame, which only the window system knows.
    const int frameHeight = kit::outerGeometry(this).height() - height();
    setFixedSize(width(), enlargedOuterHeight - frameHeight);
}

void TForm1::FormClose(QCloseEvent *event)
{
    switch (m_closing) {
    case Closing::No:
        m_closing = Closing::MessageOpen;
        kit::showMessage(QStringLiteral("This perfect shock was be created by Bobo!"));
        m_closing = Closing::Done;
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
    if (event->type() == QEvent::Close && m_closing == Closing::MessageOpen && watched == windowHandle()) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
}

} // namespace fakefault
