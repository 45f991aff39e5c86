#include "menu/campaign_select.h"

#include <algorithm>

#include "data/item_db.h"
#include "engine/core/files.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/texture_rect.h"
#include "services/game_state.h"
#include "services/profile.h"
#include "ui/enemy_icon.h"

bool CampaignSelect::tier_unlocked(std::string_view cid, int tier) {
    if (tier <= 0)
        return true;
    const Profile* profile = Profile::get();
    const int best = profile ? profile->max_tier_won(cid) : -1;
    if (tier == 1) {
        const GameState* gs = GameState::get();
        const bool completed = gs && json::get_bool(gs->campaign_progress(cid), "completed");
        return completed || best >= 1;
    }
    return best >= tier - 1;
}

std::string CampaignSelect::difficulty_stars(std::string_view cid) {
    CampaignRecord record = ItemDB::campaign(cid);
    const int d = std::clamp(record ? json::get_int32(*record, "difficulty", 2) : 2, 1, 5);
    std::string out;
    for (int i = 0; i < 5; ++i)
        out += i < d ? "★" : "☆";
    return out;
}

std::unique_ptr<Control> CampaignSelect::campaign_emblem(const Json& campaign, double icon_size) {
    const std::string path = "assets/ui/campaign_" + json::get_string(campaign, "id") + ".png";
    if (Files::content_exists(path)) {
        if (std::shared_ptr<Texture> texture = TextureCache::load_content(path)) {
            auto picture = std::make_unique<TextureRect>();
            picture->texture = std::move(texture);
            picture->stretch_mode = StretchMode::KeepAspectCovered;
            picture->ignore_texture_size = true;
            picture->filter = TextureFilter::LinearMipmap;
            picture->custom_minimum_size = {icon_size, icon_size};
            picture->mouse_filter = MouseFilter::Ignore;
            return picture;
        }
    }
    std::unique_ptr<EnemyIcon> icon =
        EnemyIcon::make(ItemDB::enemy(json::get_string(campaign, "emblem_enemy", "enemy_boss")), icon_size);
    icon->animate = false;
    return icon;
}
