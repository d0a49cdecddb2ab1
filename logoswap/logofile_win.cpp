#include "logoswap/logofile_platform.h"

#include <QDir>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace logoswap::platform {

namespace {

std::wstring nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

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

// What the entry behind the handle is. A device name such as NUL opens like a file, so the
// handle is asked; symbolic links, junctions and mount points are reparse points, and a
// directory one counts as a directory (removing it would take RemoveDirectory, never used).
enum class Entry { FileOrFileLink, Other };
Entry entryKind(HANDLE entry, DWORD &attributes)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileType(entry) != FILE_TYPE_DISK || !::GetFileInformationByHandle(entry, &info))
        return Entry::Other;
    attributes = info.dwFileAttributes;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? Entry::FileOrFileLink : Entry::Other;
}

// A disk file that is no directory, link, device or pipe.
bool isPlainFile(HANDLE entry, DWORD &attributes)
{
    return entryKind(entry, attributes) == Entry::FileOrFileLink && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// The replacement's name, held shared with nobody, is the lock every copy of the program
// takes before it changes the logo: a writer holds it from making the new file until that
// file has taken the logo's name (the rename goes through the same handle, so it is never
// let go in between), and a delete holds it while it removes the logo. A second copy's
// open then fails for sharing, and it changes nothing. Windows closes the handle of a
// process that ends, a killed one too; what such a run left at the name is removed here.
// Returns a new, empty plain file made by this call, or INVALID_HANDLE_VALUE.
HANDLE takeReplacementName(const std::wstring &replacement)
{
    constexpr DWORD access = GENERIC_READ | GENERIC_WRITE | DELETE;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const HANDLE file = openEntry(replacement, access, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH);
        DWORD attributes = 0;
        if (file != INVALID_HANDLE_VALUE) {
            if (isPlainFile(file, attributes))
                return file;
            ::CloseHandle(file); // a device name such as NUL.new: nothing was made
            return INVALID_HANDLE_VALUE;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return INVALID_HANDLE_VALUE;
        // Fails for sharing while another copy holds it.
        const HANDLE stale = openEntry(replacement, DELETE | FILE_READ_ATTRIBUTES, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS);
        if (stale == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_NOT_FOUND) // gone meanwhile: make it again
                continue;
            return INVALID_HANDLE_VALUE;
        }
        const bool removed = entryKind(stale, attributes) == Entry::FileOrFileLink && removeOnClose(stale);
        ::CloseHandle(stale);
        if (!removed)
            return INVALID_HANDLE_VALUE;
    }
    return INVALID_HANDLE_VALUE;
}

// Whether what stands at the logo's name may be replaced: nothing, or a plain file that is
// not read-only. Only its attributes are read, which no sharing rule of another opener bars.
bool replaceable(const std::wstring &path)
{
    const HANDLE entry = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (entry == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    DWORD attributes = 0;
    const bool plain = isPlainFile(entry, attributes) && !isReadOnly(attributes);
    ::CloseHandle(entry);
    return plain;
}

// Gives the open file the logo's name in one step, replacing what is there. Renaming
// through the handle keeps it held shared with nobody up to the moment the logo has the new
// content and beyond, until it is closed; a rename by names (MoveFileEx, ReplaceFile) would
// first have to let it go, and another copy could take or remove it in between. Windows
// refuses while someone else has the old logo open, and the logo is then left as it was.
bool renameOver(HANDLE file, const std::wstring &path)
{
    const size_t nameBytes = path.size() * sizeof(wchar_t);
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto *rename = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, path.data(), nameBytes);
    return ::SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(buffer.size()));
}

bool writeParts(HANDLE file, std::initializer_list<QByteArrayView> parts, const WriteHook &hook)
{
    for (QByteArrayView part : parts) {
        if (!writeWhole(file, part))
            return false;
        if (hook)
            hook(WriteStep::PartWritten);
    }
    return ::FlushFileBuffers(file);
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

namespace {

// Removes the logo as removeEntry() says, with the lock held.
bool removeHeld(const QString &path)
{
    bool removed = false;
    const HANDLE entry = openEntry(nativePath(path), DELETE | FILE_READ_ATTRIBUTES, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS);
    if (entry != INVALID_HANDLE_VALUE) {
        DWORD attributes = 0;
        removed = entryKind(entry, attributes) == Entry::FileOrFileLink && !isReadOnly(attributes)
            && removeOnClose(entry);
        ::CloseHandle(entry);
    }
    return removed;
}

} // namespace

bool removeEntry(const QString &path)
{
    // A logo another copy is replacing right now stays: its rename would undo the removal a
    // moment later, while this copy reports success. The lock goes with the handle.
    const HANDLE lock = takeReplacementName(nativePath(replacementPath(path)));
    if (lock == INVALID_HANDLE_VALUE)
        return false;
    removeOnClose(lock);
    const bool removed = removeHeld(path);
    ::CloseHandle(lock);
    return removed;
}

RestoreResult restoreEntry(const QString &path)
{
    const HANDLE lock = takeReplacementName(nativePath(replacementPath(path)));
    if (lock == INVALID_HANDLE_VALUE) {
        // Another copy holds the replacement (a change is under way), or the drive cannot be
        // changed at all: the logo is gone only when neither stands there.
        return entryExists(path) || entryExists(replacementPath(path)) ? RestoreResult::Kept : RestoreResult::Gone;
    }
    removeOnClose(lock);
    removeHeld(path);
    const bool kept = entryExists(path);
    ::CloseHandle(lock);
    return kept ? RestoreResult::Kept : RestoreResult::Gone;
}

WriteResult writeFile(const QString &path, std::initializer_list<QByteArrayView> parts, const WriteHook &hook)
{
    const std::wstring logo = nativePath(path);
    const HANDLE file = takeReplacementName(nativePath(replacementPath(path)));
    if (file == INVALID_HANDLE_VALUE)
        return WriteResult::CannotCreate;
    const auto giveUp = [file](WriteResult result) {
        removeOnClose(file);
        ::CloseHandle(file);
        return result;
    };
    // Only nothing or a writable plain file is replaced; a link is refused, not followed.
    if (!replaceable(logo))
        return giveUp(WriteResult::CannotCreate);
    if (!writeParts(file, parts, hook))
        return giveUp(WriteResult::WriteFailed);
    if (hook)
        hook(WriteStep::AboutToReplace);
    if (!renameOver(file, logo))
        return giveUp(WriteResult::CannotCreate);
    // Flushed before the rename; a failing close no longer changes what the logo holds.
    ::CloseHandle(file);
    return WriteResult::Written;
}

} // namespace logoswap::platform
