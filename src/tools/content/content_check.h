#pragma once
// The content checker of korvelin-content: loads every record, map and campaign of the content root through the
// catalogue and lists every fault a player would otherwise meet in play, one problem a line ("<file>: <what>"), in
// a fixed order. Records load first, so that a record's own load messages are told apart from the reports of
// records that others merely name.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"

struct EnemyData;
struct MapData;

class ContentCheck {
public:
    // Runs every check against the content root in use (Files::content_dir); empty when the content is clean.
    static std::vector<std::string> run();
    // "<enemy id>: <drawer>" for every enemy kind: its figure from part images, or its procedural body.
    static std::vector<std::string> enemy_drawers();

private:
    ContentCheck() = default;

    // Each load of the definition lists, with the messages the catalogue logs while reading them.
    void _towers();
    void _enemies();
    void _buildings();
    void _techs();
    void _strays();
    // Cross-references among the records, once all of them are loaded.
    void _tower_refs();
    void _enemy_refs();
    void _tech_refs();
    void _tech_cycles();
    // Maps present in the content: paths, slots, wall points (content_check_maps.cpp).
    void _maps();
    void _map(const std::string& id, const MapData& map);
    // Campaigns present in the content, and the pool rules of the generated modes (content_check_campaigns.cpp).
    void _campaigns();
    void _campaign(const std::string& id, const Json& record);
    void _night(const std::string& where, int number, const Json& night, const std::set<std::string>& roster);
    void _pools();
    // Every night of the generated modes, as built from the pool campaigns, has waves.
    void _modes();
    // Every Vietnamese text met on the way has an English entry and is NFC (content_check_texts.cpp).
    void _texts();
    // Enemy part images that are only partly there (content_check_enemy_art.cpp).
    void _enemy_art();

    // A reference to an enemy, tech or map named by another record: null when it does not load. What the
    // catalogue logs about it belongs to that record's own check, so it is dropped here.
    static const EnemyData* _ref_enemy(std::string_view id);
    static bool _ref_tech(std::string_view id);
    static bool _ref_tower(std::string_view id);
    static const MapData* _ref_map(std::string_view id);

    // The catalogue's messages since the last call, each reported against where.
    void _take_log(const std::string& where);
    void _drop_log();
    void _problem(const std::string& where, const std::string& what);
    // A resource record holds only run resources, each an amount of at least 0.
    void _resources(const std::string& where, std::string_view key, const Json& record);
    // A shown text to be matched against the English table later; where names its first use.
    void _text(const std::string& where, const std::string& text);

    std::vector<std::string> _problems;
    // Shown texts in the order met, and where each was first met.
    std::vector<std::string> _text_order;
    std::map<std::string, std::string> _text_where;
};
