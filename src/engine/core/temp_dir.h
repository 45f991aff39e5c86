#pragma once

#include <string>
#include <string_view>

// A fresh folder in the system's temporary folder, removed with everything in it when the object goes: the
// simulator's save folder, and the tests' and fuzz targets' user folders.
class TempDir {
public:
    // The folder's name starts with prefix and ends in six random characters.
    explicit TempDir(std::string_view prefix = "korvelin");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Empty when no folder could be made.
    const std::string& path() const { return _path; }
    // path() + "/" + name.
    std::string file(std::string_view name) const;

private:
    std::string _path;
};
