#pragma once

#include <string>
#include <string_view>

// A fresh folder under /tmp for one test, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    // path() + "/" + name.
    std::string file(std::string_view name) const;

private:
    std::string _path;
};
