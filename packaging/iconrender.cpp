// Renders each program's icon, from the same drawing the program shows in its window,
// into the files a desktop asks for: PNGs at the hicolor theme's sizes and, for Windows
// builds, one .ico per program.
//
//   iconrender OUTPUT_DIR
//
// writes OUTPUT_DIR/hicolor/<n>x<n>/apps/<name>.png and OUTPUT_DIR/<name>.ico.
#include "kit/lefields.h"
#include "programicons.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <functional>

namespace {

constexpr int hicolorSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// An .ico with PNG-compressed images at the sizes Windows picks from (16 to 256 px).
bool writeIco(const QString &path, const std::function<QImage(int)> &draw)
{
    const int sizes[] = {16, 24, 32, 48, 256};
    QList<QByteArray> pngs;
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!draw(size).save(&buffer, "PNG"))
            return false;
        pngs << png;
    }
    QByteArray ico;
    kit::appendLe(ico, 0, 2);
    kit::appendLe(ico, 1, 2); // an icon, not a cursor
    kit::appendLe(ico, static_cast<quint32>(pngs.size()), 2);
    quint32 offset = 6 + 16 * static_cast<quint32>(pngs.size());
    for (qsizetype i = 0; i < pngs.size(); ++i) {
        const int size = sizes[i];
        kit::appendLe(ico, size >= 256 ? 0 : static_cast<quint32>(size), 1); // 0 stands for 256
        kit::appendLe(ico, size >= 256 ? 0 : static_cast<quint32>(size), 1);
        kit::appendLe(ico, 0, 1); // no palette
        kit::appendLe(ico, 0, 1);
        kit::appendLe(ico, 1, 2); // colour planes
        kit::appendLe(ico, 32, 2); // bits per pixel
        kit::appendLe(ico, static_cast<quint32>(pngs[i].size()), 4);
        kit::appendLe(ico, offset, 4);
        offset += static_cast<quint32>(pngs[i].size());
    }
    for (const QByteArray &png : pngs)
        ico += png;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size();
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: iconrender OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));

    for (const ProgramIcon &icon : programIcons) {
        const QString name = QString::fromLatin1(icon.name);
        for (int size : hicolorSizes) {
            const QString dir = QStringLiteral("hicolor/%1x%1/apps").arg(size);
            if (!out.mkpath(dir) || !icon.draw(size).save(out.filePath(dir + QLatin1Char('/') + name + QStringLiteral(".png")))) {
                std::fprintf(stderr, "iconrender: cannot write the %d px icon of %s\n", size, icon.name);
                return 1;
            }
        }
        if (!writeIco(out.filePath(name + QStringLiteral(".ico")), icon.draw)) {
            std::fprintf(stderr, "iconrender: cannot write the .ico of %s\n", icon.name);
            return 1;
        }
    }
    return 0;
}
