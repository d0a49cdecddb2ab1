#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace support {

// The account without rights that a test acts as when it runs as root.
constexpr int nobodyId = 65534;

// For as long as it lives, the test acts as a user who may look into `directory` but not
// change it: the directory loses its write permissions, and root (whom permissions do not
// stop) acts as nobody. The directory's parent is opened to everyone for that time where it is
// closed, so that nobody can reach it. Not on Windows, whose program runs as an administrator.
class WithoutRights
{
public:
    explicit WithoutRights(const QString &directory)
    {
#ifndef Q_OS_WIN
        const QByteArray path = QFile::encodeName(directory);
        const QByteArray parent = QFile::encodeName(QFileInfo(directory).path());
        struct stat st;
        if (::stat(path.constData(), &st) != 0 || ::stat(parent.constData(), &m_parentWas) != 0)
            return;
        m_directory = path;
        m_parent = parent;
        m_directoryMode = st.st_mode & 07777;
        // A parent that others may pass through already (the system's folder of temporary files)
        // is left alone.
        m_parentChanged = (m_parentWas.st_mode & S_IXOTH) == 0;
        if ((m_parentChanged && ::chmod(m_parent.constData(), 0755) != 0) || ::chmod(m_directory.constData(), 0555) != 0)
            return;
        if (::geteuid() == 0) {
            if (::setegid(nobodyId) != 0 || ::seteuid(nobodyId) != 0)
                return;
            m_wasRoot = true;
        }
        m_active = true;
#else
        Q_UNUSED(directory);
#endif
    }
    ~WithoutRights()
    {
#ifndef Q_OS_WIN
        if (m_wasRoot) {
            [[maybe_unused]] const int user = ::seteuid(0);
            [[maybe_unused]] const int group = ::setegid(0);
        }
        if (!m_directory.isEmpty()) {
            ::chmod(m_directory.constData(), m_directoryMode);
            if (m_parentChanged)
                ::chmod(m_parent.constData(), m_parentWas.st_mode & 07777);
        }
#endif
    }
    WithoutRights(const WithoutRights &) = delete;
    WithoutRights &operator=(const WithoutRights &) = delete;

    bool active() const { return m_active; }

private:
    bool m_active = false;
#ifndef Q_OS_WIN
    bool m_wasRoot = false;
    bool m_parentChanged = false;
    QByteArray m_directory;
    QByteArray m_parent;
    mode_t m_directoryMode = 0700;
    struct stat m_parentWas {};
#endif
};

} // namespace support
