#include "logoswap/logowindow.h"
#include "logoswap/icon.h"
#include "logoswap/pictures.h"

#include "kit/application.h"
#include "kit/look.h"
#include "kit/units.h"
#include "kit/layout.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/messages.h"
#include "tests/support/textfit.h"
#include "withoutrights.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace logoswap;

namespace {

// Texts the window must show word for word. The second is also expected when there was no file to
// remove and when a directory holds the name, so it does not prove that something was deleted.
const QString replaced = QStringLiteral("Původní logo bylo úspěšně nahrazeno.");
const QString restored = QStringLiteral("Původní logo bylo úspěšně obnoveno.");
const QString notRestored = QStringLiteral("Při pokusu o obnovení původního logo došlo k chybě.");

// Adds the three channels and allows up to 60, so a pixel mixed slightly by scaling still counts:
// 20, 20, 20 gives 60 and passes, 30, 30, 30 gives 90 and does not.
bool isNearlyBlack(QRgb c)
{
    return qRed(c) + qGreen(c) + qBlue(c) <= 60;
}

// What stands where the logo file goes before a click.
enum class Before { Nothing, File, ReadOnlyFile, Directory, Link, Fifo, NoDrive, DiskFull };

// What a key press does.
enum class Effect { Change, Restore, End, Nothing };

// What stands in for the system's authorisation when the user lacks the rights: a program
// that ends with a given status, one that does not exist, or no way at all (root, Windows).
enum class Authorisation { EndsWith, Missing, None };

} // namespace

Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(Effect)
Q_DECLARE_METATYPE(Authorisation)
Q_DECLARE_METATYPE(kit::MessageKind)
Q_DECLARE_METATYPE(logoswap::Logo)

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these three by name: the first once before the tests, the other two around
    // each test function and each of its data rows.
    void initTestCase();
    void init();
    void cleanup();

    void startsWithLogo1();
    void labelsFitTheirBoxes_data();
    void labelsFitTheirBoxes();
    void layoutScalesOnlyAwayFrom96Dpi_data();
    void layoutScalesOnlyAwayFrom96Dpi();
    void radioButtonsSwitchPreviews();
    void previewsShowWholePictures();
    void tabVisitsCheckedRadioAndButtons();

    void changeWritesChosenPicture_data();
    void changeWritesChosenPicture();
    void changeFailureShowsErrorOnly_data();
    void changeFailureShowsErrorOnly();
    void restore_data();
    void restore();
    void withoutRightsAsksTheHelper_data();
    void withoutRightsAsksTheHelper();
    void systemHelperOnlyForOtherUsers();
    void accessKeys_data();
    void accessKeys();
    void endButtonClosesWindow();
    void iconDrawsAtAnySize();

private:
    QString drive() const { return m_dir->path(); }
    // Only builds the path; whether anything exists there is up to the test.
    QString logoPath() const { return m_dir->filePath(QStringLiteral("logo.sys")); }
    // Gives an empty array when there is no ordinary file to read, so an empty result alone does
    // not tell a missing file from an empty one.
    QByteArray logoContent() const;
    // Empty permissions leave the file with those it was created with.
    void writeLogo(const QByteArray &data, QFile::Permissions permissions = {});
    // Looks up a control by name in m_form only. Tests that build a second window call
    // kit::control with that window instead.
    template<typename T>
    T *control(const char *name) const
    {
        return kit::control<T>(*m_form, name);
    }
    void click(const char *button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }

    // Owns the directory on disk; destroying the object deletes the directory with whatever the
    // test left in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TForm1> m_form;
    // Optional, so that a recorder can be created and ended for each test; entries from one test
    // never count in the next.
    std::optional<support::MessageRecorder> m_shown;
};

void TestForm1::initTestCase()
{
    // Look and title are set once, before the first window is built.
    kit::applyClassicLook(*qApp);
    // This title is expected both as the window's title and as the caption of the messages.
    kit::setProgramTitle(QStringLiteral("Startovka"));
}

void TestForm1::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The recorder stands before the window is built, so it is there for whatever the window
    // shows.
    m_shown.emplace();
    m_form = std::make_unique<TForm1>(drive());
    m_form->show();
    // Focus checks depend on this wait: QApplication::focusWidget() is null while no window of the
    // program is active.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestForm1::cleanup()
{
    // The reverse of init: the window goes while its recorder and its directory still exist.
    m_form.reset();
    m_shown.reset();
    m_dir.reset();
}

