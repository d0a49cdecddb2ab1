#pragma once

#include <sys/resource.h>

namespace support {

// Lowers the file-size limit of this process while it lives, so that writes past it come back
// short, as on a full disk (SIGXFSZ is ignored meanwhile, so the process is not killed).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

} // namespace support
