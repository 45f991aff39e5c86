/*
 * Reads, writes and lists files under two root folders, one for user data and one for content. A
 * relative name is checked by is_safe_name and joined to its root, and an empty path then means
 * the name was refused. User writes go to a temporary file that is renamed over the target, and
 * remove_stale_temporaries clears up those whose writer died. The roots are set explicitly or
 * worked out on first use, under one mutex. Functions that return a string as their outcome give
 * an empty one on success and the system's error text otherwise.
 */
#include "engine/core/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

// Guards the two folder strings; the generation counter is atomic and is read without it.
std::mutex g_mutex;
std::string g_user_dir;
std::string g_content_dir;
std::atomic<uint64_t> g_content_generation{0};

// An unset variable and an empty one look the same to the callers.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string default_user_dir() {
    std::string xdg = env("XDG_DATA_HOME");
    // The XDG rules call for an absolute path, so a relative value is ignored and HOME is tried
    // next.
    if (!xdg.empty() && xdg[0] == '/')
        return xdg + "/korvelin";
    std::string home = env("HOME");
    if (!home.empty())
        return home + "/.local/share/korvelin";
    // With neither variable usable, the folder is relative to the working directory.
    return "korvelin-data";
}

std::string default_content_dir() {
    std::string c = env("KORVELIN_CONTENT");
    if (!c.empty())
        return c;
    std::error_code ec;
    // On Linux this link names the running executable, so the content folder is found beside it
    // whatever the working directory is.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "content";
    return (exe.parent_path() / "content").string();
}

std::string join(const std::string& dir, std::string_view name) {
    if (name.empty())
        return dir;
    return dir + "/" + std::string(name);
}

std::string error_text(int err) {
    return std::system_category().message(err);
}

