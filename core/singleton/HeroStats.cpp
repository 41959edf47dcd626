// Hero stat growth by collection level, key conversions and small shared rules.

#include <algorithm>
#include <cmath>

#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

// Fills the gain per level for each hero and each g from 1 to 5. HeroStatCalMake_Select multiplies
// these gains by the level, so this has to run before it. The smaller of the two sizes bounds the
// loop, because the table may be longer or shorter than HeroStatIncValue.
void Singleton::HeroStatIncCal() {
    const size_t heroes = std::min(HeroDataList.size(), HeroStatIncValue.size());
    for (size_t h = 0; h < heroes; ++h) {
        const CharacterInfoData& row = HeroDataList[h];
        auto& inc = HeroStatIncValue[h];
        for (int g = 1; g <= 5; ++g) {
            // A tenth of the attack at step g, which grows by a factor: with ATK_First 100 and
            // ATK_UpValue 2, g = 3 gives 100 * 4 * 0.1 = 40.
            inc[eATK][g] = row.ATK_First * std::pow(row.ATK_UpValue, float(g - 1)) * 0.1f;
            // Speed grows by addition instead: a first value of 1 and an up value of 0.1 give (1 +
            // 0.2) * 0.02 = 0.024 at g = 3.
            inc[eATKSpeed][g] = (row.ATKSpeed_First + float(g - 1) * row.ATKSpeed_UpValue) * 0.02f;
            inc[eCriticalATK][g] = 0.03f;
            inc[eATKRange][g] = 0;
            inc[eCriticalChance][g] = 0;
            inc[eMaxMp][g] = 0;
        }
    }
}

void Singleton::HeroStatCalMake_All() {
    for (size_t i = 0; i < HeroDataList.size(); ++i) HeroStatCalMake_Select(int(i));
}

// Rebuilds the current stats from the _First values, never from the last result, so it can be
// repeated after a level change without adding up. An id outside either list is ignored.
void Singleton::HeroStatCalMake_Select(int i) {
    if (i < 0 || size_t(i) >= HeroDataList.size() || size_t(i) >= HeroStatIncValue.size()) return;
    // A hero without a saved entry (a list shorter than the table) counts as level 1.
    const int level = size_t(i) < HeroData_Save.size() ? HeroData_Save[i].Level : 1;
    // Level 1 is the plain table value. With ATK_First 100 and a gain of 10, level 5 has 4 steps
    // and gives 140.
    const float steps = float(level - 1);
    CharacterInfoData& row = HeroDataList[i];
    const auto& inc = HeroStatIncValue[i];
    row.ATK = row.ATK_First + inc[eATK][1] * steps;
    row.ATKSpeed = row.ATKSpeed_First + inc[eATKSpeed][1] * steps;
    row.ATKRange = row.ATKRange_First + inc[eATKRange][1] * steps;
    row.CriticalChance = row.CriticalChance_First + inc[eCriticalChance][1] * steps;
    row.CriticalATK = row.CriticalATK_First + inc[eCriticalATK][1] * steps;
    row.MaxMp = row.MaxMp_First + inc[eMaxMp][1] * steps;
}

namespace {
// The position is the element number in both conversions below, so the order is part of the data
// format.
const char* const ElementKeys[] = {"불", "물", "나무", "빛", "어둠"};
const char* const ClassKeys[] = {"기사", "마법사", "격투", "궁수", "암살자", "연금술사", "총사"};
}  // namespace

// Text that matches no key falls back to eFire without a message.
int Singleton::HeroElementSetting(const std::string& element) {
    for (int k = 0; k < 5; ++k)
        if (element == ElementKeys[k]) return k;
    return eFire;
}

std::string Singleton::HeroElementSetting_Switch(int n) {
    return n >= 0 && n < 5 ? ElementKeys[n] : "";
}

// An unknown class leaves the image as it was. "궁수" is position 3 and gets the quiver icon.
void Singleton::ClassImageSetting(const std::string& classType, engine::Image& image) const {
    for (int k = 0; k < 7; ++k) {
        if (classType == ClassKeys[k]) {
            if (size_t(k) < HeroClassSprite.size()) image.setSprite(HeroClassSprite[k]);
            return;
        }
    }
}

// Level 1 returns maxHP itself; 1000 with a factor of 1.5 gives 2250 at level 3. The parameter
// hides the plain function name, so the call needs its std:: prefix.
float Singleton::WorldBossMaxHpCal(float maxHP, float pow, int lv) {
    return std::pow(pow, float(lv) - 1.0f) * maxHP;  // no int arithmetic on the level: it may be any int
}

void Singleton::HeroATKRangeViewReset(engine::GameObject& heroRoot, float heroATKRange) {
    engine::GameObject* rangeRoot = heroRoot.findChild("AttackRangeRoot");
    engine::GameObject* circle = rangeRoot ? rangeRoot->child(0) : nullptr;
    if (!circle) return;
    const float heroScale = heroRoot.localScale().x;
    // A hero scaled to nothing has no circle to draw; dividing would give an endless one.
    if (heroScale == 0) {
        engine::logWarning("Singleton", "사거리 표시: 영웅 크기 0 ", heroRoot.name());
        return;
    }
    // Range times two is the diameter, and dividing by the hero's scale cancels what the circle
    // inherits from it: range 5 at scale 2 gives 0.95.
    const float s = heroATKRange * 2 / heroScale * 0.19f;
    circle->setLocalScale({s, s, s});
}
