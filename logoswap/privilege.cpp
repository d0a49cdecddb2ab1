#include "logoswap/privilege.h"

#include <QEventLoop>
#include <QProcess>

namespace logoswap {

std::optional<helper::Status> runHelper(const HelperCommand &command, helper::Action action)
{
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments + QStringList{QString::fromLatin1(helper::argument(action))});
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    process.start();
    // The password prompt is the system's own window; meanwhile this one is drawn but takes no
    // click or key, as while one of its message boxes is open.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (process.state() != QProcess::NotRunning || process.error() == QProcess::FailedToStart
        || process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    switch (process.exitCode()) {
    case helper::Done: return helper::Done;
    case helper::CannotCreate: return helper::CannotCreate;
    case helper::StreamWriteError: return helper::StreamWriteError;
    case helper::LogoKept: return helper::LogoKept;
    default: return std::nullopt; // 126, 127 from pkexec; anything else from no helper of ours
    }
}

} // namespace logoswap