QByteArray TestForm1::logoContent() const
{
    QFile file(logoPath());
    // Asking isFile first keeps directories and pipes from being opened; opening a pipe for
    // reading would wait for a writer.
    if (!QFileInfo(logoPath()).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TestForm1::writeLogo(const QByteArray &data, QFile::Permissions permissions)
{
    QFile file(logoPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
    file.close();
    // Permissions come last, after writing and closing, because a read-only file could not be
    // opened for writing above.
    if (permissions)
        QVERIFY(file.setPermissions(permissions));
}

void TestForm1::startsWithLogo1()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Startovka"));
    QCOMPARE(m_form->size(), QSize(345, 201));
    QVERIFY(!m_form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(control<QRadioButton>("RadioButton1")->isChecked());
    QVERIFY(!control<QRadioButton>("RadioButton2")->isChecked());
    QVERIFY(control<QLabel>("Image1")->isVisible());
    QVERIFY(!control<QLabel>("Image2")->isVisible());
    // The tab order test counts on this starting point.
    QCOMPARE(QApplication::focusWidget(), control<QRadioButton>("RadioButton1"));

    const struct
    {
        const char *name;
        QString text;
        QRect place;
    } buttons[] = {{"Button1", QStringLiteral("&Změnit"), {264, 16, 75, 25}},
                   {"Button2", QStringLiteral("&Původní"), {264, 48, 75, 25}},
                   {"Button3", QStringLiteral("&Konec"), {264, 80, 75, 25}}};
    for (const auto &b : buttons) {
        QPushButton *button = control<QPushButton>(b.name);
        // The ampersand marks the access key, so these texts give Z, P and K, the letters that
        // accessKeys presses.
        QCOMPARE(button->text(), b.text);
        QCOMPARE(button->geometry(), b.place);
        QVERIFY(!button->isDefault());
    }
    QCOMPARE(control<QLabel>("Label1")->text(), QStringLiteral("Vítejte!"));
    QCOMPARE(control<QLabel>("Label3")->text(), QStringLiteral("Vyberte si logo, kterým má být nahrazeno původní:"));
    // The long paragraph is compared through its accessible name, the two short labels through
    // text().
    QCOMPARE(control<QLabel>("Label2")->accessibleName(),
             QStringLiteral("Tato aplikace umí změnit úvodní logo Windows95. Chcete-li jej změnit, klepněte na "
                            "tlačítko Změnit. Pokud chcete obnovit původní logo, zvolte tlačítko Původní. Program "
                            "ukončíte klepnutím na tlačítko Konec."));
}

void TestForm1::labelsFitTheirBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<bool>("sizedToText");

    // Left, top, width, height as laid out; a label sized to its text keeps its left and
    // top, and must then end inside the group box's frame.
    QTest::newRow("Label4") << u"Label4"_qs << QRect(264, 120, 73, 73) << false;
    // In rows marked true only the left and top are compared; the width and height merely record
    // the layout.
    QTest::newRow("Label1") << u"Label1"_qs << QRect(8, 16, 33, 13) << true;
    QTest::newRow("Label2") << u"Label2"_qs << QRect(8, 32, 226, 65) << false;
    QTest::newRow("Label3") << u"Label3"_qs << QRect(8, 112, 238, 13) << true;
}

void TestForm1::labelsFitTheirBoxes()
{
    QFETCH(QString, name);
    QFETCH(QRect, box);
    QFETCH(bool, sizedToText);

    const QLabel *label = kit::control<QLabel>(*m_form, name);
    QCOMPARE(label->font().family(), u"Liberation Sans"_qs);
    QCOMPARE(label->font().pixelSize(), 11);
    if (sizedToText) {
        QCOMPARE(label->pos(), box.topLeft());
        // right() is the last pixel column, left + width - 1, so a label at 8 that is 33 wide ends
        // at 40. The strict comparison leaves at least the last two columns of the group box free.
        QVERIFY(label->geometry().right() < kit::control<QGroupBox>(*m_form, "GroupBox1")->width() - 2);
    } else {
        QCOMPARE(label->geometry(), box);
    }
    // Empty when the text fits; otherwise the returned description becomes the failure message.
    const QString overflow = support::textOverflow(*label);
    QVERIFY2(overflow.isEmpty(), qPrintable(overflow));
}

void TestForm1::layoutScalesOnlyAwayFrom96Dpi_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("button3");
    QTest::addColumn<QRect>("image2");
    // The window font of 11 px at 96 dpi becomes 14 px at 120 dpi and 17 px at 144 dpi; its
    // substitute measures 12, 16 and 19 px high, so everything grows by 16/12 and 19/12,
    // each edge rounded on its own.
    QTest::newRow("96 dpi") << 96 << QSize(345, 201) << QRect(264, 80, 75, 25) << QRect(1, 1, 167, 47);
    // At 16/12 the top of Button3 goes from 80 to 106.67, so 107, and its bottom from 105 to 140;
    // the height is therefore 33, though 25 scaled by itself would also round to 33. Its left and
    // right edges, 264 and 339, become 352 and 452, which gives 100.
    QTest::newRow("120 dpi") << 120 << QSize(460, 268) << QRect(352, 107, 100, 33) << QRect(1, 1, 223, 63);
    // Here rounding the edges matters: at 19/12 the top of Button3 is 126.67, so 127, and its
    // bottom 166.25, so 166. That leaves a height of 39, while 25 scaled by itself would be 39.58
    // and round to 40.
    QTest::newRow("144 dpi") << 144 << QSize(546, 318) << QRect(418, 127, 119, 39) << QRect(2, 2, 264, 74);
}

void TestForm1::layoutScalesOnlyAwayFrom96Dpi()
{
    QFETCH(int, dpi);
    QFETCH(QSize, client);
    QFETCH(QRect, button3);
    QFETCH(QRect, image2);
    // A second window, never shown. The dpi is handed to the constructor, so the expected numbers
    // do not hang on the screen the test runs on.
    const TForm1 form(drive(), dpi);
    QCOMPARE(form.size(), client);
    QCOMPARE(kit::control<QPushButton>(form, "Button3")->geometry(), button3);
    QCOMPARE(kit::control<QLabel>(form, "Image2")->geometry(), image2);
}

void TestForm1::radioButtonsSwitchPreviews()
{
    QRadioButton *radio1 = control<QRadioButton>("RadioButton1");
    QRadioButton *radio2 = control<QRadioButton>("RadioButton2");
    QLabel *image1 = control<QLabel>("Image1");
    QLabel *image2 = control<QLabel>("Image2");
    // True only if both radio buttons and both previews agree with the number, so two visible
    // pictures, or none, fail for 1 as well as for 2.
    auto shows = [&](int logo) {
        return radio1->isChecked() == (logo == 1) && radio2->isChecked() == (logo == 2)
            && image1->isVisible() == (logo == 1) && image2->isVisible() == (logo == 2);
    };

    QTest::mouseClick(radio2, Qt::LeftButton);
    QVERIFY(shows(2));
    QTest::mouseClick(radio2, Qt::LeftButton); // already checked: nothing changes
    QVERIFY(shows(2));
    QTest::mouseClick(radio1, Qt::LeftButton);
    QVERIFY(shows(1));

    // The arrow keys move between the two and check them, as usual in a group.
    radio1->setFocus();
    QTest::keyClick(radio1, Qt::Key_Down);
    QVERIFY(shows(2));
    QCOMPARE(QApplication::focusWidget(), radio2);
    QTest::keyClick(radio2, Qt::Key_Up);
    QVERIFY(shows(1));
    // Choosing a picture must not bring up a message; that is left to the buttons.
    QVERIFY(m_shown->isEmpty());
}

void TestForm1::previewsShowWholePictures()
{
    // Picture 1 has black corners and a light middle; picture 2 is sky at the top and
    // nearly black at the bottom. Seen squeezed to 167 x 47, both hold whole.
    QLabel *image1 = control<QLabel>("Image1");
    QLabel *image2 = control<QLabel>("Image2");
    // The label keeps the picture at full size; squeezing happens only when it is drawn, which is
    // why the drawn image is grabbed below.
    QCOMPARE(image1->pixmap().size(), QSize(320, 400));
    QCOMPARE(image1->pixmap().toImage().pixel(160, 200), pictureImage(Logo::Logo1).pixel(160, 200));

    const QImage seen1 = image1->grab().toImage();
    QCOMPARE(seen1.size(), QSize(167, 47));
    QVERIFY(isNearlyBlack(seen1.pixel(0, 0)));
    // The last pixel of the drawn image. Had the picture been cut off instead of squeezed, this
    // would show its point 166, 46 and not its far corner.
    QVERIFY(isNearlyBlack(seen1.pixel(166, 46)));
    // Scaled back to 320 x 400, the point 83, 15 lies near 159, 128, in the light part of the
    // picture.
    QVERIFY(qBlue(seen1.pixel(83, 15)) > 150);

    // The second preview is hidden until its radio button is checked.
    QTest::mouseClick(control<QRadioButton>("RadioButton2"), Qt::LeftButton);
    const QImage seen2 = image2->grab().toImage();
    QCOMPARE(seen2.size(), QSize(167, 47));
    QVERIFY(qBlue(seen2.pixel(0, 0)) > 150);
    // Row 46 is the last of 47, so darkness here shows that the bottom of the picture is reached.
    QVERIFY(isNearlyBlack(seen2.pixel(0, 46)));
    QVERIFY(isNearlyBlack(seen2.pixel(166, 46)));
}

void TestForm1::tabVisitsCheckedRadioAndButtons()
{
    QWidget *radio1 = control<QRadioButton>("RadioButton1");
    QWidget *radio2 = control<QRadioButton>("RadioButton2");
    QWidget *button1 = control<QPushButton>("Button1");
    QWidget *button2 = control<QPushButton>("Button2");
    QWidget *button3 = control<QPushButton>("Button3");
    // Focus starts on the checked radio button, so four Tabs lead through the buttons and back to
    // it. The unchecked one is no stop of its own.
    const QList<QWidget *> cycle1{button1, button2, button3, radio1};
    for (QWidget *expected : cycle1) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    // With "Logo 2" checked, the tab stop of the group is that button.
    QTest::keyClick(radio1, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), radio2);
    const QList<QWidget *> cycle2{button1, button2, button3, radio2};
    for (QWidget *expected : cycle2) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    // Going backwards from the radio button wraps round to the last button.
    QTest::keyClick(radio2, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), button3);
}

