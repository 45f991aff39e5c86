#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Loading a file the game saved in the user folder (the profile, the progress, a run save, the settings) under the
// rules all of them share: only a regular file within the size cap of its kind is read, so that a FIFO, a device
// or a runaway file can neither stall start-up nor exhaust memory; a file that is refused, or whose text its owner
// cannot use, is kept as <name>.bad (replacing an older copy) before the owner's defaults take its place, so it is
// never lost; each such fault is one line in the error log.
class SavedFile {
public:
    enum class Load {
        // Read, and its text used.
        Ok,
        // No such file; nothing is logged.
        Missing,
        // Refused or not usable, and kept as <name>.bad.
        KeptAside,
        // Not usable, and <name>.bad already holds the very same text (Keep::Copy): nothing written, nothing logged.
        KeptBefore,
        // Refused or not usable, and no copy could be kept: the file is left where it is.
        NotKept,
    };
    // How a file that cannot be used is kept.
    enum class Keep {
        // Moved to <name>.bad; when it cannot be moved, its text (if it was read) is written there instead.
        Move,
        // Left where it is, its text written to <name>.bad. A refused file, whose text was never read, is moved.
        Copy,
    };

    // Reads name with a cap of max_bytes and hands its text to use, which returns false for a text it cannot use.
    // owner begins the log line ("Profile"). owner_only writes a copy only its owner may read (a file of secrets).
    static Load load(std::string_view name, size_t max_bytes, std::string_view owner,
                     const std::function<bool(std::string_view text)>& use, Keep keep = Keep::Move,
                     bool owner_only = false);
    // name + ".bad".
    static std::string bad_name(std::string_view name);
};
