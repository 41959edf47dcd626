#include <algorithm>

#include "core/Singleton.h"

void Singleton::HeroClassUpgradeSettingCode() {
    HeroClass.assign(8, std::string());
    const bool teamRowOk = HeroEquipNum >= 0 && size_t(HeroEquipNum) < HeroSelectNumber.size();
    for (int i = 0; i < 8; ++i) {
        // A damaged save or server row may hold any number here; only real hero ids count.
        int id = 0;
        if (teamRowOk && size_t(i + 1) < HeroSelectNumber[HeroEquipNum].size())
            id = HeroSelectNumber[HeroEquipNum][i + 1];
        if (id < 1 || id > AllHeroNumber || size_t(id) >= HeroDataList.size()) continue;
        HeroClass[i] = HeroDataList[id].ClassType;
    }
    HeroClassUpgrade.clear();
    for (const std::string& c : HeroClass)
        if (!c.empty() && std::find(HeroClassUpgrade.begin(), HeroClassUpgrade.end(), c) == HeroClassUpgrade.end())
            HeroClassUpgrade.push_back(c);
}
