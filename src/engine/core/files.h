#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The per-user data folder (saves, profile, settings) and the read-only content root (records, tables, images).
// Names are relative file names, possibly with sub-folders; a name that is empty, starts with '/', holds a ".."
// part, a backslash or a NUL is refused (read gives nullopt, write an error text, exists false).
class Files {
public:
    // What a capped read found.
    enum class Read {
        Ok,
        // No such file (or a refused name).
        Missing,
        // A FIFO, a device, a socket, a folder, or a link to one: never read, so it can neither block nor stream
        // endless bytes.
        NotAFile,
        // Longer than the cap; not read.
        TooLarge,
        // Present but unreadable (no permission, an input error).
        Failed,
    };
    static constexpr size_t NO_CAP = std::numeric_limits<size_t>::max();

    // The user folder; when never set: $XDG_DATA_HOME/korvelin, else ~/.local/share/korvelin.
    static void set_user_dir(std::string dir);
    static std::string user_dir();
    // The content root; when never set: $KORVELIN_CONTENT, else the "content" folder beside the program.
    static void set_content_dir(std::string dir);
    static std::string content_dir();
    // Counts the content root's changes, so that caches keyed by content paths know when to forget them.
    static uint64_t content_generation();

    // Reads only a regular file (see Read), whole.
    static std::optional<std::string> read_user(std::string_view name);
    // The same with a size cap; out holds the text only when the result is Ok.
    static Read read_user(std::string_view name, size_t max_bytes, std::string& out);
    // Atomic replace (see write_atomic); creates the user folder when missing. "" on success, else the error text.
    static std::string write_user(std::string_view name, std::string_view data, bool owner_only = false);
    static bool user_exists(std::string_view name);
    // True when the file is gone afterwards (also when it never existed).
    static bool remove_user(std::string_view name);
    // Renames within the user folder, replacing to. "" on success, else the error text.
    static std::string rename_user(std::string_view from, std::string_view to);
    // Names of the regular files in the user folder (or a sub-folder of it), sorted; hidden and temporary files
    // are left out.
    static std::vector<std::string> list_user(std::string_view dir = "");
    // Removes the temporary files that writes interrupted by a crash or a kill left in the user folder and its
    // sub-folders; those of a process still running are left alone. Returns how many went.
    static int remove_stale_temporaries();

    static std::optional<std::string> read_content(std::string_view rel);
    static bool content_exists(std::string_view rel);
    // Names of the regular files in a content folder, sorted; hidden files are left out.
    static std::vector<std::string> list_content(std::string_view dir);

    // True for a non-empty [a-z0-9_]+ id, the only kind of id that may become part of a path.
    static bool is_valid_id(std::string_view id);
    // True for a name the folders accept (see above).
    static bool is_safe_name(std::string_view name);
    // Writes a temporary file beside path, flushes it to disk and renames it over path, so that a crash or a full
    // disk leaves either the old file or the new one, never a part. "" on success, else the system's error text.
    // owner_only makes a file only its owner may read or write (mode 0600), from its first byte on.
    static std::string write_atomic(const std::string& path, std::string_view data, bool owner_only = false);
    // Whole file at an absolute or working-folder path; nullopt when it cannot be read or is no regular file.
    static std::optional<std::string> read_file(const std::string& path);
    static Read read_file(const std::string& path, size_t max_bytes, std::string& out);
    // user_dir + "/" + name; "" for a refused name.
    static std::string user_path(std::string_view name);
    // content_dir + "/" + rel; "" for a refused name.
    static std::string content_path(std::string_view rel);
};
