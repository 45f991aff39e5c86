/*
 * Looks up cards in a constant table, translates their texts and draws offers from them. The text
 * getters and rare go through find, so an unknown id gives an empty string or false instead of a
 * failure. offer works on its own copy of IDS and keeps no state between calls.
 */
#include "data/buff_cards.h"

#include "engine/core/rng.h"
#include "loc/loc.h"

const std::array<BuffCard, 10> BuffCards::LIST = {{
    {"sharp", "Lưỡi Mài Sắc", "+12% sát thương mọi tháp", "tech_damage", false},
    {"rapid", "Nạp Đạn Thần Tốc", "+10% tốc độ bắn mọi tháp", "tech_attack_rate", false},
    {"eagle", "Mắt Đại Bàng", "+8% tầm bắn mọi tháp", "tech_attack_rate", false},
    {"bounty", "Tiền Thưởng Đầu Quái", "+15% vàng khi diệt quái", "tech_gold_bonus", false},
    {"bulwark", "Tường Thành Kiên Cố", "+5 máu lõi tối đa", "core", false},
    {"harvest", "Mùa Màng Bội Thu", "+25% thu nhập bình minh", "gold", false},
    {"discount", "Thợ Xây Lành Nghề", "Giá xây tháp giảm 10%", "tower", false},
    {"cache", "Kho Báu Bí Mật", "Nhận ngay 100 Vàng, 30 Tinh Hồn, 30 Phế Liệu", "essence", false},
    {"slayer", "Sát Thủ Diệt Trùm", "+30% sát thương lên trùm", "skull", true},
    {"hero", "Ý Chí Anh Hùng", "Kỹ năng anh hùng hồi nhanh hơn 25%", "hope", true},
}};

// Built once at start-up, in table order. A draw is a position in this list, so moving, adding or
// removing a card can change the offer of an existing seed.
const std::vector<std::string> BuffCards::IDS = [] {
    std::vector<std::string> ids;
    for (const BuffCard& card : LIST) {
        ids.emplace_back(card.id);
    }
    return ids;
}();

const BuffCard* BuffCards::find(std::string_view id) {
    for (const BuffCard& card : LIST) {
        if (card.id == id) {
            return &card;
        }
    }
    return nullptr;
}

std::string BuffCards::name_of(std::string_view id) {
    const BuffCard* card = find(id);
    // Translated on each call, so the result follows the current language.
    return card ? Loc::t(card->name) : std::string();
}

std::string BuffCards::desc_of(std::string_view id) {
    const BuffCard* card = find(id);
    return card ? Loc::t(card->description) : std::string();
}

std::string BuffCards::icon_of(std::string_view id) {
    const BuffCard* card = find(id);
    return card ? std::string(card->icon) : std::string();
}

bool BuffCards::rare(std::string_view id) {
    const BuffCard* card = find(id);
    return card && card->rare;
}

std::vector<std::string> BuffCards::offer(uint64_t seed) {
    Rng rng(seed);
    std::vector<std::string> pool = IDS;
    std::vector<std::string> result;
    for (int i = 0; i < 3; ++i) {
        // The upper bound shrinks with the pool: 9, then 8, then 7.
        auto index = static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(pool.size()) - 1));
        result.push_back(pool[index]);
        // Taking the drawn id out rules out duplicates: after index 2 ("eagle") is drawn, index 2
        // means "bounty".
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return result;
}
