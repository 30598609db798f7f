// Careful reading and writing of small files.

#include "io/SafeFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <string>

namespace io {

namespace {

// A descriptor that closes itself.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    ~Fd() { Close(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and tells whether the close succeeded.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// Opens a regular file without blocking: the kind is checked before opening (so a device is never
// opened at all) and again on the opened file (in case it was swapped in between).
ReadStatus OpenRegular(const char* path, int flags, Fd& fd, struct stat& st) {
    if (::stat(path, &st) != 0) return ReadStatus::CannotOpen;
    if (!S_ISREG(st.st_mode)) return ReadStatus::NotRegular;
    fd = Fd(::open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) return ReadStatus::CannotOpen;
    if (::fstat(fd.get(), &st) != 0) return ReadStatus::CannotOpen;
    if (!S_ISREG(st.st_mode)) return ReadStatus::NotRegular;
    return ReadStatus::Ok;
}

// read() until `want` bytes, the end of the file or an error. Returns the count or -1.
long long ReadUpTo(int fd, char* buf, std::size_t want) {
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd, buf + got, want - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        got += std::size_t(n);
    }
    return static_cast<long long>(got);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

ReadStatus Read(const char* path, std::size_t limit, bool whole, std::string& out) {
    out.clear();
    Fd fd;
    struct stat st {};
    const ReadStatus opened = OpenRegular(path, O_RDONLY, fd, st);
    if (opened != ReadStatus::Ok) return opened;
    if (whole && st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > limit)
        return ReadStatus::TooLarge;

    // One byte more than allowed tells a whole-file read that the file grew past the bound.
    const std::size_t want = whole ? limit + 1 : limit;
    std::size_t capacity = st.st_size > 0 ? std::size_t(st.st_size) + 1 : 4096;
    out.resize(capacity < want ? capacity : want);
    std::size_t got = 0;
    for (;;) {
        const long long n = ReadUpTo(fd.get(), out.data() + got, out.size() - got);
        if (n < 0) {
            out.clear();
            return ReadStatus::ReadFailed;
        }
        got += std::size_t(n);
        if (got < out.size() || out.size() == want) break;
        out.resize(out.size() * 2 < want ? out.size() * 2 : want);  // the file is longer than stat said
    }
    out.resize(got);
    if (whole && got > limit) {
        out.clear();
        return ReadStatus::TooLarge;
    }
    return ReadStatus::Ok;
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The temporary file being written, if any, for the signal handler below to remove. One at a time:
// the programs write their files from one thread.
char pendingTemporary[PATH_MAX];
volatile std::sig_atomic_t pendingSet = 0;

void ForgetTemporary() {
    pendingSet = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void RemoveTemporaryAndDie(int signal) {
    if (pendingSet) ::unlink(pendingTemporary);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// A temporary file beside `target`, created anew with `mode` (less the umask). Its name is short
// and does not grow with the target's, so that any name the file system takes can be written.
Fd CreateTemporary(const std::string& target, mode_t mode, std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    // The signals that remove the file wait while it is made and handed to their handler, so
    // that they find it either not yet made or known, and never a name that is not ours.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signal);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + ".tarnova-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        if (name.size() >= sizeof pendingTemporary) {
            errno = ENAMETOOLONG;
            return Fd();
        }
        ::pthread_sigmask(SIG_BLOCK, &ending, &before);
        Fd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
        const int error = errno;
        if (fd.valid()) {
            std::memcpy(pendingTemporary, name.c_str(), name.size() + 1);
            std::atomic_signal_fence(std::memory_order_seq_cst);
            pendingSet = 1;
        }
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        errno = error;
        if (fd.valid() || errno != EEXIST) return fd;
    }
    return Fd();
}

// The rule of the kernel's fs.protected_symlinks, whatever the machine's setting: in a folder that
// is sticky and world-writable (/tmp, a shared class folder), a link is followed only when it
// belongs to this user or to the folder's owner, so that nobody can plant one for another to
// write through.
bool MayFollow(const std::string& link, const struct stat& linkStat) {
    struct stat folder {};
    if (::stat(Folder(link).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == folder.st_uid;
}

// Follows symbolic links from `path` to the name of the file they lead to, which may not exist
// yet (a dangling link). Fails on a loop of links.
bool ResolveLinks(const std::string& path, std::string& target) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = current;
            return true;
        }
        if (!MayFollow(current, st)) {
            errno = EACCES;
            return false;
        }
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), buf, sizeof buf);
        if (n < 0 || std::size_t(n) >= sizeof buf) return false;
        const std::string link(buf, std::size_t(n));
        current = link.front() == '/' ? link : Folder(current) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

// Ends the write of a temporary file that `ok` says went well: flushes it to disk, closes it and
// gives it the name `target` through `name`, then makes the new name itself durable (a failure
// there leaves a complete file either way). On any failure the temporary file is removed and
// errno tells why.
bool Commit(Fd& tmp, const std::string& tmpName, const std::string& target, bool ok,
            bool (*name)(const std::string& from, const std::string& to)) {
    ok = ok && ::fsync(tmp.get()) == 0;
    ok = tmp.Close() && ok;
    ok = ok && name(tmpName, target);
    if (!ok) {
        const int saved = errno;
        ::unlink(tmpName.c_str());
        ForgetTemporary();
        errno = saved;
        return false;
    }
    ForgetTemporary();
    Fd folder(::open(Folder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) ::fsync(folder.get());
    return true;
}

}  // namespace

ReadStatus ReadWholeFile(const char* path, std::size_t limit, std::string& out) {
    return Read(path, limit, true, out);
}

ReadStatus ReadFileHead(const char* path, std::size_t limit, std::string& out) {
    return Read(path, limit, false, out);
}


bool Exists(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0;
}

bool ReplaceFile(const char* path, std::string_view bytes, bool keepTail) {
    std::string target;
    if (!ResolveLinks(path, target)) return false;

    // The old file, if any: a regular file this user may write (as an update in place would need).
    struct stat old {};
    Fd oldFd;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && OpenRegular(target.c_str(), keepTail ? O_RDWR : O_WRONLY, oldFd, old) !=
                      ReadStatus::Ok)
        return false;

