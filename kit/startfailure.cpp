#include "kit/startfailure.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace kit {

namespace {

// A message with its context, kept until it can be passed on. The context's texts are
// copied: a message's own may not outlive the call.
struct HeldMessage
{
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

QByteArray copyOf(const char *text)
{
    return text ? QByteArray(text) : QByteArray();
}

const char *orNull(const QByteArray &text)
{
    return text.isNull() ? nullptr : text.constData();
}

// The message handler is one per process, and so is this.
struct GuardState
{
    QString executable;
    PlatformRequest asked;
    QtMessageHandler previous = nullptr;
    std::mutex mutex; // Qt may log from threads of its own while the application starts
    std::vector<HeldMessage> held;
};

GuardState &guardState()
{
    static GuardState state;
    return state;
}

void holdOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // Returning would let Qt abort. Nothing of the half-made application is cleaned up:
        // the process ends here, as the abort would have ended it.
        const QString line = startFailureText(guardState().executable, guardState().asked,
                                              !QGuiApplication::platformName().isEmpty(), text);
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    const std::lock_guard lock(guardState().mutex);
    guardState().held.push_back({type, copyOf(context.file), context.line, copyOf(context.function),
                                copyOf(context.category), text});
}

} // namespace

PlatformRequest platformRequest(int argc, char **argv)
{
    PlatformRequest asked{qEnvironmentVariable("QT_QPA_PLATFORM"), {}};
    for (int i = 1; i + 1 < argc; ++i) {
        const char *option = argv[i];
        if (std::strncmp(option, "--", 2) == 0)
            ++option;
        if (std::strcmp(option, "-platform") == 0)
            asked.platform = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(option, "-display") == 0)
            asked.display = QString::fromLocal8Bit(argv[++i]);
    }
    return asked;
}

QString startFailureText(const QString &executable, const PlatformRequest &asked, bool platformOpened,
                         const QString &fatalMessage)
{
    if (platformOpened)
        return executable + QStringLiteral(": ") + fatalMessage.section(QLatin1Char('\n'), 0, 0);
    QString what;
    if (!asked.platform.isEmpty() && !asked.display.isEmpty())
        what = QStringLiteral("the platform \"%1\" on the display \"%2\"").arg(asked.platform, asked.display);
    else if (!asked.platform.isEmpty())
        what = QStringLiteral("the platform \"%1\"").arg(asked.platform);
    else if (!asked.display.isEmpty())
        what = QStringLiteral("the display \"%1\"").arg(asked.display);
    else
        return executable + QStringLiteral(": the window system could not be opened");
    return executable + QStringLiteral(": could not open ") + what + QStringLiteral(" that was asked for");
}

StartFailureGuard::StartFailureGuard(const QString &executable, const PlatformRequest &asked)
{
    GuardState &state = guardState();
    state.executable = executable;
    state.asked = asked;
    state.previous = qInstallMessageHandler(holdOrEnd);
}

StartFailureGuard::~StartFailureGuard()
{
    GuardState &state = guardState();
    qInstallMessageHandler(state.previous);
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(state.mutex);
        held.swap(state.held);
    }
    for (const HeldMessage &message : held) {
        const QMessageLogContext context(orNull(message.file), message.line, orNull(message.function),
                                         orNull(message.category));
        qt_message_output(message.type, context, message.text);
    }
}

} // namespace kit
