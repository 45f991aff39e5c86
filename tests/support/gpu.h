#pragma once

#include <cstdlib>
#include <string_view>

// Whether a test that needs an OpenGL context must fail where none can be made. CI sets KV_REQUIRE_GL=1, so that a
// machine without GL cannot pass the golden-image tests by skipping them; on a developer's machine they skip.
inline bool gl_required() {
    const char* v = std::getenv("KV_REQUIRE_GL");
    return v && *v && std::string_view(v) != "0";
}
