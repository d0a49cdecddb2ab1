// Screenshots of the four programs for the README, each window at a fixed moment on a
// simulated clock, with a fake drive and a Czech locale, framed by a drawn title bar of
// the classic desktop (the offscreen platform has no window manager to draw one).
#include "deskclock/clockwindow.h"
#include "deskclock/icon.h"
#include "fakefault/faultwindow.h"
#include "fakefault/icon.h"
#include "tikot/forms/runtime.h"
#include "kit/application.h"
#include "kit/clock.h"
#include "kit/layout.h"
#include "kit/look.h"
#include "logoswap/logowindow.h"
#include "logoswap/icon.h"
#include "tikot/icon.h"
#include "tikot/meterwindow.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

namespace {

// The client area inside a raised frame under a navy caption bar with the window's icon,
// title and close box.
QImage framed(QWidget &window, const QIcon &icon)
{
    // Pending show, layout and paint events are run before the grab, so that the picture holds the
    // window in its settled state.
    window.show();
    QApplication::processEvents();
    const QPixmap client = window.grab();
    const int border = 4;
    const int caption = 18;
    // A client of 200 x 100 gives an image of 208 x 127. It is drawn at (4, 23), which leaves four
    // pixels of frame on the left, right and bottom.
    QImage image(client.width() + 2 * border, client.height() + 2 * border + caption + 1,
                 QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(192, 192, 192));
    p.setPen(Qt::white);
    p.drawLine(1, 1, image.width() - 2, 1);
    p.drawLine(1, 1, 1, image.height() - 2);
    // Drawn after the white lines, so the shadow colour takes the two corner pixels they share;
    // the black lines outside it complete the raised edge.
    p.setPen(QColor(128, 128, 128));
    p.drawLine(1, image.height() - 2, image.width() - 2, image.height() - 2);
    p.drawLine(image.width() - 2, 1, image.width() - 2, image.height() - 2);
    p.setPen(Qt::black);
    p.drawLine(0, image.height() - 1, image.width() - 1, image.height() - 1);
    p.drawLine(image.width() - 1, 0, image.width() - 1, image.height() - 1);

    const QRect bar(border - 1, border - 1, image.width() - 2 * border + 2, caption);
    p.fillRect(bar, QColor(0, 0, 128));
    int textLeft = bar.left() + 3;
    if (!icon.isNull()) {
        p.drawPixmap(bar.left() + 1, bar.top() + 1, icon.pixmap(16, 16));
        textLeft += 18;
    }
    QFont font = kit::layoutFontPx(QStringLiteral("MS Sans Serif"), 11, true);
    p.setFont(font);
    p.setPen(Qt::white);
    // With an icon the text starts 21 pixels into the bar, so taking 40 off the width ends its
    // rectangle just short of the close box.
    p.drawText(QRect(textLeft, bar.top(), bar.width() - 40, bar.height()),
               Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
    const QRect close(bar.right() - 17, bar.top() + 2, 16, 14);
    p.fillRect(close, QColor(192, 192, 192));
    p.setPen(Qt::black);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's size each way,
    // hence the reduction.
    p.drawRect(close.adjusted(0, 0, -1, -1));
    p.drawLine(close.left() + 4, close.top() + 3, close.right() - 4, close.bottom() - 3);
    p.drawLine(close.right() - 4, close.top() + 3, close.left() + 4, close.bottom() - 3);

    p.drawPixmap(border, border + caption + 1, client);
    return image;
}

bool save(const QImage &image, const QDir &dir, const char *name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    // The format follows from the file name's suffix. A failure is reported and returned, not
    // fatal, so the remaining pictures are still attempted.
    if (!image.save(path)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // QApplication has already removed the options it recognises from argc, so only the directory
    // may remain. Nothing here creates it, so it must exist.
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshots OUTPUT_DIR\n");
        return 2;
    }
    kit::applyClassicLook(app);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    const QDateTime moment(QDate(2026, 12, 15), QTime(10, 9, 26));
    bool ok = true;

    {
        kit::setProgramTitle(QStringLiteral("Startovka"));
        // Declared before the window and therefore destroyed after it; the directory is deleted at
        // the end of the block.
        QTemporaryDir drive;
        logoswap::TForm1 window(drive.path(), 96);
        ok &= save(framed(window, logoswap::programIcon()), out, "startovka.png");
    }
    {
        kit::setProgramTitle(QStringLiteral("Zorivka"));
        kit::SimulatedClock clock(moment);
        deskclock::ClockEnvironment environment;
        // Only the address is handed over, so the clock must outlive the window; the order of
        // declaration sees to that.
        environment.clock = &clock;
        environment.driveRoot = QStringLiteral("/");
        environment.diskQuery = [](const QString &) {
            // The ull suffix makes the product 64-bit: 48 * 1024 * 1048576 is 51539607552, too
            // large for a 32-bit integer.
            return deskclock::DiskSpace{true, 48ull * 1024 * 1048576, 120ull * 1024 * 1048576};
        };
        environment.regionalLocale = [czech] { return czech; };
        environment.screenDpi = 96;
        deskclock::TForm1 window(environment);
        ok &= save(framed(window, deskclock::programIcon()), out, "zorivka.png");
    }
    {
        kit::setProgramTitle(QString(QChar(0x00A0)));
        fakefault::TForm1 window(96);
        window.show();
        // Enlarged, with the invented register dump in view.
        kit::control<QPushButton>(window, u"Button2")->click();
        ok &= save(framed(window, QIcon()), out, "korbel.png");
    }
    {
        kit::setProgramTitle(QStringLiteral("Tikot"));
        kit::SimulatedClock clock(moment);
        forms::Runtime runtime(clock, czech);
        runtime.setEndAction([] {});
        tikot::Form1 meter(runtime);
        meter.showForm();
        // The click comes first so that the 200 simulated seconds pass after it, without any real
        // waiting.
        kit::control<QPushButton>(meter, u"Command1")->click();
        clock.advanceSeconds(200); // past the first impulse of heavy traffic
        ok &= save(framed(meter, tikot::programIcon()), out, "tikot.png");
    }
    return ok ? 0 : 1;
}