void TestForm1::changeWritesChosenPicture_data()
{
    QTest::addColumn<Logo>("logo");
    QTest::addColumn<QByteArray>("before");
    // Kept apart from the content, because an empty array could also mean an empty file.
    QTest::addColumn<bool>("existed");
    QTest::newRow("logo 1, no file") << Logo::Logo1 << QByteArray() << false;
    QTest::newRow("logo 2, no file") << Logo::Logo2 << QByteArray() << false;
    // Shows that the old content is cut off: overwriting only the start would leave a tail of L.
    QTest::newRow("logo 1 over a longer file") << Logo::Logo1 << QByteArray(300000, 'L') << true;
    QTest::newRow("logo 2 over a shorter file") << Logo::Logo2 << QByteArray(3, 's') << true;
    QTest::newRow("logo 2 over picture 1") << Logo::Logo2 << pictureBitmap(Logo::Logo1) << true;
}

void TestForm1::changeWritesChosenPicture()
{
    QFETCH(Logo, logo);
    QFETCH(QByteArray, before);
    QFETCH(bool, existed);
    // The file appears after the window was built, so the window has to deal with what is on the
    // disk at the time of the click.
    if (existed)
        writeLogo(before);
    // The first picture is chosen from the start, so only the second needs a click.
    if (logo == Logo::Logo2)
        QTest::mouseClick(control<QRadioButton>("RadioButton2"), Qt::LeftButton);

    click("Button1");

    QVERIFY(logoContent() == pictureBitmap(logo));
    QCOMPARE(m_shown->size(), 1);
    QCOMPARE(m_shown->at(0).kind, kit::MessageKind::Message);
    QCOMPARE(m_shown->at(0).caption, QStringLiteral("Startovka"));
    QCOMPARE(m_shown->at(0).text, replaced);
}

