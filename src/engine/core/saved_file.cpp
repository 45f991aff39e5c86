#include "engine/core/saved_file.h"

#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace {

std::string refusal(Files::Read read, size_t max_bytes) {
    switch (read) {
    case Files::Read::NotAFile:
        return "không phải tệp thường";
    case Files::Read::TooLarge:
        return fmt("lớn hơn %d byte", static_cast<int64_t>(max_bytes));
    default:
        return "không đọc được";
    }
}

// Keeps the file as its .bad copy (text: what was read of it, or null) and logs why it could not be used.
SavedFile::Load keep_aside(std::string_view name, std::string_view owner, const std::string& reason,
                           const std::string* text, SavedFile::Keep keep, size_t max_bytes, bool owner_only) {
    std::string bad = SavedFile::bad_name(name);
    std::string err;
    if (keep == SavedFile::Keep::Copy && text) {
        // A file left in its slot is met again by every later read: one copy, and one line, is enough.
        std::string kept;
        if (Files::read_user(bad, max_bytes, kept) == Files::Read::Ok && kept == *text) {
            return SavedFile::Load::KeptBefore;
        }
        err = Files::write_user(bad, *text, owner_only);
    } else {
        // The newest unusable file is the one worth looking at: it replaces an older copy.
        Files::remove_user(bad);
        err = Files::rename_user(name, bad);
        if (!err.empty() && text) {
            err = Files::write_user(bad, *text, owner_only);
        }
    }
    if (!err.empty()) {
        Log::error(fmt("%s: %s không dùng được (%s) và không giữ lại được (%s)", owner, name, reason, err));
        return SavedFile::Load::NotKept;
    }
    Log::error(fmt("%s: %s không dùng được (%s); đã giữ lại ở %s, dùng giá trị mặc định", owner, name, reason, bad));
    return SavedFile::Load::KeptAside;
}

} // namespace

std::string SavedFile::bad_name(std::string_view name) {
    return std::string(name) + ".bad";
}

SavedFile::Load SavedFile::load(std::string_view name, size_t max_bytes, std::string_view owner,
                                const std::function<bool(std::string_view text)>& use, Keep keep, bool owner_only) {
    std::string text;
    Files::Read read = Files::read_user(name, max_bytes, text);
    if (read == Files::Read::Missing) {
        return Load::Missing;
    }
    if (read != Files::Read::Ok) {
        return keep_aside(name, owner, refusal(read, max_bytes), nullptr, keep, max_bytes, owner_only);
    }
    if (!use(text)) {
        return keep_aside(name, owner, "nội dung hỏng", &text, keep, max_bytes, owner_only);
    }
    return Load::Ok;
}
