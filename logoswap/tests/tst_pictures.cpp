/*
 * Checks the two 320 by 400 pictures on two levels: the raw BMP bytes from pictureBitmap and the
 * image from pictureImage. Byte tests pin the headers, the colour table and which palette indices
 * the pixels use; image tests sample brightness and compare with Qt's own BMP reader. The fixed
 * offsets rest on one layout: 54 header bytes, 1024 of colour table, pixels from 1078.
 */
#include "logoswap/pictures.h"

#include "kit/lefields.h"

#include <QImage>
#include <QtTest>

#include <array>

using namespace logoswap;

// Lets Logo travel through QVariant, which addColumn and QFETCH need for the data-driven tests.
Q_DECLARE_METATYPE(logoswap::Logo)

namespace {

struct PaletteUse
{
    int entriesUsed = 0;
    int pixelsOnLastEntry = 0;
    QRgb lastEntry = 0;
};

PaletteUse paletteUse(const QByteArray &bmp)
{
    std::array<int, 256> uses{};
    // Rows of 320 one-byte pixels are a multiple of four, so no padding bytes get counted as
    // pixels. The cast keeps bytes above 127 from becoming negative indices where char is signed.
    for (qsizetype i = 1078; i < bmp.size(); ++i)
        ++uses[static_cast<quint8>(bmp.at(i))];
    PaletteUse use;
    for (int n : uses)
        use.entriesUsed += n > 0 ? 1 : 0;
    use.pixelsOnLastEntry = uses[255];
    // Entry 255 starts at 54 + 1020 = 1074. Entries are stored blue, green, red, so red is read
    // from 1076 and blue from 1074.
    const int last = 54 + 4 * 255;
    use.lastEntry = qRgb(static_cast<quint8>(bmp.at(last + 2)), static_cast<quint8>(bmp.at(last + 1)),
                         static_cast<quint8>(bmp.at(last)));
    return use;
}

double shareNearlyBlack(const QImage &image)
{
    qint64 dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // The limit is on the sum of the channels: (16,16,16) gives 48 and counts, (17,16,16)
            // does not.
            if (qRed(c) + qGreen(c) + qBlue(c) <= 48)
                ++dark;
        }
    }
    return static_cast<double>(dark) / (image.width() * image.height());
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void headerBytes_data();
    void headerBytes();
    void colourTables_data();
    void colourTables();
    void picturesDiffer();
    void content();
    // Borrows the rows of headerBytes, so the test function must fetch the same "logo" column.
    void drawnAsTheBmpReaderReadsIt_data() { headerBytes_data(); }
    void drawnAsTheBmpReaderReadsIt();
};

void TestPictures::headerBytes_data()
{
    QTest::addColumn<Logo>("logo");
    QTest::newRow("picture 1") << Logo::Logo1;
    QTest::newRow("picture 2") << Logo::Logo2;
}

void TestPictures::headerBytes()
{
    QFETCH(Logo, logo);
    const QByteArray &bmp = pictureBitmap(logo);
    // 54 + 1024 + 320 * 400 = 129078, which is also the little-endian 36f80100 in the file header
    // below. Checked first, since the later reads use fixed offsets.
    QCOMPARE(bmp.size(), 129078);
    // B M, size, two reserved words, pixel offset; then the 40-byte information header.
    QCOMPARE(bmp.left(14), QByteArray::fromHex("424d" "36f80100" "0000" "0000" "36040000"));
    const struct
    {
        int offset;
        int size;
        quint32 value;
    } fields[] = {{14, 4, 40}, {18, 4, 320}, {22, 4, 400}, {26, 2, 1}, {28, 2, 8}, {30, 4, 0},
                  {34, 4, 128000}, {38, 4, 2834}, {42, 4, 2834}, {46, 4, 256}, {50, 4, 0}};
    for (const auto &f : fields)
        QVERIFY2(kit::readLe(bmp, f.offset, f.size) == f.value, qPrintable(QStringLiteral("field at %1").arg(f.offset)));
    for (int entry = 0; entry < 256; ++entry)
        QCOMPARE(bmp.at(54 + 4 * entry + 3), '\0');

    const QImage image = pictureImage(logo);
    QCOMPARE(image.size(), QSize(320, 400));
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.colorCount(), 256);
    // Bottom row first: the file's first pixel row is the picture's last one.
    for (int x = 0; x < 320; ++x)
        QCOMPARE(image.pixelIndex(x, 399), static_cast<int>(static_cast<quint8>(bmp.at(1078 + x))));
}