// Writes the whole buffer, retrying short writes and interrupted calls.
bool write_all(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // write may take only part: if 4 of 10 bytes go out, p moves on by 4 and the loop writes
        // the other 6.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // errno is left as write set it, since write_atomic reports it.
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A temporary file of a write in progress: hidden, beside its target, named after it.
bool is_temp_name(const std::string& n) {
    // Looks only at the leading dot, so listings that skip temporaries leave out every hidden
    // file.
    return !n.empty() && n[0] == '.';
}

// The process that wrote a temporary file (".<name>.tmp<pid>_<serial>", see write_atomic), or 0 when n is no
// such name.
pid_t temp_writer(std::string_view n) {
    // Searches from the end because the target's own name may contain ".tmp": in ".a.tmp.tmp12_0"
    // the last one counts. An index below 2 would leave no room for a name after the dot.
    size_t tmp = n.rfind(".tmp");
    if (n.size() < 2 || n[0] != '.' || tmp == std::string_view::npos || tmp < 2)
        return 0;
    std::string_view tail = n.substr(tmp + 4);
    size_t cut = tail.find('_');
    if (cut == std::string_view::npos)
        return 0;
    auto digits = [](std::string_view d) {
        return !d.empty() && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    std::string_view pid_text = tail.substr(0, cut);
    if (!digits(pid_text) || !digits(tail.substr(cut + 1)))
        return 0;
    pid_t pid = 0;
    auto r = std::from_chars(pid_text.data(), pid_text.data() + pid_text.size(), pid);
    // Digits too large for pid_t give 0. The pid must be positive because kill treats 0 and
    // negative numbers as process groups.
    return r.ec == std::errc() && pid > 0 ? pid : 0;
}

bool process_alive(pid_t pid) {
    // Signal 0 sends nothing and only tests for the process. EPERM means that it exists but
    // belongs to someone else.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

// Gives bare file names, not paths, and does not descend into subfolders. A folder that cannot be
// opened gives an empty list.
std::vector<std::string> list_dir(const std::string& dir, bool skip_temp) {
    std::vector<std::string> out;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec)
        return out;
    for (const auto& e : it) {
        std::error_code fec;
        // A failed query counts as not regular. Symbolic links are followed, so a link to a
        // regular file is listed.
        if (!e.is_regular_file(fec))
            continue;
        std::string n = e.path().filename().string();
        if (skip_temp && is_temp_name(n))
            continue;
        out.push_back(std::move(n));
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

void Files::set_user_dir(std::string dir) {
    std::lock_guard lock(g_mutex);
    // An empty dir brings back the default at the next user_dir call.
    g_user_dir = std::move(dir);
}

std::string Files::user_dir() {
    std::lock_guard lock(g_mutex);
    // Worked out once and kept, so later changes to the environment have no effect.
    if (g_user_dir.empty())
        g_user_dir = default_user_dir();
    return g_user_dir;
}

void Files::set_content_dir(std::string dir) {
    std::lock_guard lock(g_mutex);
    g_content_dir = std::move(dir);
    // Lets a holder of loaded content notice a change of folder by comparing numbers. It counts
    // calls, so setting the same folder again also raises it.
    g_content_generation.fetch_add(1, std::memory_order_relaxed);
}

uint64_t Files::content_generation() {
    // Relaxed order suffices for a bare number; it does not order access to the folder string,
    // which has the mutex.
    return g_content_generation.load(std::memory_order_relaxed);
}

std::string Files::content_dir() {
    std::lock_guard lock(g_mutex);
    if (g_content_dir.empty())
        g_content_dir = default_content_dir();
    return g_content_dir;
}

// Accepts lower-case ASCII letters, digits and underscores: "level_2" passes, "Level-2" does not.
bool Files::is_valid_id(std::string_view id) {
    if (id.empty())
        return false;
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Accepts relative names with '/' between parts. An empty name, a leading '/', a backslash, a NUL
// or a ".." part is refused.
bool Files::is_safe_name(std::string_view name) {
    if (name.empty() || name.front() == '/')
        return false;
    // A NUL would end the path early once it is passed on as a C string.
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        // Compares whole parts, so "a/../b" is refused while "a..b" is accepted.
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string Files::user_path(std::string_view name) {
    // The empty result tells callers that the name was refused, since a joined path always
    // contains at least the '/'.
    if (!is_safe_name(name))
        return {};
    return join(user_dir(), name);
}

std::string Files::content_path(std::string_view rel) {
    if (!is_safe_name(rel))
        return {};
    return join(content_dir(), rel);
}

std::optional<std::string> Files::read_file(const std::string& path) {
    std::string out;
    // Every outcome other than Ok becomes nullopt; the overload below tells them apart.
    if (read_file(path, NO_CAP, out) != Read::Ok)
        return std::nullopt;
    return out;
}

// Fills out only when the result is Ok; on any other outcome out is empty.
Files::Read Files::read_file(const std::string& path, size_t max_bytes, std::string& out) {
    out.clear();
    if (path.empty())
        return Read::Missing;
    // Looked at before it is opened: opening a FIFO waits for a writer, and opening a device may do anything.
    struct stat st {};
    // ENOTDIR means that a parent in the path is a plain file, so the target cannot exist either.
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Read::Missing : Read::Failed;
    if (!S_ISREG(st.st_mode))
        return Read::NotAFile;
    if (static_cast<uint64_t>(st.st_size) > max_bytes)
        return Read::TooLarge;
    // Non-blocking and checked again once open, in case something else was put in its place meanwhile.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? Read::Missing : Read::Failed;
    Read result = Read::Ok;
    if (::fstat(fd, &st) != 0) {
        result = Read::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        result = Read::NotAFile;
    } else {
        // The file may have grown by now, so the reservation is capped at max_bytes.
        out.reserve(static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), max_bytes)));
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                result = Read::Failed;
                break;
            }
            if (n == 0)
                break;
            // The file may have grown since it was looked at.
            if (static_cast<size_t>(n) > max_bytes - out.size()) {
                // out never exceeds max_bytes, so the subtraction cannot wrap. With a cap of 10
                // and 8 bytes held, a read of 3 exceeds the remaining 2.
                result = Read::TooLarge;
                break;
            }
            out.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    // A read that stopped halfway must not pass for the whole file.
    if (result != Read::Ok)
        out.clear();
    return result;
}

// Writes a temporary, syncs it, closes it and renames it over the target, in that order. Until the
// rename the old file stays intact, so another reader sees either the old contents or the new.
std::string Files::write_atomic(const std::string& path, std::string_view data, bool owner_only) {
    if (path.empty())
        return error_text(EINVAL);
    fs::path target(path);
    std::string name = target.filename().string();
    // A path that ends in '/' has no file name.
    if (name.empty())
        return error_text(EISDIR);
    // Unique per process and per call, so that two writes of the same file never share a temporary.
    static std::atomic<unsigned> serial{0};
    // Must lie in the target's folder, because rename does not work across file systems. A first
    // write of save.cfg by process 123 uses ".save.cfg.tmp123_0", the form temp_writer takes
    // apart.
    fs::path tmp =
        target.parent_path() / ("." + name + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, owner_only ? 0600 : 0644);
    if (fd < 0)
        return error_text(errno);
    // Receives the error as a value, because close and unlink may overwrite errno.
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return error_text(err);
    };
    if (!write_all(fd, data))
        return fail(errno);
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on an incomplete file.
    if (::fsync(fd) != 0)
        return fail(errno);
    // Does not go through fail, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return error_text(err);
    }
    // Replaces an existing target in one step.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return error_text(err);
    }
    // Make the rename itself durable; a failure here leaves the new file in place, so it is not reported.
    std::string dir = target.parent_path().empty() ? "." : target.parent_path().string();
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

std::optional<std::string> Files::read_user(std::string_view name) {
    std::string p = user_path(name);
    if (p.empty())
        return std::nullopt;
    return read_file(p);
}

Files::Read Files::read_user(std::string_view name, size_t max_bytes, std::string& out) {
    std::string p = user_path(name);
    if (p.empty()) {
        out.clear();
        // A refused name is reported like an absent file, with out emptied as read_file would do.
        return Read::Missing;
    }
    return read_file(p, max_bytes, out);
}

std::string Files::write_user(std::string_view name, std::string_view data, bool owner_only) {
    std::string p = user_path(name);
    if (p.empty())
        return error_text(EINVAL);
    std::error_code ec;
    // Names may contain subfolders, which are made here on demand; folders that already exist are
    // no error.
    fs::create_directories(fs::path(p).parent_path(), ec);
    if (ec)
        return ec.message();
    return write_atomic(p, data, owner_only);
}

bool Files::user_exists(std::string_view name) {
    std::string p = user_path(name);
    std::error_code ec;
    // False for a folder. Passing ec keeps a failed query from throwing.
    return !p.empty() && fs::is_regular_file(p, ec);
}

bool Files::remove_user(std::string_view name) {
    std::string p = user_path(name);
    if (p.empty())
        return false;
    if (::unlink(p.c_str()) == 0)
        return true;
    // A file that was already absent counts as removed, so true means that the name is gone.
    return errno == ENOENT;
}

std::string Files::rename_user(std::string_view from, std::string_view to) {
    std::string a = user_path(from);
    std::string b = user_path(to);
    if (a.empty() || b.empty())
        return error_text(EINVAL);
    // An existing target is replaced. Unlike write_user, this does not create the folder that to
    // names.
    if (::rename(a.c_str(), b.c_str()) != 0)
        return error_text(errno);
    return {};
}

std::vector<std::string> Files::list_user(std::string_view dir) {
    // user_path refuses an empty name, so the root folder is handled separately.
    if (dir.empty())
        return list_dir(user_dir(), true);
    std::string p = user_path(dir);
    if (p.empty())
        return {};
    return list_dir(p, true);
}

// Walks the whole user folder and returns how many temporaries it deleted.
int Files::remove_stale_temporaries() {
    int removed = 0;
    uintmax_t bytes = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(user_dir(), fs::directory_options::skip_permission_denied, ec);
    // If the folder cannot be opened, ec is set and the loop body never runs; an error while
    // advancing ends the walk without throwing.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code fec;
        // Links are never followed: only a temporary file itself goes.
        if (!fs::is_regular_file(it->symlink_status(fec)))
            continue;
        pid_t writer = temp_writer(it->path().filename().string());
        // A living writer may still be about to rename its file. This process counts as living, so
        // its own writes in progress are left alone.
        if (writer == 0 || process_alive(writer))
            continue;
        // Has to be read before the unlink; a size that cannot be read adds 0 to the total.
        uintmax_t size = it->file_size(fec);
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
            bytes += fec ? 0 : size;
        }
    }
    if (removed > 0)
        Log::info(fmt("Files: đã xoá %d tệp tạm của lần ghi bị ngắt (%d byte)", removed, bytes));
    return removed;
}

// Null for a refused name as well as for any failed read, with no limit of its own on the size.
std::optional<std::string> Files::read_content(std::string_view rel) {
    std::string p = content_path(rel);
    if (p.empty())
        return std::nullopt;
    return read_file(p);
}

bool Files::content_exists(std::string_view rel) {
    std::string p = content_path(rel);
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

std::vector<std::string> Files::list_content(std::string_view dir) {
    // An empty dir means the content root, as in list_user; hidden files are left out here too.
    if (dir.empty())
        return list_dir(content_dir(), true);
    std::string p = content_path(dir);
    if (p.empty())
        return {};
    return list_dir(p, true);
}
