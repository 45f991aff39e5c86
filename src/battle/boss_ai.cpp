// BossAI: the kits by boss enemy id and a fresh boss state.

#include "battle/boss_ai.h"

#include "data/enemy_data.h"
#include "data/item_db.h"
#include "data/tiers.h"
#include "enemies/boss_state.h"
#include "enemies/enemy.h"

// kit() finds a row by boss and takes the first match, so ids must stay unique. The passive and
// skill strings are keys into PASSIVES and SKILLS and must match a row there exactly, or the
// lookup gives null and the rule does nothing. Fields left out keep the header's defaults. Figures
// quoted in the descriptions are only text: the rules use the numeric fields or constants of their
// own, so a change of balance has to be made in both places.
const std::array<BossKit, 16> BossAI::KITS = {{
    {.boss = "enemy_boss",
     .passive = "chain_bind",
     .passive_name = "Xích Trói Hồn",
     .passive_desc = "Tháp bắn trúng trùm bị chậm 10% tốc độ bắn",
     .skill = "shield",
     .skill_name = "Khiên Xích Hồn",
     .skill_desc = "Xích quấn quanh, chặn sát thương bằng 12% máu tối đa trong 4 giây; quăng xích trói 2 tháp mạnh "
                   "nhất (bắn chậm 50%, 4 giây)",
     .cd = 18.0,
     .hp = 0.65},
    {.boss = "enemy_zombie_boss",
     .passive = "rot_flesh",
     .passive_name = "Thịt Thối",
     .passive_desc = "Tự hồi máu; bị đốt thì ngừng hồi",
     .skill = "devour",
     .skill_name = "Nuốt Xác",
     .skill_desc = "Nuốt tối đa 3 quái gần đó, mỗi con hồi 3% máu; nôn thịt thối ăn mòn tháp quanh trùm (sát thương "
                   "-30%, 5 giây)",
     .cd = 13.0},
    {.boss = "enemy_bio_boss",
     .passive = "fission",
     .passive_name = "Phân Tách",
     .passive_desc = "Mỗi khi mất 25% máu rụng ra 1 chất nhầy",
     .skill = "summon",
     .skill_name = "Phân Bào",
     .skill_desc = "Nhả 3 chất nhầy; nhầy bắn bám 2 tháp gần nhất (bắn chậm 40%, 5 giây)",
     .cd = 14.0,
     .summon = {"enemy_bio_slime", 3, "at"}},
    {.boss = "enemy_cosmic_boss",
     .passive = "crystal_hide",
     .passive_name = "Giáp Tinh Thể",
     .passive_desc = "Miễn làm chậm",
     .skill = "ward",
     .skill_name = "Màn Chắn Tinh Vân",
     .skill_desc = "Giảm 70% sát thương nhận vào trong 3 giây; tháp nào bắn vào màn chắn bị chói mắt (tầm bắn -35%, "
                   "4 giây)",
     .cd = 12.0},
    {.boss = "enemy_abyss_boss",
     .passive = "tentacle_guard",
     .passive_name = "Xúc Tu Quấn",
     .passive_desc = "Quái quanh trùm được thêm giáp",
     .skill = "dive",
     .skill_name = "Lặn Sâu",
     .skill_desc = "Chìm xuống, không bị bắn 2 giây rồi trồi lên xa hơn, xúc tu quấn 2 tháp gần đó (choáng 2 giây)",
     .cd = 12.0,
     .dash = 140.0,
     .hide = 2.0},
    {.boss = "enemy_hell_boss",
     .passive = "lava_body",
     .passive_name = "Thân Dung Nham",
     .passive_desc = "Miễn thiêu đốt; quái quanh trùm đi nhanh hơn 20%",
     .skill = "dash",
     .skill_name = "Bước Địa Ngục",
     .skill_desc = "Lao vọt lên một đoạn, để lại vệt lửa làm quá nhiệt tháp ven đường (bắn chậm 30%, 4 giây)",
     .cd = 11.0,
     .dash = 160.0,
     .hide = 0.0},
    {.boss = "enemy_ai_boss",
     .passive = "machine_learning",
     .passive_name = "Học Máy",
     .passive_desc = "Mỗi loại tháp bắn càng lâu càng gây ít sát thương (tối đa -40%)",
     .skill = "emp",
     .skill_name = "Xung EMP",
     .skill_desc = "Tắt mọi tháp trong vùng quanh trùm 3 giây",
     .cd = 12.0,
     .radius = 170.0,
     .stun = 3.0},
    {.boss = "enemy_swarm_boss",
     .passive = "hive",
     .passive_name = "Tổ Ong",
     .passive_desc = "Cứ 8 giây nhả 1 drone ong",
     .skill = "summon",
     .skill_name = "Mở Tổ",
     .skill_desc = "Thả 6 drone ong; bầy ong bâu kín 2 tháp (tầm bắn -40%, 5 giây)",
     .cd = 12.0,
     .summon = {"enemy_swarm_wasp", 6, "at"}},
    {.boss = "enemy_mech_boss",
     .passive = "reactive_armor",
     .passive_name = "Giáp Phản Ứng",
     .passive_desc = "Đòn nhỏ (dưới 25 sát thương) bị giảm một nửa",
     .skill = "missile",
     .skill_name = "Tên Lửa EMP",
     .skill_desc = "Bắn tên lửa vào một tháp, nổ làm tê liệt các tháp quanh đó 3 giây",
     .cd = 11.0,
     .radius = 110.0,
     .stun = 3.0},
    {.boss = "enemy_nano_boss",
     .passive = "self_assembly",
     .passive_name = "Tự Lắp Ráp",
     .passive_desc = "3 giây không bị bắn thì hồi máu rất nhanh",
     .skill = "rebuild",
     .skill_name = "Tái Cấu Trúc",
     .skill_desc = "Hồi 10% máu (thất bại nếu đang bị đốt); ký sinh nano vào tháp mạnh nhất: 4 giây, đòn của tháp đó "
                   "lên trùm hoá thành hồi máu",
     .cd = 15.0},
    {.boss = "enemy_neon_boss",
     .passive = "jamming",
     .passive_name = "Tín Hiệu Nhiễu",
     .passive_desc = "Tháp ở gần trùm bị giảm 20% tầm bắn",
     .skill = "hack",
     .skill_name = "Hack",
     .skill_desc = "2 tháp gần nhất bị chiếm quyền 5 giây, chỉ bắn quái yếu nhất",
     .cd = 11.0,
     .count = 2},
    {.boss = "enemy_orb_boss",
     .passive = "orbital_shield",
     .passive_name = "Lá Chắn Quỹ Đạo",
     .passive_desc = "Tháp đứng xa trùm chỉ gây 30% sát thương",
     .skill = "summon",
     .skill_name = "Đổ Bộ",
     .skill_desc = "Thả 3 lính không gian xuống gần lõi; đánh dấu 1 tháp, 2 giây sau tia quỹ đạo khoá tháp đó 3 giây",
     .cd = 13.0,
     .summon = {"enemy_orb_trooper", 3, "core"}},
    {.boss = "enemy_hw_pumpkin_king",
     .passive = "pumpkin_crown",
     .passive_name = "Vương Miện Bí",
     .passive_desc = "Bù nhìn đứng gần trùm không thể bị tiêu diệt",
     .skill = "summon",
     .skill_name = "Ruộng Bí",
     .skill_desc = "Gọi 3 bù nhìn mọc lên phía trước; dây leo trói 2 tháp gần nhất (bắn chậm 50%, nòng không xoay, 5 "
                   "giây)",
     .cd = 12.0,
     .summon = {"enemy_hw_scarecrow", 3, "ahead"}},
    {.boss = "enemy_hw_count",
     .passive = "vampirism",
     .passive_name = "Hút Máu",
     .passive_desc = "Mỗi đòn đánh tường hồi 3% máu",
     .skill = "bats",
     .skill_name = "Hoá Dơi",
     .skill_desc = "Tan thành bầy dơi bay qua một đoạn đường, không bị bắn; tháp dưới đường bay hoảng sợ ngừng bắn "
                   "1,5 giây",
     .cd = 12.0,
     .dash = 180.0,
     .hide = 1.5},
    {.boss = "enemy_hw_grand_witch",
     .passive = "hex_ward",
     .passive_name = "Ấn Nguyền",
     .passive_desc = "Tháp Nguyền Rủa vô tác dụng lên trùm",
     .skill = "ritual",
     .skill_name = "Nghi Lễ Máu",
     .skill_desc = "Hút máu quái quanh mình để hồi máu, quái được tăng tốc 4 giây; biến 1 tháp thành ếch 3 giây",
     .cd = 12.0},
    {.boss = "enemy_sk_orochi",
     .passive = "eight_lives",
     .passive_name = "Tám Mạng",
     .passive_desc = "Mỗi khi mất 1/8 máu, một đầu gục xuống và trùm chậm dần",
     .skill = "bite",
     .skill_name = "Tám Đầu Ngoạm",
     .skill_desc = "Cắn làm choáng 3 tháp gần nhất 2,5 giây",
     .cd = 11.0,
     .stun = 2.5,
     .count = 3},
}};