void TestPictures::colourTables_data()
{
    QTest::addColumn<Logo>("logo");
    QTest::addColumn<int>("entriesUsed");
    QTest::addColumn<QRgb>("lastEntry");
    QTest::addColumn<bool>("lastEntryUsed");
    QTest::newRow("picture 1: all 256, last black") << Logo::Logo1 << 256 << qRgb(0, 0, 0) << true;
    // With 255 entries used and the last one unused, each index from 0 to 254 must occur at least
    // once.
    QTest::newRow("picture 2: 255, last (1,1,1) unused") << Logo::Logo2 << 255 << qRgb(1, 1, 1) << false;
}

void TestPictures::colourTables()
{
    QFETCH(Logo, logo);
    QFETCH(int, entriesUsed);
    QFETCH(QRgb, lastEntry);
    QFETCH(bool, lastEntryUsed);
    const PaletteUse use = paletteUse(pictureBitmap(logo));
    QCOMPARE(use.entriesUsed, entriesUsed);
    QCOMPARE(use.lastEntry, lastEntry);
    QCOMPARE(use.pixelsOnLastEntry > 0, lastEntryUsed);
}

void TestPictures::picturesDiffer()
{
    const QByteArray &one = pictureBitmap(Logo::Logo1);
    const QByteArray &two = pictureBitmap(Logo::Logo2);
    // Same size and format mean identical headers; the colour tables and the pixels must each
    // differ on their own.
    QCOMPARE(one.left(54), two.left(54));
    QVERIFY(one.mid(54, 1024) != two.mid(54, 1024));
    QVERIFY(one.mid(1078) != two.mid(1078));
}

void TestPictures::content()
{
    // Picture 1: black corners and about a quarter black, light sky in the middle.
    const QImage one = pictureImage(Logo::Logo1);
    for (const QPoint corner : {QPoint(0, 0), QPoint(319, 0), QPoint(0, 399), QPoint(319, 399)})
        QCOMPARE(one.pixel(corner), qRgb(0, 0, 0));
    const double black = shareNearlyBlack(one);
    QVERIFY2(black > 0.2 && black < 0.33, qPrintable(QString::number(black)));
    QVERIFY(qBlue(one.pixel(160, 150)) > 180);

    // Picture 2: bright sky at the top, nearly black at the bottom.
    const QImage two = pictureImage(Logo::Logo2);
    QVERIFY(qBlue(two.pixel(10, 10)) > 150);
    for (int x = 0; x < 320; x += 20) {
        const QRgb c = two.pixel(x, 399);
        QVERIFY(qRed(c) + qGreen(c) + qBlue(c) <= 24);
    }
}

// The preview's image is read from the bytes directly (the general reader costs the start
// more than the picture): pixel for pixel and colour for colour what Qt's BMP reader makes of
// the same file.
void TestPictures::drawnAsTheBmpReaderReadsIt()
{
    QFETCH(Logo, logo);
    const QImage read = QImage::fromData(pictureBitmap(logo), "BMP");
    QVERIFY(!read.isNull());
    const QImage image = pictureImage(logo);
    // Compares unused entries too, which the pixel comparison below cannot see.
    QCOMPARE(image.colorTable(), read.colorTable());
    QVERIFY(image.convertToFormat(QImage::Format_RGB32) == read.convertToFormat(QImage::Format_RGB32));
}

// QImage needs no GUI application object, so the tests run without a display.
QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
