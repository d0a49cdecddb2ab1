#pragma once

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#endif

namespace support {

// Lowers the file-size limit of this process while it lives, so that writes past it come back
// short, as on a full disk (SIGXFSZ is ignored meanwhile, so the process is not killed).
// Windows has no such limit: there `available` is false and nothing changes.
class FileSizeLimit
{
public:
#ifdef Q_OS_WIN
    static constexpr bool available = false;
#else
    static constexpr bool available = true;
#endif

    explicit FileSizeLimit(quint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return m_active; }

private:
#ifndef Q_OS_WIN
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
#endif
    bool m_active = false;
};

} // namespace support