    std::string tmpName;
    Fd tmp = CreateTemporary(target, exists ? 0600 : 0666, tmpName);
    if (!tmp.valid()) return false;

    bool ok = WriteAll(tmp.get(), bytes.data(), bytes.size());
    if (ok && keepTail && exists && old.st_size > off_t(bytes.size())) {
        ok = ::lseek(oldFd.get(), off_t(bytes.size()), SEEK_SET) == off_t(bytes.size());
        char buf[65536];
        while (ok) {
            const long long n = ReadUpTo(oldFd.get(), buf, sizeof buf);
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            ok = WriteAll(tmp.get(), buf, std::size_t(n));
        }
    }
    if (ok && exists) {
        ok = ::fchmod(tmp.get(), old.st_mode & 07777) == 0;
        // Only root can hand the file back to its owner; for anyone else it is theirs already.
        if (ok && ::geteuid() == 0 && (old.st_uid != 0 || old.st_gid != 0))
            ok = ::fchown(tmp.get(), old.st_uid, old.st_gid) == 0;
    }
    return Commit(tmp, tmpName, target, ok, [](const std::string& from, const std::string& to) {
        return ::rename(from.c_str(), to.c_str()) == 0;
    });
}

namespace {

// Gives the finished temporary file its name if nothing stands there. renameat2 does it in one
// step; file systems without it (some network shares) get a hard link, and those without hard
// links a look before the rename.
bool NameIfFree(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return false;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

bool CreateNewFile(const std::string& path, std::string_view bytes) {
    std::string tmpName;
    Fd tmp = CreateTemporary(path, 0666, tmpName);
    if (!tmp.valid()) return false;
    return Commit(tmp, tmpName, path, WriteAll(tmp.get(), bytes.data(), bytes.size()), NameIfFree);
}

bool ForeignLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && !MayFollow(path, st);
}

void RemoveTemporaryFilesOnSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndDie;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        // A signal that is ignored (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

bool MakeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    if (errno != EEXIST) return false;
    if (ForeignLink(path)) {
        errno = EACCES;
        return false;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;  // a dangling link: ENOENT
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
}

}  // namespace io
