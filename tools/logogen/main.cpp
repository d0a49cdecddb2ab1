// logogen: renders the two start-up pictures of logoswap and writes them as the 320 x 400,
// 8-bit BMP files the program carries (logoswap/pictures/logo1.bmp, logo2.bmp).
//
//   logogen <output directory> [--preview]
//
// Everything is procedural and seeded, so a run gives the same bytes on the same fonts.
// --preview also writes enlarged PNG copies for looking at them.

#include "palette.h"
#include "render.h"

#include "kit/lefields.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

// The exact file layout the program writes: 14-byte file header, 40-byte information
// header, 256 entries of blue, green, red, 0, then the rows bottom first.
QByteArray encodeBmp(const logogen::IndexedPicture &picture)
{
    const int w = logogen::pictureWidth;
    const int h = logogen::pictureHeight;
    QByteArray bmp(14 + 40 + 1024 + w * h, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    kit::writeLe(bmp, 2, static_cast<quint32>(bmp.size()), 4);
    kit::writeLe(bmp, 10, 1078, 4);
    kit::writeLe(bmp, 14, 40, 4);
    kit::writeLe(bmp, 18, static_cast<quint32>(w), 4);
    kit::writeLe(bmp, 22, static_cast<quint32>(h), 4);
    kit::writeLe(bmp, 26, 1, 2);
    kit::writeLe(bmp, 28, 8, 2);
    kit::writeLe(bmp, 30, 0, 4);
    kit::writeLe(bmp, 34, static_cast<quint32>(w * h), 4);
    kit::writeLe(bmp, 38, 2834, 4);
    kit::writeLe(bmp, 42, 2834, 4);
    kit::writeLe(bmp, 46, 256, 4);
    kit::writeLe(bmp, 50, 0, 4);
    for (int i = 0; i < 256; ++i) {
        const logogen::Rgb8 &c = picture.palette[static_cast<size_t>(i)];
        bmp[54 + 4 * i] = static_cast<char>(c.b);
        bmp[54 + 4 * i + 1] = static_cast<char>(c.g);
        bmp[54 + 4 * i + 2] = static_cast<char>(c.r);
    }
    for (int y = 0; y < h; ++y) {
        const int stored = h - 1 - y; // bottom row first
        for (int x = 0; x < w; ++x)
            bmp[1078 + stored * w + x] = static_cast<char>(picture.indices[static_cast<size_t>(y * w + x)]);
    }
    return bmp;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size()
        && file.flush();
}

void report(const char *name, const logogen::IndexedPicture &picture)
{
    std::array<int, 256> uses{};
    int nearlyBlack = 0;
    for (quint8 index : picture.indices) {
        ++uses[index];
        const logogen::Rgb8 &c = picture.palette[index];
        if (c.r + c.g + c.b <= 3 * 16)
            ++nearlyBlack;
    }
    int used = 0;
    for (int n : uses)
        used += n > 0 ? 1 : 0;
    const logogen::Rgb8 &last = picture.palette[255];
    std::printf("%s: %d colour-table entries used, entry 255 = (%d, %d, %d) used by %d pixels, "
                "%.1f %% of pixels black or nearly\n",
                name, used, last.r, last.g, last.b, uses[255],
                100.0 * nearlyBlack / static_cast<double>(picture.indices.size()));
}

} // namespace

int main(int argc, char *argv[])
{
    // The generator opens no window; without a display it renders text offscreen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: logogen <output directory> [--preview]\n");
        return 2;
    }
    const QDir out(args.at(1));
    const bool preview = args.contains(QStringLiteral("--preview"));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "logogen: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }

    struct Job
    {
        const char *name;
        logogen::RgbImage (*render)();
        logogen::PaletteRule rule;
    };
    const Job jobs[] = {
        {"logo1", logogen::renderPicture1, logogen::PaletteRule::AllEntriesLastBlack},
        {"logo2", logogen::renderPicture2, logogen::PaletteRule::LastEntryUnusedNearBlack},
    };
    for (const Job &job : jobs) {
        const logogen::RgbImage image = job.render();
        const logogen::IndexedPicture picture = logogen::quantise(image, job.rule);
        report(job.name, picture);
        const QByteArray bmp = encodeBmp(picture);
        const QString path = out.filePath(QString::fromLatin1(job.name) + QStringLiteral(".bmp"));
        if (!writeFile(path, bmp)) {
            std::fprintf(stderr, "logogen: cannot write %s\n", qPrintable(path));
            return 1;
        }
        if (preview) {
            QImage decoded = QImage::fromData(bmp, "BMP");
            decoded.scaled(decoded.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .save(out.filePath(QString::fromLatin1(job.name) + QStringLiteral("-preview.png")));
        }
    }
    return 0;
}
