/*
 * Holds the difficulty table and turns its rows into numbers, colours and a translated summary.
 * Lookups by tier go through _row, which clamps the index, so a tier below 0 reads the first row
 * and one above 3 the last. The summary is computed from the same factors, so its figures follow
 * the table.
 */
#include "data/tiers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "loc/loc.h"

// Filled by position in TierRow's order: name, colour, hp, count, speed, medals, hope, gold, then
// the four boss factors. Reordering the struct would shift values without an error.
const std::array<TierRow, Tiers::COUNT> Tiers::LIST = {{
    {"Thường", 0.85, 0.75, 0.55, 1.0, 0.0, 1.0, 1, 0, 1.0, 1.0, 0.0, 1.0},
    {"Ác Mộng", 0.95, 0.3, 0.5, 1.8, 0.35, 1.1, 2, 0, 1.0, 1.15, 0.08, 0.93},
    {"Vực Thẳm", 0.65, 0.35, 1.0, 2.6, 0.55, 1.18, 3, 0, 0.85, 1.3, 0.22, 0.82},
    {"Tận Thế", 1.0, 0.35, 0.12, 3.6, 0.75, 1.23, 4, -1, 0.7, 1.8, 0.35, 0.66},
}};

namespace {

// One decimal in fixed point, then trailing zeros and a trailing point dropped: 1.8 → "1.8", 2.0 → "2".
std::string one_decimal(double v) {
    std::string s = fmt("%.1f", v);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') {
            s.pop_back();
        }
        if (!s.empty() && s.back() == '.') {
            s.pop_back();
        }
    }
    return s;
}

// Rounds because the factors are binary fractions: 1.18 − 1.0 comes out just below 0.18, and
// truncation would show 17.
int64_t percent(double fraction) {
    return static_cast<int64_t>(std::round(fraction * 100.0));
}

} // namespace

const TierRow& Tiers::_row(int tier) {
    return LIST[static_cast<size_t>(std::clamp(tier, 0, COUNT - 1))];
}

std::string Tiers::name_of(int tier) {
    return Loc::t(_row(tier).name);
}

Color Tiers::color(int tier) {
    const TierRow& r = _row(tier);
    return Color{r.r, r.g, r.b, 1.0};
}

double Tiers::hp_mult(int tier) {
    return _row(tier).hp_mult;
}
double Tiers::count_add(int tier) {
    return _row(tier).count_add;
}
double Tiers::speed_mult(int tier) {
    return _row(tier).speed_mult;
}
double Tiers::gold_mult(int tier) {
    return _row(tier).gold_mult;
}
double Tiers::boss_hp_mult(int tier) {
    return _row(tier).boss_hp_mult;
}
double Tiers::boss_shield(int tier) {
    return _row(tier).boss_shield;
}
double Tiers::boss_cd_mult(int tier) {
    return _row(tier).boss_cd_mult;
}
int Tiers::medal_mult(int tier) {
    return _row(tier).medal_mult;
}
int Tiers::hope_delta(int tier) {
    return _row(tier).hope_delta;
}

std::string Tiers::describe(int tier) {
    const TierRow& r = _row(tier);
    // Clamped here too, so that tier −1, which reads row 0, also takes this branch.
    if (std::clamp(tier, 0, COUNT - 1) == NORMAL) {
        return Loc::t("Độ khó gốc của chiến dịch.");
    }
    std::vector<std::string> parts;
    parts.push_back(Loc::tf("Quái trâu ×%s", one_decimal(r.hp_mult)));
    parts.push_back(Loc::tf("đông +%d%%", percent(r.count_add)));
    parts.push_back(Loc::tf("nhanh +%d%%", percent(r.speed_mult - 1.0)));
    if (r.gold_mult < 1.0) {
        parts.push_back(Loc::tf("vàng đầu −%d%%", percent(1.0 - r.gold_mult)));
    }
    // The cooldown factor is shown as a gain in casting rate: 0.82 gives 1 / 0.82 − 1 = 0.22, so
    // 22%.
    parts.push_back(Loc::tf("trùm trâu ×%s, Giáp Ảo %d%%, chiêu nhanh +%d%%", one_decimal(r.boss_hp_mult),
                            percent(r.boss_shield), percent(1.0 / r.boss_cd_mult - 1.0)));
    if (r.hope_delta < 0) {
        parts.push_back(Loc::tf("bớt %d Hy Vọng", static_cast<int64_t>(-r.hope_delta)));
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        out += parts[i];
    }
    return out + " · " + Loc::tf("Huân Chương ×%d", static_cast<int64_t>(r.medal_mult));
}
