/*
 * Makes a uniquely named folder on construction and deletes it on destruction, with an empty path
 * marking failure.
 */
#include "engine/core/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

TempDir::TempDir(std::string_view prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        base = "/tmp";
    }
    std::string pattern = (base / (std::string(prefix) + "_XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (::mkdtemp(pattern.data())) {
        _path = pattern;
    }
}

TempDir::~TempDir() {
    if (!_path.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
}

std::string TempDir::file(std::string_view name) const {
    return _path + "/" + std::string(name);
}