void TestForm1::changeFailureShowsErrorOnly_data()
{
    QTest::addColumn<Before>("fixture");
    QTest::addColumn<QString>("error");
    // The message names the path on drive C, although the test's drive is a temporary directory.
    const QString cannotCreate = QStringLiteral("Cannot create file C:\\logo.sys.");
    QTest::newRow("read-only file") << Before::ReadOnlyFile << cannotCreate;
    QTest::newRow("directory of that name") << Before::Directory << cannotCreate;
    QTest::newRow("drive cannot be written") << Before::NoDrive << cannotCreate;
    // Only a file-size limit makes a disk look full to a test, and only POSIX systems have one.
    if (support::FileSizeLimit::available)
        QTest::newRow("disk full") << Before::DiskFull << QStringLiteral("Stream write error.");
}

void TestForm1::changeFailureShowsErrorOnly()
{
    QFETCH(Before, fixture);
    QFETCH(QString, error);
    const QByteArray old(500, 'o');
    QString driveDir = drive();
    if (fixture == Before::ReadOnlyFile) {
        writeLogo(old, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    } else if (fixture == Before::Directory) {
        QVERIFY(QDir(drive()).mkdir(QStringLiteral("logo.sys")));
    } else if (fixture == Before::NoDrive) {
        // Nothing creates this directory, so no file can be created inside it.
        driveDir = m_dir->filePath(QStringLiteral("missing"));
    }
    // Built here because the drive may differ from the one m_form was given. The helpers click and
    // control act on m_form and would miss this window.
    TForm1 form(driveDir);
    form.show();
    QPushButton *change = kit::control<QPushButton>(form, "Button1");

    // The limit lasts only to the end of this block, so the second click further down runs without
    // it. It has to stay smaller than the picture file, or the write would succeed.
    if (fixture == Before::DiskFull) {
        // The writes come back short, as on a full disk.
        const support::FileSizeLimit full(4096);
        QVERIFY(full.active());
        QTest::mouseClick(change, Qt::LeftButton);
    } else {
        QTest::mouseClick(change, Qt::LeftButton);
    }

    QCOMPARE(m_shown->size(), 1);
    QCOMPARE(m_shown->at(0).kind, kit::MessageKind::Error);
    QCOMPARE(m_shown->at(0).caption, QStringLiteral("Startovka"));
    QCOMPARE(m_shown->at(0).text, error);
    // A failed change must leave things as they were: old bytes kept, directory still there. In
    // the disk full case this also means that no partly written file remains.
    if (fixture == Before::ReadOnlyFile)
        QCOMPARE(logoContent(), old);
    else if (fixture == Before::Directory)
        QVERIFY(QFileInfo(logoPath()).isDir());
    else
        QVERIFY(!QFileInfo::exists(logoPath()));

    // The window stays usable: the next click with room on the disk succeeds.
    if (fixture == Before::DiskFull) {
        QTest::mouseClick(change, Qt::LeftButton);
        // The recorder still holds the earlier error at index 0, so the success message is the
        // second entry.
        QCOMPARE(m_shown->size(), 2);
        QCOMPARE(m_shown->at(1).text, replaced);
        QVERIFY(logoContent() == pictureBitmap(Logo::Logo1));
    }
}

void TestForm1::restore_data()
{
    QTest::addColumn<Before>("fixture");
    // Means that nothing is left at the path after the click, which also holds when nothing was
    // there before.
    QTest::addColumn<bool>("goneAfter");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file") << Before::Nothing << true << restored;
    QTest::newRow("deletable file") << Before::File << true << restored;
    // On POSIX systems deleting a file depends on the permissions of its directory, which is
    // writable here, so the refusal must come from the code under test.
    QTest::newRow("read-only file") << Before::ReadOnlyFile << false << notRestored;
    // The directory stays, yet the success message is expected.
    QTest::newRow("directory") << Before::Directory << false << restored;
#ifndef Q_OS_WIN
    // QFile::link makes a shell shortcut on Windows, an ordinary file to the file system.
    QTest::newRow("link") << Before::Link << true << restored;
    // Neither a logo nor a directory: kept, and the user hears that the logo is still there.
    QTest::newRow("fifo") << Before::Fifo << false << notRestored;
#endif
}

void TestForm1::restore()
{
    QFETCH(Before, fixture);
    QFETCH(bool, goneAfter);
    QFETCH(QString, message);
    // Lies beside logo.sys in the temporary directory and is removed with it; only the link case
    // creates it.
    const QString outside = m_dir->filePath(QStringLiteral("outside.bin"));
    if (fixture == Before::File) {
        writeLogo(pictureBitmap(Logo::Logo2));
    } else if (fixture == Before::ReadOnlyFile) {
        writeLogo(pictureBitmap(Logo::Logo2), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    } else if (fixture == Before::Directory) {
        QVERIFY(QDir(drive()).mkdir(QStringLiteral("logo.sys")));
    } else if (fixture == Before::Link) {
        QFile target(outside);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("target");
        target.close();
        QVERIFY(QFile::link(outside, logoPath()));
    } else if (fixture == Before::Fifo) {
#ifndef Q_OS_WIN
        // The row that asks for a pipe is compiled under the same condition as this call.
        QCOMPARE(::mkfifo(QFile::encodeName(logoPath()).constData(), 0666), 0);
#endif
    }
    // exists() follows a link to its target, so a link with a missing target would seem absent;
    // isSymLink() looks at the link itself.
    const bool existed = QFileInfo(logoPath()).exists() || QFileInfo(logoPath()).isSymLink();

    click("Button2");

    const bool there = QFileInfo(logoPath()).exists() || QFileInfo(logoPath()).isSymLink();
    // For a directory this expects true && !false, so it is still there; with no file it expects
    // false && !true, so nothing may have been created.
    QCOMPARE(there, existed && !goneAfter);
    if (fixture == Before::ReadOnlyFile)
        QVERIFY(logoContent() == pictureBitmap(Logo::Logo2));
    // Only the link may go; the file it points to must survive.
    if (fixture == Before::Link)
        QVERIFY(QFileInfo(outside).isFile());
    QCOMPARE(m_shown->size(), 1);
    // Even the failed restore is an ordinary message, unlike a failed change, which is recorded as
    // an error.
    QCOMPARE(m_shown->at(0).kind, kit::MessageKind::Message);
    QCOMPARE(m_shown->at(0).text, message);
}

void TestForm1::withoutRightsAsksTheHelper_data()
{
    QTest::addColumn<Effect>("button");
    QTest::addColumn<Logo>("logo");
    QTest::addColumn<bool>("logoBefore");
    QTest::addColumn<Authorisation>("authorisation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("helperRan"); // the stand-in's arguments; none: not run
    QTest::addColumn<kit::MessageKind>("kind");
    QTest::addColumn<QString>("text");
    using kit::MessageKind;
    const QString cannotCreate = QStringLiteral("Cannot create file C:\\logo.sys.");
    const QStringList logo1{QStringLiteral("the-helper"), QStringLiteral("logo1")};
    const QStringList logo2{QStringLiteral("the-helper"), QStringLiteral("logo2")};
    const QStringList restoring{QStringLiteral("the-helper"), QStringLiteral("restore")};
    const auto change = [&](const char *name, Logo logo, Authorisation authorisation, int status, const QStringList &ran,
                            MessageKind kind, const QString &text) {
        QTest::newRow(name) << Effect::Change << logo << true << authorisation << status << ran << kind << text;
    };
    change("change: written", Logo::Logo1, Authorisation::EndsWith, 0, logo1, MessageKind::Message, replaced);
    change("change to logo 2: written", Logo::Logo2, Authorisation::EndsWith, 0, logo2, MessageKind::Message, replaced);
    change("change: cannot create", Logo::Logo1, Authorisation::EndsWith, 1, logo1, MessageKind::Error, cannotCreate);
    change("change: disk full", Logo::Logo2, Authorisation::EndsWith, 2, logo2, MessageKind::Error,
           QStringLiteral("Stream write error."));
    change("change: password prompt cancelled", Logo::Logo1, Authorisation::EndsWith, 126, logo1, MessageKind::Error,
           cannotCreate);
    change("change: not authorised", Logo::Logo1, Authorisation::EndsWith, 127, logo1, MessageKind::Error, cannotCreate);
    change("change: a status of no helper of ours", Logo::Logo1, Authorisation::EndsWith, 3, logo1, MessageKind::Error,
           cannotCreate);
    change("change: no pkexec installed", Logo::Logo1, Authorisation::Missing, 0, {}, MessageKind::Error, cannotCreate);
    change("change: no helper", Logo::Logo1, Authorisation::None, 0, {}, MessageKind::Error, cannotCreate);

    const auto restore = [&](const char *name, bool logoBefore, Authorisation authorisation, int status,
                             const QStringList &ran, const QString &text) {
        QTest::newRow(name) << Effect::Restore << Logo::Logo1 << logoBefore << authorisation << status << ran
                            << MessageKind::Message << text;
    };
    restore("restore: removed", true, Authorisation::EndsWith, 0, restoring, restored);
    restore("restore: logo kept", true, Authorisation::EndsWith, 3, restoring, notRestored);
    restore("restore: password prompt cancelled", true, Authorisation::EndsWith, 126, restoring, notRestored);
    restore("restore: not authorised", true, Authorisation::EndsWith, 127, restoring, notRestored);
    restore("restore: no pkexec installed", true, Authorisation::Missing, 0, {}, notRestored);
    restore("restore: no helper", true, Authorisation::None, 0, {}, notRestored);
    // Nothing to remove needs no rights: no password is asked for.
    restore("restore: no logo", false, Authorisation::EndsWith, 3, {}, restored);
}

// A user who may not change the drive: the window has the helper do the change through the
// system's authorisation (here a stand-in, which changes nothing itself) and shows what the
// helper's status says; a cancelled or refused authorisation fails as the change would.
void TestForm1::withoutRightsAsksTheHelper()
{
#ifdef Q_OS_WIN
    QSKIP("On Windows the program runs as an administrator: there is no helper.");
#else
    QFETCH(Effect, button);
    QFETCH(Logo, logo);
    QFETCH(bool, logoBefore);
    QFETCH(Authorisation, authorisation);
    QFETCH(int, status);
    QFETCH(QStringList, helperRan);
    QFETCH(kit::MessageKind, kind);
    QFETCH(QString, text);
    const QByteArray old(500, 'o');
    if (logoBefore)
        writeLogo(old);

    QTemporaryDir standIn;
    QVERIFY(standIn.isValid());
    const QString program = standIn.filePath(QStringLiteral("pkexec"));
    const QString record = standIn.filePath(QStringLiteral("arguments"));
    if (authorisation == Authorisation::EndsWith) {
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\nexit %2\n").arg(record).arg(status).toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                      | QFile::ReadOther | QFile::ExeOther));
    }
    // The user the test acts as writes the stand-in's record there.
    QVERIFY(QFile::setPermissions(standIn.path(), QFile::Permissions(0x7777)));

    TForm1 form(drive());
    if (authorisation != Authorisation::None)
        form.setPrivilegedHelper(HelperCommand{program, {QStringLiteral("the-helper")}});
    form.show();
    if (logo == Logo::Logo2)
        QTest::mouseClick(kit::control<QRadioButton>(form, "RadioButton2"), Qt::LeftButton);
    {
        const support::WithoutRights user(drive());
        QVERIFY(user.active());
        QTest::mouseClick(kit::control<QPushButton>(form, button == Effect::Change ? "Button1" : "Button2"),
                          Qt::LeftButton);
    }

    QFile ran(record);
    QStringList arguments;
    if (ran.open(QIODevice::ReadOnly))
        arguments = QString::fromUtf8(ran.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(arguments, helperRan);
    QCOMPARE(m_shown->size(), 1);
    QCOMPARE(m_shown->at(0).kind, kind);
    QCOMPARE(m_shown->at(0).text, text);
    // The stand-in changed nothing, and neither did the window.
    QCOMPARE(logoContent(), logoBefore ? old : QByteArray());
    QCOMPARE(QDir(drive()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             logoBefore ? QStringList{QStringLiteral("logo.sys")} : QStringList());
#endif
}

// Root needs nobody's rights; every other user is asked for an administrator's password by
// polkit's agent, never on a terminal, and the helper is the installed one.
void TestForm1::systemHelperOnlyForOtherUsers()
{
#ifdef Q_OS_WIN
    QVERIFY(!systemHelperCommand());
#else
    if (::geteuid() == 0)
        QVERIFY(!systemHelperCommand());
    const support::WithoutRights user(drive());
    QVERIFY(user.active());
    const std::optional<HelperCommand> command = systemHelperCommand();
    QVERIFY(command);
    QCOMPARE(command->program, QStringLiteral("/usr/bin/pkexec"));
    QCOMPARE(command->arguments, (QStringList{QStringLiteral("--disable-internal-agent"),
                                              QStringLiteral("/usr/libexec/czdesk/logoswap-helper")}));
#endif
}

void TestForm1::accessKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Names the control that has the focus when the key is pressed. It varies to show that a key
    // works away from its own button.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Effect>("effect");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers altShift = Qt::AltModifier | Qt::ShiftModifier;
    QTest::newRow("z") << int(Qt::Key_Z) << none << QStringLiteral("RadioButton1") << Effect::Change;
    QTest::newRow("Z") << int(Qt::Key_Z) << shift << QStringLiteral("RadioButton1") << Effect::Change;
    QTest::newRow("Alt+z") << int(Qt::Key_Z) << alt << QStringLiteral("RadioButton1") << Effect::Change;
    // Focus is on the closing button, yet the key must trigger the change.
    QTest::newRow("Alt+Z") << int(Qt::Key_Z) << altShift << QStringLiteral("Button3") << Effect::Change;
    QTest::newRow("p") << int(Qt::Key_P) << none << QStringLiteral("Button1") << Effect::Restore;
    QTest::newRow("P") << int(Qt::Key_P) << shift << QStringLiteral("RadioButton1") << Effect::Restore;
    QTest::newRow("Alt+p") << int(Qt::Key_P) << alt << QStringLiteral("RadioButton1") << Effect::Restore;
    QTest::newRow("k") << int(Qt::Key_K) << none << QStringLiteral("RadioButton1") << Effect::End;
    QTest::newRow("Alt+K") << int(Qt::Key_K) << altShift << QStringLiteral("Button2") << Effect::End;
    // Ctrl turns the access key off, while no modifier, Shift, Alt and Alt with Shift are accepted
    // for this letter.
    QTest::newRow("Ctrl+z does nothing") << int(Qt::Key_Z) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                         << QStringLiteral("RadioButton1") << Effect::Nothing;
    QTest::newRow("other letter does nothing") << int(Qt::Key_L) << none << QStringLiteral("RadioButton1")
                                               << Effect::Nothing;
}

void TestForm1::accessKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, focus);
    QFETCH(Effect, effect);
    // Known content tells the outcomes apart: a picture after a change, no file after a restore,
    // ten times x otherwise.
    writeLogo(QByteArray(10, 'x'));
    QWidget *focused = kit::control<QWidget>(*m_form, focus);
    focused->setFocus();
    QCOMPARE(QApplication::focusWidget(), focused);

    QTest::keyClick(focused, static_cast<Qt::Key>(key), modifiers);

    if (effect == Effect::Change) {
        // No step here touches the radio buttons' choice by a click, so the first picture is the
        // one written.
        QVERIFY(logoContent() == pictureBitmap(Logo::Logo1));
        QCOMPARE(m_shown->size(), 1);
        QCOMPARE(m_shown->at(0).text, replaced);
    } else if (effect == Effect::Restore) {
        QVERIFY(!QFileInfo::exists(logoPath()));
        QCOMPARE(m_shown->size(), 1);
        QCOMPARE(m_shown->at(0).text, restored);
    } else if (effect == Effect::End) {
        QVERIFY(!m_form->isVisible());
        QVERIFY(m_shown->isEmpty());
    } else {
        QCOMPARE(logoContent(), QByteArray(10, 'x'));
        QVERIFY(m_shown->isEmpty());
        QVERIFY(m_form->isVisible());
    }
}

void TestForm1::endButtonClosesWindow()
{
    // The only window closing is what ends the program; it asks nothing and leaves the
    // logo file as it was.
    writeLogo("earlier logo");
    // Qt ends the program when the last window with this attribute closes. Checking the attribute
    // covers that without ending the test run.
    QVERIFY(m_form->testAttribute(Qt::WA_QuitOnClose));
    click("Button3");
    QVERIFY(!m_form->isVisible());
    QVERIFY(m_shown->isEmpty());
    QCOMPARE(logoContent(), QByteArray("earlier logo"));
}

void TestForm1::iconDrawsAtAnySize()
{
    for (int size : {16, 32, 48, 256}) {
        const QImage icon = kit::drawnIconImage(size, paintIcon);
        QCOMPARE(icon.size(), QSize(size, size));
        QCOMPARE(qAlpha(icon.pixel(0, size - 1)), 0); // transparent corner
        QVERIFY(qAlpha(icon.pixel(size / 2, size / 3)) == 255); // the screen
    }
}

// Creates the QApplication that the widgets need and runs the slots. The moc file is included
// below because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestForm1)
#include "tst_logowindow.moc"
