/*
 * Replaces, reads and locks files through POSIX calls, reporting failure by return value plus a
 * one-line reason. replaceFile resolves links first, fills a temporary file beside the target and
 * renames it into place, which needs both names in one folder. readFile opens first and examines
 * the open descriptor, so the file it checked is the file it reads. lockFile returns a descriptor
 * that stands for the lock until unlockFile closes it, and removeTemporaries clears leftovers by
 * matching the names replaceFile makes.
 */
#include "engine/platform/Files.h"

#if defined(__EMSCRIPTEN__)
#include "engine/platform/web/Storage.h"
#endif

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine::platform {
namespace fs = std::filesystem;
namespace {
// A write may accept only part of the data, so the loop resumes at `done`: if 4 of 10 bytes go
// out, the next call offers 6 from offset 4. On false, errno holds the cause for the caller.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A zero result sets no errno, so one is supplied for the caller's message.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string notRegular(const std::string& path, mode_t mode) {
    const std::string kind = kindOf(mode);
    // The fallback kind already begins with "not", so the ending is added only to the others: "x
    // is a FIFO, not a regular file", but "x is not a regular file".
    return path + " is " + kind + (kind.rfind("not", 0) == 0 ? "" : ", not a regular file");
}

std::string folderOf(const std::string& path) {
    const fs::path p(path);
    // A bare file name has no parent part and lies in the current folder.
    return p.has_parent_path() ? p.parent_path().string() : ".";
}
}  // namespace

std::string resolveLinks(const std::string& path) {
    fs::path p = path;
    // A loop of links ends here; opening the name then fails with its own reason.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // lstat examines the link itself where stat would follow it. A missing name also ends the
        // loop, so a dangling link yields the name it points at.
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::error_code ec;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative link counts from the folder that holds it: a/b pointing to ../c becomes
        // a/../c.
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p.string();
}

bool writablePath(const std::string& path, std::string& reason) {
    const std::string target = resolveLinks(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            reason = notRegular(path, st.st_mode);
            return false;
        }
        return true;
    }
    // Only ENOENT means the name is free; other errors leave its state unknown.
    if (errno != ENOENT) {
        reason = path + " cannot be examined: " + std::strerror(errno);
        return false;
    }
    const std::string folder = folderOf(target);
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        reason = path + " cannot be written: there is no folder " + folder;
        return false;
    }
    return true;
}

bool readablePath(const std::string& path, std::string& reason) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        reason = path + " cannot be read: " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = notRegular(path, st.st_mode);
        return false;
    }
    return true;
}

bool replaceFile(const std::string& path, const std::string& data, std::string& reason) {
#if defined(__EMSCRIPTEN__)
    web::useUsualFileMask();
#endif
    const std::string target = resolveLinks(path);
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (!existed && errno != ENOENT) {
        reason = std::strerror(errno);
        return false;
    }
    if (existed && !S_ISREG(old.st_mode)) {
        reason = notRegular(path, old.st_mode);
        return false;
    }
    // A temporary file of this writer's own, made with O_EXCL: two processes saving at once
    // never write into each other's file, and a link planted under a guessable name is never
    // followed.
    std::string tmp = target + kTemporarySuffix + "XXXXXX";
    // mkostemp writes the chosen characters into tmp itself, so the later rename and remove use
    // the real name.
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    // The file keeps its permissions; a new one gets the usual ones (mkostemp's are 0600).
    mode_t mode = old.st_mode & 07777;
    if (!existed) {
        // The mask can only be read by setting it, so it is put back at once. With a mask of 022,
        // 0666 becomes 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // The data must be on the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno; a close error counts only if nothing failed
    // earlier.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        reason = std::strerror(err);
        std::remove(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dfd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so failing to open the folder does not turn the result
    // into a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
#if defined(__EMSCRIPTEN__)
    web::persistFiles();  // a browser's disk is its IndexedDB, written out on request
#endif
    return true;
}

ReadResult readFile(const std::string& path, std::size_t maxBytes, std::string& out,
                    std::string& reason) {
    out.clear();
    // Opened without waiting, so that a FIFO cannot hold the game; refused once fstat shows
    // what it is.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Copied before the message is built, since the string work could change errno and the
        // result depends on it.
        const int err = errno;
        reason = path + " cannot be read: " + std::strerror(err);
        return err == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason = path + " cannot be read: " + std::strerror(errno);
        ::close(fd);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = notRegular(path, st.st_mode);
        ::close(fd);
        return ReadResult::NotRegular;
    }
    // Refuses an oversized file before any reading. The limit is shown in whole KiB: 1048576 bytes
    // reads as 1024.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        reason = path + " is larger than " + std::to_string(maxBytes >> 10) + " KiB";
        ::close(fd);
        return ReadResult::TooLarge;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = path + " cannot be read: " + std::strerror(errno);
            ::close(fd);
            // Emptied so that a failed read never hands back partial contents.
            out.clear();
            return ReadResult::Failed;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            reason = path + " is larger than " + std::to_string(maxBytes >> 10) + " KiB";
            ::close(fd);
            out.clear();
            return ReadResult::TooLarge;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

int lockFile(const std::string& path, bool& busy, std::string& reason) {
    busy = false;
#if defined(__EMSCRIPTEN__)
    web::useUsualFileMask();
#endif
    // There is no O_TRUNC, so a holder's contents survive another process's attempt; O_NOFOLLOW
    // makes a link as the last path part fail.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        reason = path + " cannot be opened: " + std::strerror(errno);
        return -1;
    }
    int r;
    // LOCK_NB makes flock return at once with EWOULDBLOCK when another holder has the lock, which
    // is what sets `busy` below.
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        busy = errno == EWOULDBLOCK;
        reason = path + (busy ? " is held by another process" : " cannot be locked: ") +
                 (busy ? "" : std::strerror(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

void unlockFile(int handle) {
    // Closing the descriptor releases the lock; the -1 of a failed lockFile is ignored.
    if (handle >= 0) ::close(handle);
}

int removeTemporaries(const std::string& path) {
    const fs::path p(path);
    const std::string prefix = p.filename().string() + kTemporarySuffix;
    std::error_code ec;
    int removed = 0;
    // If the folder cannot be opened, ec is set, the loop does not run and the count is 0.
    for (fs::directory_iterator it(p.has_parent_path() ? p.parent_path() : fs::path("."), ec), end;
         !ec && it != end; it.increment(ec)) {
        // For "prefs" the prefix "prefs.tmp." has 10 characters, so only 16-character names such
        // as "prefs.tmp.a1B2c3" pass.
        const std::string name = it->path().filename().string();
        // Exactly mkostemp's six characters after the prefix, and only regular files.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code e2;
        // is_regular_file follows links, so a link to a regular file needs the second test to be
        // skipped.
        if (!it->is_regular_file(e2) || it->is_symlink(e2)) continue;
        if (fs::remove(it->path(), e2)) ++removed;
    }
    return removed;
}

}  // namespace engine::platform
