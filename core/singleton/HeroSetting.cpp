// The hero and option tables with the constants, colours and icons that go with heroes.

#include "core/Singleton.h"
#include "core/tables/CSVReader.h"
#include "core/tables/TableBuilders.h"

namespace {

// The position is the class number: HeroSetting loads these into HeroClassSprite, and
// ClassImageSetting looks a class up by its place in ClassKeys. Both lists need the same seven
// classes in the same order, or a hero shows another class's icon.
const char* const ClassIconNames[] = {"btn_icon_sword_2",   "btn_icon_witchhat", "btn_icon_glove",
                                      "btn_icon_quiver",    "btn_icon_assassin2", "btn_icon_potion_1",
                                      "btn_icon_ring"};

// The position is the index in HeroSkillStatSprite, so the repeated names are deliberate place
// holders for their own numbers. Removing a duplicate would shift every icon after it.
const char* const SkillStatIconNames[] = {
    "btn_icon_minus",       "btn_icon_bad_immune", "btn_icon_timer",       "btn_icon_passive",
    "btn_icon_arrow_bottom", "btn_icon_boss",      "btn_icon_helmet",      "btn_icon_discount",
    "btn_icon_ball_attack", "btn_icon_location_1", "btn_icon_location_1",  "btn_icon_attack",
    "btn_icon_ball_attack", "btn_icon_ball_attack", "btn_icon_passive",    "btn_icon_discount",
    "btn_icon_boom",        "btn_icon_discount",   "btn_icon_star",        "btn_icon_discount",
    "btn_icon_passive",     "btn_icon_light",      "btn_icon_passive",     "btn_icon_location_1",
    "btn_icon_timer",       "btn_icon_passive"};

}  // namespace

// Reads and builds both tables into locals first and writes the members only after every check has
// passed, so a broken table leaves the hero lists untouched. On failure it returns false with the
// reason in StartupError, and start-up stops. SaveData and HeroClassUpgradeSettingCode run later.
bool Singleton::HeroSetting() {
    std::string error;
    CSVTable heroes = CSVReader::Read("HeroInfoData", &error);
    if (!error.empty()) return tableError(error);
    CSVTable options = CSVReader::Read("HeroOptionData", &error);
    if (!error.empty()) return tableError(error);

    TableError tableErr;
    std::optional<HeroTable> heroTable = BuildHeroTable(heroes, tableErr);
    if (!heroTable) return tableError(tableErr.text());
    // The draws and the honor shop pick a member of a tier by its position among the tier's
    // members (and the odds view divides by their number): every tier needs one.
    for (int tier = 1; tier <= 5; ++tier) {
        bool found = false;
        // Ids start at 1; entry 0 is skipped here so that it can't stand in for a missing tier.
        for (size_t id = 1; id < heroTable->heroes.size(); ++id) found = found || heroTable->heroes[id].Tier == tier;
        if (!found)
            return tableError(TableError{"HeroInfoData", -1, "티어", "no hero of tier " + std::to_string(tier) +
                                                                      " (every tier 1..5 needs one)"}
                                  .text());
    }
    std::optional<std::vector<HeroOptionData>> optionTable = BuildHeroOptionTable(options, tableErr);
    if (!optionTable) return tableError(tableErr.text());

    HeroSelectAllNumer = 8;
    ClassNumber = 10;
    HeroOptionAllnum = 6;
    // Indexed by tier 1..5, so slot 0 is not written.
    for (int t = 1; t <= 5; ++t) HeroPriceA[t] = 100;

    HeroTierColor = {{0.99f, 0.99f, 0.99f}, {0.224f, 0.69f, 0.28f}, {0.1647059f, 0.5796852f, 1.0f},
                     {0.6798f, 0.344f, 0.84f}, {1.0f, 0.9f, 0.0f}};
    HeroTierColor_H = {{0.92f, 0.92f, 0.92f}, {0.08f, 0.528f, 0.17f}, {0.0f, 0.4f, 1.0f},
                       {0.514f, 0.17f, 0.68f}, {0.9f, 0.9f, 0.0f}};
    HeroGradeColor = {{0.68f, 0.54f, 0.34f}, {0.84f, 0.84f, 0.84f}, {0.94f, 0.83f, 0.21f},
                      {1.0f, 0.6f, 0.0f}, {1.0f, 0.2f, 0.2f}};

    // Step k costs k: 1 for the first, 10 for the tenth. Slot 0 is not written.
    for (int k = 1; k <= 10; ++k) HeroUpgradeNeedNum[k] = k;

    HeroDataList = std::move(heroTable->heroes);
    HeroSkillStatList = std::move(heroTable->skillStats);
    // One blank entry for each table row, entry 0 included, so the same hero id indexes both
    // lists.
    HeroOptionValueList.assign(HeroDataList.size(), HeroOptionValue());
    // The highest hero id, not the list size: 41 entries give 40, with ids 1..40. It is taken from
    // HeroDataList because the local table has already been moved from.
    AllHeroNumber = int(HeroDataList.size()) - 1;
    HeroOptionList = std::move(*optionTable);

    for (size_t k = 0; k < std::size(ClassIconNames); ++k)
        HeroClassSprite[k] = engine::Resources::sprite(std::string("1Character/ClassImage/") + ClassIconNames[k]);
    for (size_t k = 0; k < std::size(SkillStatIconNames); ++k)
        HeroSkillStatSprite[k] =
            engine::Resources::sprite(std::string("1Character/Skill/SkillStatImage/") + SkillStatIconNames[k]);
    return true;
}

// Works like HeroSetting: nothing is stored until the table is built and every grade is found, and
// a failure leaves its reason in StartupError.
bool Singleton::ArtifactSetting() {
    std::string error;
    CSVTable rows = CSVReader::Read("ArtifactInfoData", &error);
    if (!error.empty()) return tableError(error);
    TableError tableErr;
    std::optional<std::vector<ArtifactInfoData>> table = BuildArtifactTable(rows, tableErr);
    if (!table) return tableError(tableErr.text());
    // The draws and the boss shop need an artifact of every grade.
    for (int grade = 1; grade <= 5; ++grade) {
        bool found = false;
        for (size_t id = 1; id < table->size(); ++id) found = found || (*table)[id].등급 == grade;
        if (!found)
            return tableError(TableError{"ArtifactInfoData", -1, "등급", "no artifact of grade " + std::to_string(grade) +
                                                                          " (every grade 1..5 needs one)"}
                                  .text());
    }

    TowerArtifactAllCount = 16;
    for (int k = 1; k <= 11; ++k) ArtifactUpgradeNeedNum[k] = k;
    // The artifact levels that unlock an extra effect; they pair with Lv3Value, Lv6Value and
    // Lv10Value of a table row. ArtifactLevelEffectAllCount is the number of these steps and must
    // change with them.
    ArtifactLevelEffectNum[1] = 3;
    ArtifactLevelEffectNum[2] = 6;
    ArtifactLevelEffectNum[3] = 10;
    ArtifactLevelEffectAllCount = 3;

    ArtifactDataList = std::move(*table);
    ArtifactEffectDataList.assign(ArtifactDataList.size(), ArtifactEffectData());
    // The last valid id, as for heroes; entry 0 is not counted.
    AllArtifactNumber = int(ArtifactDataList.size()) - 1;
    return true;
}
