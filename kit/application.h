#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

class QWidget;

namespace kit {

// The program title: the name on the taskbar button and the caption of every message
// dialog and error box. Set once at start, before any window is created.
void setProgramTitle(const QString &title);
QString programTitle();

// A failure of a platform operation, carrying the text the error box shows.
class Failure : public std::exception
{
public:
    explicit Failure(QString text);
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// The error box adds a full stop when the text's last character sorts after '.'
// ("Cannot create file X" gets one, "Disk full." and "Disk full!" do not).
QString errorBoxText(const QString &failureText);

// Modal message: caption the program title, no icon, one OK button that is default and
// cancel at once, wrapped to at most half the screen width, centred on the screen.
void showMessage(const QString &text);

// Modal error box of the application: stop icon, one OK button, program title as caption.
void showErrorBox(const QString &failureText);

// The box of a start that failed while the main window was being made, before any window
// is up: stop icon, caption "Application Error", one OK button; it names the program
// whose window could not be made, then the failure.
void showStartFailure(const QString &failureText);

// Tests swap in a presenter that records messages instead of opening modal boxes.
enum class MessageKind { Message, Error, StartFailure };
using MessagePresenter = std::function<void(MessageKind kind, const QString &caption, const QString &text)>;
void setMessagePresenter(MessagePresenter presenter); // an empty one restores the real boxes

// Runs a handler the way the application's top-level error handler would: a Failure
// (or any other exception) is shown in the error box and the window stays usable.
// No exception ever crosses Qt's event loop.
void runHandler(const std::function<void()> &handler);

// Wraps a handler for connect(): kit::guarded([this] { Button1Click(); }).
template<typename F>
auto guarded(F handler)
{
    return [handler = std::move(handler)](auto &&...) { runHandler(handler); };
}

} // namespace kit
