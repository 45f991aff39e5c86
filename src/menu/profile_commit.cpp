#include "menu/profile_commit.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "loc/loc.h"
#include "services/profile.h"
#include "ui/toast.h"

bool ProfileCommit::run(const std::function<bool()>& change) {
    Profile* profile = Profile::get();
    if (!profile || !change)
        return false;
    Json before = profile->data;
    if (!change())
        return false;
    if (profile->save())
        return true;
    profile->data = std::move(before);
    Log::warn("ProfileCommit: the change was undone because the profile could not be saved");
    // Should an earlier write of the change have gone through, the file is brought back too; either way the
    // counters follow the record that was put back.
    profile->save();
    if (Toast* toast = Toast::get())
        toast->show_message(Loc::t("Không lưu được hồ sơ"), Loc::t("Chưa có gì bị trừ. Hãy thử lại."));
    return false;
}
