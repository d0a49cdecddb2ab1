/*
 * Checks the error text's closing full stop, the step from a thrown kit::Failure to an error
 * message, and the make-up of the plain message box. The failure test reads what was shown from a
 * MessageRecorder. The box test opens a real modal dialog, so a timer set beforehand has to
 * inspect and close it from within the dialog's own event loop.
 */
#include "kit/application.h"
#include "tests/support/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

// The message dialog, the error box and the handlers that show it.
class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void errorBoxText_data();
    void errorBoxText();
    void failureInHandlerShowsErrorBox();
    void messageBoxIsPlainOkBox();
};

void TestMessages::errorBoxText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << QStringLiteral("Cannot create file C:\\logo.sys") << QStringLiteral("Cannot create file C:\\logo.sys.");
    QTest::newRow("full stop") << QStringLiteral("Disk full.") << QStringLiteral("Disk full.");
    // "!" is U+0021, below the full stop at U+002E, so nothing is added; "5" (U+0035) and "č"
    // (U+010D) lie above it and get one.
    QTest::newRow("exclamation sorts before") << QStringLiteral("Oops!") << QStringLiteral("Oops!");
    QTest::newRow("digit sorts after") << QStringLiteral("Error 5") << QStringLiteral("Error 5.");
    QTest::newRow("diacritic sorts after") << QStringLiteral("Chyba č") << QStringLiteral("Chyba č.");
    // There is no last character to judge, and no lone full stop may appear.
    QTest::newRow("empty") << QString() << QString();
}

void TestMessages::errorBoxText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(kit::errorBoxText(text), shown);
}

void TestMessages::failureInHandlerShowsErrorBox()
{
    kit::setProgramTitle(QStringLiteral("Startovka"));
    QList<support::Message> shown;
    bool after = false;
    {
        const support::MessageRecorder recorder;
        auto handler = kit::guarded([&] {
            throw kit::Failure(QStringLiteral("Stream write error"));
            after = true;
        });
        handler();
        // Copied out because the recorder ends with this block.
        shown = recorder.shown();
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).kind, kit::MessageKind::Error);
    QCOMPARE(shown.at(0).caption, QStringLiteral("Startovka"));
    // The thrown text has no full stop; the one here shows that it went through the same rule as
    // errorBoxText().
    QCOMPARE(shown.at(0).text, QStringLiteral("Stream write error."));
    QVERIFY(!after);
}

void TestMessages::messageBoxIsPlainOkBox()
{
    kit::setProgramTitle(QStringLiteral("Zorivka"));
    QString caption, text;
    // Starts as something other than the expected NoIcon, so the check below cannot pass unless
    // the timer's code ran.
    QMessageBox::Icon icon = QMessageBox::Warning;
    bool okIsDefaultAndEscape = false;
    QRect outer, screen;
    // Must be set before showMessage(), which blocks until the box is closed; the timer fires once
    // the box's event loop runs.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        const QList<QAbstractButton *> buttons = box->buttons();
        QCOMPARE(buttons.size(), 1);
        // The geometry is read while the box is open, as it is gone when showMessage() returns.
        outer = box->windowHandle()->frameGeometry();
        screen = box->screen()->geometry();
        okIsDefaultAndEscape = box->defaultButton() == buttons.first() && box->escapeButton() == buttons.first()
                && buttons.first()->text() == QStringLiteral("OK");
        // Closes the box and lets showMessage() return, so it comes after everything has been
        // read.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    kit::showMessage(QStringLiteral("Původní logo bylo úspěšně nahrazeno."));
    QCOMPARE(caption, QStringLiteral("Zorivka"));
    QCOMPARE(text, QStringLiteral("Původní logo bylo úspěšně nahrazeno."));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QVERIFY(okIsDefaultAndEscape);
    // Centred on the screen by its outer frame, at the size it took for its text.
    QCOMPARE(outer.topLeft(), screen.topLeft() + QPoint((screen.width() - outer.width()) / 2,
                                                        (screen.height() - outer.height()) / 2));
}

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
