/*
 * Has mkdtemp create a uniquely named folder from a writable, null-terminated copy of the pattern,
 * keeps its path for file(), and deletes the tree on destruction, ignoring errors.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

TempDir::TempDir() {
    std::string pattern = "/tmp/kv_test_XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("TempDir: mkdtemp failed");
    _path = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::string TempDir::file(std::string_view name) const {
    return _path + "/" + std::string(name);
}
