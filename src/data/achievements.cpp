/*
 * Holds the fixed table of achievements and looks a row up by its id. Each row pairs a metric name
 * with the amount it must reach, so the table holds no progress and nothing here changes while the
 * game runs. find walks the same array and hands out pointers into it, which stay valid as long as
 * the program's static data does.
 */
#include "data/achievements.h"

// A row reads id, name, description, medals, metric, target: "boss_10" pays 5 medals once "bosses"
// reaches 15. The amount also stands in the Vietnamese description as plain text, so a changed
// target needs its text changed too. Several rows may share a metric as steps of one goal, as the
// four "kills" rows do at 1, 800, 8000 and 30000. The size 32 must follow the row count: a missing
// row would leave an entry with empty texts and target 0, and an extra one does not compile.
const std::array<Achievement, 32> Achievements::LIST = {{
    {"first_blood", "Giọt Máu Đầu Tiên", "Diệt con quái đầu tiên.", 1, "kills", 1},
    {"kills_500", "Thợ Săn Bóng Đêm", "Diệt 800 quái.", 2, "kills", 800},
    {"kills_5000", "Đồ Tể Tận Thế", "Diệt 8.000 quái.", 5, "kills", 8000},
    {"kills_20000", "Huyền Thoại Diệt Quái", "Diệt 30.000 quái.", 9, "kills", 30000},
    {"boss_1", "Kẻ Hạ Trùm", "Hạ gục trùm đầu tiên.", 2, "bosses", 1},
    {"boss_10", "Thợ Săn Chúa Tể", "Hạ gục 15 trùm.", 5, "bosses", 15},
    {"night_10", "Mười Bình Minh", "Sống sót qua 15 đêm.", 1, "nights_won", 15},
    {"night_100", "Trăm Đêm Không Ngủ", "Sống sót qua 150 đêm.", 6, "nights_won", 150},
    {"perfect_10", "Không Một Vết Xước", "15 đêm giữ lõi nguyên vẹn (3 sao).", 2, "perfect_nights", 15},
    {"perfect_50", "Pháo Đài Bất Khả Xâm Phạm", "75 đêm giữ lõi nguyên vẹn.", 6, "perfect_nights", 75},
    {"campaign_1", "Người Giữ Thành", "Chinh phục một chiến dịch.", 2, "campaigns_won", 1},
    {"campaign_6", "Chỉ Huy Lão Luyện", "Chinh phục 8 chiến dịch.", 6, "campaigns_won", 8},
    {"flawless_1", "Hoàn Hảo", "Chinh phục một chiến dịch không mất Hy Vọng nào.", 4, "flawless_campaigns", 1},
    {"stars_100", "Trăm Sao", "Thu thập 150 sao.", 4, "total_stars", 150},
    {"stars_300", "Bầu Trời Sao", "Thu thập 450 sao.", 9, "total_stars", 450},
    {"modern_1", "Kẻ Chinh Phục Tương Lai", "Chinh phục một chiến dịch Tương Lai (mở skin tháp Tương Lai).", 3,
     "modern_won", 1},
    {"halloween_1", "Thợ Săn Halloween", "Chinh phục một chiến dịch Halloween (mở skin tháp Halloween).", 4,
     "halloween_won", 1},
    {"sakura_1", "Mùa Hoa Bình Yên", "Chinh phục chiến dịch Hoa Anh Đào (mở skin tháp Hoa Anh Đào).", 4, "sakura_won",
     1},
    {"bestiary_20", "Nhà Sưu Tầm", "Gặp và hạ 25 loại quái khác nhau.", 3, "discovered", 25},
    {"bestiary_50", "Bách Khoa Quái Vật", "Gặp và hạ 60 loại quái khác nhau.", 7, "discovered", 60},
    {"endless_10", "Đêm Dài Vô Tận", "Trụ tới đêm 15 ở chế độ Vô Tận.", 3, "endless_best", 15},
    {"endless_25", "Bất Tử", "Trụ tới đêm 35 ở chế độ Vô Tận.", 6, "endless_best", 35},
    {"nightmare_1", "Vượt Qua Ác Mộng", "Chinh phục một chiến dịch ở cấp Ác Mộng trở lên.", 6, "nightmare_won", 1},
    {"nightmare_5", "Chúa Tể Ác Mộng", "Chinh phục 7 lần ở cấp Ác Mộng trở lên.", 12, "nightmare_won", 7},
    {"abyss_1", "Kẻ Bước Ra Từ Vực Thẳm", "Chinh phục một chiến dịch ở cấp Vực Thẳm.", 9, "abyss_won", 1},
    {"apocalypse_1", "Người Sống Sót Sau Tận Thế", "Chinh phục một chiến dịch ở cấp Tận Thế.", 15, "apocalypse_won", 1},
    {"daily_1", "Thử Thách Đầu Tiên", "Hoàn thành một thử thách hằng ngày.", 1, "dailies", 1},
    {"daily_7", "Kiên Trì", "Hoàn thành 10 thử thách hằng ngày.", 5, "dailies", 10},
    {"towers_100", "Kiến Trúc Sư Chiến Tranh", "Xây 200 tháp.", 3, "towers_built", 200},
    {"upgrades_10", "Thánh Điện Rực Sáng", "Đạt tổng 20 cấp nâng cấp ở Thánh Điện.", 3, "upgrade_levels", 20},
    {"hero_skill_50", "Sức Mạnh Anh Hùng", "Dùng kỹ năng anh hùng 100 lần.", 3, "hero_skills", 100},
    {"cards_20", "Bậc Thầy Chiến Thuật", "Chọn 30 thẻ chiến thuật.", 3, "cards_picked", 30},
}};

const Achievement* Achievements::find(std::string_view id) {
    // By reference: with a copy, the returned address would point to a loop variable that is gone
    // after the return.
    for (const Achievement& a : LIST) {
        if (a.id == id) {
            return &a;
        }
    }
    return nullptr;
}