// Only a positive hp overrides the shared factor. Before the tier's multiplier, a boss of 1000 hit
// points keeps 650 with the 0.65 of "enemy_boss" and 900 with a row that leaves hp out.
double BossKit::hp_factor() const {
    return hp > 0.0 ? hp : BossAI::HP_FACTOR;
}

// A linear search over the 16 rows, comparing whole ids by content. It returns a reference and
// never null, so callers test empty() to learn whether a kit was found. Both the table and the
// fallback last as long as the program, which lets callers keep the reference.
const BossKit& BossAI::kit(std::string_view id) {
    // One shared kit answers every miss. It has to be static because a reference to it is
    // returned, and its blank boss field is what makes empty() true.
    static const BossKit NONE{};
    for (const BossKit& k : KITS) {
        if (k.boss == id) {
            return k;
        }
    }
    return NONE;
}

bool BossAI::has_kit(const Enemy* enemy) {
    // The order of the tests matters: the enemy and then its data are checked for null before the
    // id is read. A boss kind without a row in KITS gives false, so init_boss leaves it without a
    // BossState and on_hit passes its damage through unreduced.
    return enemy && enemy->data && enemy->data->is_boss && !kit(enemy->data->id).empty();
}

std::string BossAI::passive_id(const Enemy* enemy) {
    // Covers the null enemy and null data as well, so the id can be read below without further
    // tests.
    if (!has_kit(enemy)) {
        return "";
    }
    return std::string(kit(enemy->data->id).passive);
}

