#include "logoswap/logofile_platform.h"

#include <QDir>

#include <algorithm>
#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace logoswap::platform {

namespace {

std::wstring nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// Symbolic links, junctions and mount points are reparse points. A directory one counts as
// a directory: removing it would take RemoveDirectory, which is never used here.
constexpr DWORD directoryOrLink = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

// The read-only attribute stops every user. Windows itself refuses to open such a file for
// writing, but not every implementation of it does (Wine run as root writes into it), so
// the attribute is checked here as well.
bool isReadOnly(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Opens the entry itself, never what a link points to, with no sharing, so that what is
// checked through the handle is what gets changed.
HANDLE openEntry(const std::wstring &path, DWORD access, DWORD disposition, DWORD flags)
{
    return ::CreateFileW(path.c_str(), access, 0, nullptr, disposition,
                         flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Marks the open file for removal when its handle closes: exactly the file this call
// holds goes, whatever has happened to its name meanwhile.
bool removeOnClose(HANDLE file)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

bool writeWhole(HANDLE file, QByteArrayView data)
{
    const char *p = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(left, 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(file, p, chunk, &written, nullptr) || written == 0)
            return false;
        p += written;
        left -= written;
    }
    return true;
}

// A disk file, not a directory, link, device or pipe (a device name such as NUL opens
// like a file, so the handle is asked what it is).
bool isPlainFile(HANDLE file, DWORD &attributes)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info))
        return false;
    attributes = info.dwFileAttributes;
    return (attributes & directoryOrLink) == 0;
}

// Sets `created` when this call made the file.
HANDLE openForWriting(const std::wstring &path, bool &created)
{
    constexpr DWORD access = GENERIC_READ | GENERIC_WRITE | DELETE;
    for (int attempt = 0; attempt < 3; ++attempt) {
        HANDLE file = openEntry(path, access, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
        if (file != INVALID_HANDLE_VALUE) {
            created = true;
            return file;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return INVALID_HANDLE_VALUE;
        file = openEntry(path, access, OPEN_EXISTING, 0);
        if (file != INVALID_HANDLE_VALUE) {
            created = false;
            return file;
        }
        if (::GetLastError() != ERROR_FILE_NOT_FOUND) // removed between the two opens: create it again
            return INVALID_HANDLE_VALUE;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

bool entryExists(const QString &path)
{
    // FindFirstFile reports the entry itself; a link is not followed.
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileExW(nativePath(path).c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool removeEntry(const QString &path)
{
    const HANDLE entry = openEntry(nativePath(path), DELETE | FILE_READ_ATTRIBUTES, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS);
    if (entry == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool removable = ::GetFileInformationByHandle(entry, &info)
        && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && !isReadOnly(info.dwFileAttributes)
        && removeOnClose(entry);
    ::CloseHandle(entry);
    return removable;
}

WriteResult writeFile(const QString &path, std::initializer_list<QByteArrayView> parts,
                      const std::function<void()> &afterEachPart)
{
    bool created = false;
    const HANDLE file = openForWriting(nativePath(path), created);
    if (file == INVALID_HANDLE_VALUE)
        return WriteResult::CannotCreate;

    DWORD attributes = 0;
    if (!isPlainFile(file, attributes) || (!created && isReadOnly(attributes))) {
        ::CloseHandle(file);
        return WriteResult::CannotCreate;
    }
    // Only now, with the file known to be a writable disk file, is the old content cut.
    if (!created && !::SetEndOfFile(file)) {
        ::CloseHandle(file);
        return WriteResult::CannotCreate;
    }

    for (QByteArrayView part : parts) {
        if (!writeWhole(file, part)) {
            // A boot logo cut short is worse than none.
            removeOnClose(file);
            ::CloseHandle(file);
            return WriteResult::WriteFailed;
        }
        if (afterEachPart)
            afterEachPart();
    }
    return ::CloseHandle(file) ? WriteResult::Written : WriteResult::WriteFailed;
}

} // namespace logoswap::platform
