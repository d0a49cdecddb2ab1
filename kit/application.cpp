#include "kit/application.h"

#include "kit/window.h"
#include "kit/windowsystem.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace kit {

namespace {
QString &titleStorage()
{
    static QString title;
    return title;
}

MessagePresenter &presenterStorage()
{
    static MessagePresenter presenter;
    return presenter;
}

// The window the user works with, which a message speaks for: the active one, else any
// shown one.
QWidget *programWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}

void runBox(MessageKind kind, const QString &caption, const QString &text)
{
    if (const MessagePresenter &presenter = presenterStorage()) {
        presenter(kind, caption, text);
        return;
    }
    // On Windows the system's own box, as the original programs showed; it wraps the text,
    // sizes itself and draws the icon the way the desktop's other boxes do.
    if (showSystemMessageBox(caption, text, kind != MessageKind::Message))
        return;
    // Transient for the window it speaks for, so that a window manager keeps the two
    // together (minimised together, raised together) and never leaves the window blocked
    // behind a box out of sight; except where the window manager would then put it anywhere.
    QWidget *owner = programWindow();
    QMessageBox box(kind == MessageKind::Message ? QMessageBox::NoIcon : QMessageBox::Critical, caption, text,
                    QMessageBox::Ok, windowManagerIgnoresTransientPositions() ? nullptr : owner);
    QAbstractButton *ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    box.setDefaultButton(qobject_cast<QPushButton *>(ok));
    box.setEscapeButton(ok);
    // A plain text, never rich text: the messages carry file paths and user-visible words.
    box.setTextFormat(Qt::PlainText);
    // Centred by its outer frame on the screen the program's window is on, as the windows
    // are; the toolkit's own placement guesses the frame and lands too high.
    if (owner)
        box.setScreen(owner->screen());
    // Its size before it is shown, so that it is also created at the centre, where a window
    // manager that ignores moves before the window is mapped (weston's) leaves it.
    box.adjustSize();
    centreWhenShown(box);
    box.exec();
}
} // namespace

void setProgramTitle(const QString &title)
{
    titleStorage() = title;
}

QString programTitle()
{
    return titleStorage();
}

void setMessagePresenter(MessagePresenter presenter)
{
    presenterStorage() = std::move(presenter);
}

Failure::Failure(QString text)
    : m_text(std::move(text))
    , m_utf8(m_text.toUtf8())
{
}

QString errorBoxText(const QString &failureText)
{
    if (!failureText.isEmpty() && failureText.back() > QLatin1Char('.'))
        return failureText + QLatin1Char('.');
    return failureText;
}

void showMessage(const QString &text)
{
    runBox(MessageKind::Message, programTitle(), text);
}

void showErrorBox(const QString &failureText)
{
    runBox(MessageKind::Error, programTitle(), errorBoxText(failureText));
}

void showStartFailure(const QString &failureText)
{
    runBox(MessageKind::StartFailure, QStringLiteral("Application Error"),
           QStringLiteral("Okno programu %1 nelze vytvořit.\n\n").arg(programTitle()) + errorBoxText(failureText));
}

void runHandler(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const Failure &failure) {
        showErrorBox(failure.text());
    } catch (const std::exception &error) {
        showErrorBox(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace kit
