/*
 * Holds the hero table and turns a hero level into prices, skill numbers and description text.
 * Lookups by id go through find, and _row adds the fallback to the first row. The level formulas
 * split a level with _base and _over, so growth up to SOFT_CAP and the slower growth past it are
 * separate terms. skill_desc translates a row's format first and then fills in the numbers of
 * those same formulas.
 */
#include "data/heroes.h"

#include <algorithm>

#include "loc/loc.h"

const std::array<std::string_view, 4> Heroes::ORDER = {"storm", "frost", "pyro", "guardian"};

// Row positions matter: skill_desc reads rows 0 to 3 by index and _row falls back to row 0. The
// texts pass through fmt, so a literal percent sign is doubled.
const std::array<HeroRow, 4> Heroes::LIST = {{
    {"storm", "Lôi Thần Kael", "Người gọi sấm", "Thiên Lôi Giáng Thế",
     "Sét đánh %d quái máu cao nhất, mỗi tia %d sát thương (tăng theo đêm).", 0.55, 0.75, 1.0, 0, 35.0},
    {"frost", "Băng Hậu Lyra", "Nữ hoàng mùa đông", "Kỷ Băng Hà",
     "Đóng băng mọi quái trong %s giây (trùm chỉ bị làm chậm 50%%).", 0.55, 0.95, 1.0, 12, 45.0},
    {"pyro", "Hoả Vương Ignis", "Chúa tể lửa ngục", "Mưa Hoả Ngục",
     "Thiêu mọi quái trên bản đồ: %d sát thương mỗi giây trong 5 giây (tăng theo đêm).", 1.0, 0.5, 0.15, 18, 40.0},
    {"guardian", "Hộ Thần Aurel", "Thánh kỵ sĩ cuối cùng", "Lá Chắn Thánh",
     "Hồi %d máu lõi và đẩy lùi mọi quái (trừ trùm) một đoạn.", 1.0, 0.85, 0.4, 25, 55.0},
}};

namespace {

// Charms of the steps from level 5 on; the last entry repeats beyond.
constexpr std::array<int, 5> OVER_CHARMS = {60, 90, 120, 160, 200};

// Up to two decimals, trailing zeros and a trailing point dropped: 3.0 → "3", 4.75 → "4.75".
std::string two_decimals(double v) {
    std::string s = fmt("%.2f", v);
    // The decimal point stops this loop, so zeros of the whole part survive: "10.00" becomes "10."
    // and then "10".
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    return s;
}

} // namespace

const HeroRow* Heroes::find(std::string_view id) {
    for (const HeroRow& row : LIST) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

const HeroRow& Heroes::_row(std::string_view id) {
    const HeroRow* row = find(id);
    return row ? *row : LIST[0];
}

int Heroes::_base(int level) {
    return std::min(level, SOFT_CAP);
}
int Heroes::_over(int level) {
    return std::max(0, level - SOFT_CAP);
}

std::string Heroes::name_of(std::string_view id) {
    return Loc::t(_row(id).name);
}

Color Heroes::color(std::string_view id) {
    const HeroRow& r = _row(id);
    return Color{r.r, r.g, r.b, 1.0};
}

int Heroes::unlock_cost(std::string_view id) {
    return _row(id).unlock_cost;
}
double Heroes::cooldown(std::string_view id) {
    return _row(id).cooldown;
}

int Heroes::upgrade_cost(int level) {
    // Both branches count from the level being left: level 4 costs 12 + 36 = 48, level 5 costs 60
    // and level 9 costs 60 + 72 = 132.
    return level < SOFT_CAP ? 12 + 9 * level : 60 + 18 * (level - SOFT_CAP);
}

int Heroes::upgrade_charms(int level) {
    if (level < SOFT_CAP) {
        return 0;
    }
    return OVER_CHARMS[static_cast<size_t>(std::min(level - SOFT_CAP, 4))];
}

int Heroes::storm_targets(int level) {
    // Integer division gives one extra target per two levels past the cap: level 6 stays at 10,
    // level 7 reaches 11.
    return 5 + _base(level) + _over(level) / 2;
}
int Heroes::storm_damage(int level) {
    return 70 + 25 * (_base(level) - 1) + 15 * _over(level);
}
double Heroes::frost_time(int level) {
    // Level 6 gives 2.5 + 2.0 + 0.25 = 4.75 seconds.
    return 2.5 + 0.5 * (_base(level) - 1) + 0.25 * _over(level);
}
int Heroes::pyro_dps(int level) {
    return 14 + 5 * (_base(level) - 1) + 3 * _over(level);
}
int Heroes::guardian_heal(int level) {
    return 2 + _base(level) + _over(level) / 2;
}

std::string Heroes::skill_desc(std::string_view id, int level) {
    // Only the storm, frost and pyro forms are told apart; every other id reads as the guardian's.
    if (id == "storm") {
        return fmt(Loc::t(LIST[0].skill_desc), static_cast<int64_t>(storm_targets(level)),
                   static_cast<int64_t>(storm_damage(level)));
    }
    if (id == "frost") {
        return fmt(Loc::t(LIST[1].skill_desc), two_decimals(frost_time(level)));
    }
    if (id == "pyro") {
        return fmt(Loc::t(LIST[2].skill_desc), static_cast<int64_t>(pyro_dps(level)));
    }
    return fmt(Loc::t(LIST[3].skill_desc), static_cast<int64_t>(guardian_heal(level)));
}
