#include "engine/core/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
std::string g_user_dir;
std::string g_content_dir;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string default_user_dir() {
    std::string xdg = env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/')
        return xdg + "/korvelin";
    std::string home = env("HOME");
    if (!home.empty())
        return home + "/.local/share/korvelin";
    return "korvelin-data";
}

std::string default_content_dir() {
    std::string c = env("KORVELIN_CONTENT");
    if (!c.empty())
        return c;
    std::error_code ec;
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
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A temporary file of a write in progress: hidden, beside its target, named after it.
bool is_temp_name(const std::string& n) {
    return !n.empty() && n[0] == '.';
}

std::vector<std::string> list_dir(const std::string& dir, bool skip_temp) {
    std::vector<std::string> out;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec)
        return out;
    for (const auto& e : it) {
        std::error_code fec;
        if (!e.is_regular_file(fec))
            continue;
        std::string n = e.path().filename().string();
        if (skip_temp && is_temp_name(n))
            continue;
        out.push_back(std::move(n));
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

void Files::set_user_dir(std::string dir) {
    std::lock_guard lock(g_mutex);
    g_user_dir = std::move(dir);
}

std::string Files::user_dir() {
    std::lock_guard lock(g_mutex);
    if (g_user_dir.empty())
        g_user_dir = default_user_dir();
    return g_user_dir;
}

void Files::set_content_dir(std::string dir) {
    std::lock_guard lock(g_mutex);
    g_content_dir = std::move(dir);
}

std::string Files::content_dir() {
    std::lock_guard lock(g_mutex);
    if (g_content_dir.empty())
        g_content_dir = default_content_dir();
    return g_content_dir;
}

bool Files::is_valid_id(std::string_view id) {
    if (id.empty())
        return false;
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

bool Files::is_safe_name(std::string_view name) {
    if (name.empty() || name.front() == '/')
        return false;
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string Files::user_path(std::string_view name) {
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
    if (path.empty())
        return std::nullopt;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt; // also a folder given as a file (EISDIR)
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

std::string Files::write_atomic(const std::string& path, std::string_view data, bool owner_only) {
    if (path.empty())
        return error_text(EINVAL);
    fs::path target(path);
    std::string name = target.filename().string();
    if (name.empty())
        return error_text(EISDIR);
    // Unique per process and per call, so that two writes of the same file never share a temporary.
    static std::atomic<unsigned> serial{0};
    fs::path tmp =
        target.parent_path() / ("." + name + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, owner_only ? 0600 : 0644);
    if (fd < 0)
        return error_text(errno);
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return error_text(err);
    };
    if (!write_all(fd, data))
        return fail(errno);
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return error_text(err);
    }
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

std::string Files::write_user(std::string_view name, std::string_view data, bool owner_only) {
    std::string p = user_path(name);
    if (p.empty())
        return error_text(EINVAL);
    std::error_code ec;
    fs::create_directories(fs::path(p).parent_path(), ec);
    if (ec)
        return ec.message();
    return write_atomic(p, data, owner_only);
}

bool Files::user_exists(std::string_view name) {
    std::string p = user_path(name);
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

bool Files::remove_user(std::string_view name) {
    std::string p = user_path(name);
    if (p.empty())
        return false;
    if (::unlink(p.c_str()) == 0)
        return true;
    return errno == ENOENT;
}

std::string Files::rename_user(std::string_view from, std::string_view to) {
    std::string a = user_path(from);
    std::string b = user_path(to);
    if (a.empty() || b.empty())
        return error_text(EINVAL);
    if (::rename(a.c_str(), b.c_str()) != 0)
        return error_text(errno);
    return {};
}

std::vector<std::string> Files::list_user(std::string_view dir) {
    if (dir.empty())
        return list_dir(user_dir(), true);
    std::string p = user_path(dir);
    if (p.empty())
        return {};
    return list_dir(p, true);
}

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
    if (dir.empty())
        return list_dir(content_dir(), true);
    std::string p = content_path(dir);
    if (p.empty())
        return {};
    return list_dir(p, true);
}