Vec2 BossAI::feet(const Enemy& enemy) {
    // The offset follows the body's size: a body radius of 50 puts the point 30 further along y
    // than the enemy's position.
    return enemy.position + Vec2(0.0, 0.6 * enemy.body_radius());
}

// Expects the hit points after the kit's and tier's factors, which is why init_boss scales them
// before calling it. Fields not set here keep the defaults of BossState.
BossState BossAI::new_state(double max_hp) {
    // The tier gives a share of the maximum: a share of 0.1 on 2000 hit points makes a shield of
    // 200. With a share of 0 on_hit skips this shield altogether.
    double vshield = max_hp * Tiers::boss_shield(ItemDB::current_tier());
    BossState s;
    // This matters for a boss that starts without the rise. After a rise, tick owes a cast at once
    // and replaces this value with the full cooldown from cd() before it has run down.
    s.cd = FIRST_CAST * Tiers::boss_cd_mult(ItemDB::current_tier());
    // The same length as HIVE_PERIOD in the behaviour code, so the first wasp takes as long as the
    // later ones. Passives wait for the rise, and so does this timer.
    s.hive = 8.0;
    // init_boss sets this back to 0 when the anti_burst option is off, and the boss can then be
    // hit from the start.
    s.rise = RISE_TIME;
    s.vshield = vshield;
    // The maximum stays as the reference while on_hit wears vshield down, so both start equal.
    s.vshield_max = vshield;
    return s;
}
