/*
 * Lets a test check code that ends the process: the parent restarts its own executable with a
 * marker and case number, then judges the child's exit and error output.
 */
#include "tests/support/endingchild.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

namespace support {

void expectChildEndsWith(const char *argument, int which, const QByteArray &error)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(argument), QString::number(which)});
    // A failed QVERIFY returns from this helper only; the calling test carries on.
    QVERIFY(child.waitForFinished(30000));
    QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
    const QByteArray errors = child.readAllStandardError();
    QVERIFY2(errors.contains(error), errors.constData());
}

bool runAsChild(int argc, char *argv[], const char *argument, const std::function<void(int which)> &run)
{
    if (argc != 3 || qstrcmp(argv[1], argument) != 0)
        return false;
    run(QByteArray(argv[2]).toInt());
    return true;
}

} // namespace support
