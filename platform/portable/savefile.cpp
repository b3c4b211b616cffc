// Saving over what is there, on the standard library and the system's own file
// calls.  The new directory is written into a temporary file beside the file it
// replaces and renamed over it only once every byte is on the disk, so a failed
// save leaves the old file whole.  What the user has there stays what it was:
// a symbolic link keeps pointing at its file, which is the one replaced; a FIFO
// or a device is written in place (it cannot be renamed over); the new file
// takes the old one's permission bits, owner and group (a directory kept at
// 0600 for its passwords stays so).  The temporary file is created exclusively
// under a name nobody can predict, so nothing planted in a shared folder can
// turn the save into a write somewhere else.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/portable/portable_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool FlushToDisk(std::FILE* fp) {
    if (std::fflush(fp) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(fp)) == 0;
#else
    return fsync(fileno(fp)) == 0;
#endif
}

#ifdef _WIN32

// A name of the system's devices (NUL, COM1, a pipe) is no disk file.
bool IsDevice(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool device = GetFileType(h) != FILE_TYPE_DISK;
    CloseHandle(h);
    return device;
}

// CREATE_NEW fails on any name that exists, a link included.
std::FILE* CreateTemporary(const std::string& target, std::string& temp) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temp = target + ".dm" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt) + ".tmp";
        HANDLE h = CreateFileA(temp.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            // The command line tells the reason by errno, as the C library sets it.
            errno = error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ? ENOENT
                    : error == ERROR_ACCESS_DENIED                                 ? EACCES
                    : error == ERROR_DISK_FULL                                     ? ENOSPC
                                                                                   : EIO;
            return nullptr;
        }
        int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
        if (fd < 0) {
            CloseHandle(h);
            DeleteFileA(temp.c_str());
            return nullptr;
        }
        std::FILE* fp = _fdopen(fd, "wb");
        if (!fp) {
            _close(fd);
            DeleteFileA(temp.c_str());
        }
        return fp;
    }
    return nullptr;
}

// ReplaceFile keeps the old file's attributes, security and creation time.
bool MoveOver(const std::string& from, const std::string& to) {
    if (GetFileAttributesA(to.c_str()) != INVALID_FILE_ATTRIBUTES &&
        ReplaceFileA(to.c_str(), from.c_str(), nullptr, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr))
        return true;
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

#else

// The file a path finally names: symbolic links followed, also one that points
// at nothing yet (the save then creates its file).  Relative links count from
// their own folder.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        ssize_t n = readlink(path.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<size_t>(n) >= link.size()) return path;
        link.resize(static_cast<size_t>(n));
        if (link.empty() || link[0] == '/') {
            path = link;
        } else {
            size_t slash = path.rfind('/');
            path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
        }
    }
    return path;  // a loop of links: the open below reports it
}

// mkstemp opens with O_CREAT | O_EXCL, which never follows a link, under a
// random name.  The file starts as the old one was, or as a new file would.
std::FILE* CreateTemporary(const std::string& target, const struct stat* old, std::string& temp) {
    std::string name = target + ".dmXXXXXX";
    int fd = mkstemp(name.data());
    if (fd < 0) return nullptr;
    temp = name;
    if (old) {
        // The owner first: changing it may clear the set-id bits the mode restores.
        if (fchown(fd, old->st_uid, old->st_gid) != 0) (void)fchown(fd, static_cast<uid_t>(-1), old->st_gid);
        (void)fchmod(fd, old->st_mode & 07777);
    } else {
        mode_t mask = umask(0);
        umask(mask);
        (void)fchmod(fd, 0666 & ~mask);
    }
    std::FILE* fp = fdopen(fd, "wb");
    if (!fp) {
        close(fd);
        unlink(temp.c_str());
    }
    return fp;
}

bool MoveOver(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

#endif

}  // namespace

FileHandle FileCreateReplacing(const char* path) {
    if (std::FILE* stream = portable_file::SaveStream()) {
        auto* of = new PortableFile{stream, path, path, false, true};
        return reinterpret_cast<FileHandle>(of);
    }
#ifdef _WIN32
    const std::string target = path;
    if (IsDevice(target)) {
        std::FILE* fp = std::fopen(path, "wb");
        return fp ? portable_file::Wrap(fp, path, "") : kFileError;
    }
    std::string temp;
    std::FILE* fp = CreateTemporary(target, temp);
#else
    const std::string target = FollowLinks(path);
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A FIFO, a terminal or a device takes the bytes where it is; a folder
        // refuses them here with the system's own reason.
        std::FILE* fp = std::fopen(target.c_str(), "wb");
        return fp ? portable_file::Wrap(fp, target, "") : kFileError;
    }
    std::string temp;
    std::FILE* fp = CreateTemporary(target, exists ? &st : nullptr, temp);
#endif
    if (!fp) return kFileError;
    return portable_file::Wrap(fp, temp, target);
}

bool FileCommit(FileHandle f) {
    PortableFile* of = AsFile(f);
    if (of->toStream) {
        bool ok = !of->failed && !portable_file::CommitFails() && std::fflush(of->fp) == 0;
        delete of;
        return ok;
    }
    const bool replacing = !of->target.empty();
    // A file written in place (a FIFO, a device) cannot be synced; flushing is all.
    bool ok = !of->failed && !portable_file::CommitFails() &&
              (replacing && portable_file::DurableCommit() ? FlushToDisk(of->fp) : std::fflush(of->fp) == 0);
    ok = (std::fclose(of->fp) == 0) && ok;
    if (replacing) {
        if (ok) ok = MoveOver(of->path, of->target);
        if (!ok) std::remove(of->path.c_str());
    }
    delete of;
    return ok;
}

void FileAbandon(FileHandle f) {
    PortableFile* of = AsFile(f);
    if (of->toStream) {
        delete of;
        return;
    }
    std::fclose(of->fp);
    if (!of->target.empty()) std::remove(of->path.c_str());
    delete of;
}
