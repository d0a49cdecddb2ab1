/*
 * Lowers the soft file-size limit and ignores SIGXFSZ, then restores both on destruction; on
 * Windows it does nothing.
 */
#include "tests/support/filesizelimit.h"

#include <csignal>

namespace support {

#ifdef Q_OS_WIN

FileSizeLimit::FileSizeLimit(quint64) {}

FileSizeLimit::~FileSizeLimit() = default;

#else

FileSizeLimit::FileSizeLimit(quint64 bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = m_old;
    // The hard limit stays, so the old soft limit can be restored.
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

#endif

} // namespace support
