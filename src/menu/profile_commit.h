#pragma once
// A purchase or a claim made from a menu page, kept only when it reaches the profile file: the change runs on the
// profile in memory, is saved, and when the save fails the record is put back as it was, the player is told that
// nothing was spent, and the caller hears false. A page never leaves a player charged for something a restart
// would take back.
//
//     if (ProfileCommit::run([id] { return Profile::get()->buy_upgrade(id); }))
//         play("upgrade");

#include <functional>

class ProfileCommit {
public:
    ProfileCommit() = delete;

    // Runs change (false: refused, nothing to keep) and saves. True only when the change was made and saved.
    static bool run(const std::function<bool()>& change);
};
