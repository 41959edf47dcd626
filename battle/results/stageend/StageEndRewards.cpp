// The stage end's rewards by stage kind. Each cell grants its amount as it is made; a cell is made
// only for an amount above 0.

#include <cmath>
#include <string>
#include <vector>

#include "battle/field/GameScene.h"
#include "battle/results/stageend/StageEndScene.h"
#include "core/GameEnums.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

// Tokens earned from kill gold: the single-precision product, rounded half to even.
int KillGoldTokens(float perGold, int gold) {
    // At 0.19 tokens per gold, 50 gold gives 9.5 and becomes 10, while 150 gold gives 28.5 and
    // becomes 28, because a half goes to the even neighbour.
    const float tokens = perGold * static_cast<float>(gold);
    return static_cast<int>(std::nearbyint(tokens));
}

// Reads the table by item, title and stage. Any index out of range gives 0, and RewardCellMake
// then skips that reward.
int Grid3(const Singleton::IntGrid3& grid, int a, int t, int s) {
    if (a < 0 || a >= static_cast<int>(grid.size())) return 0;
    if (t < 0 || t >= static_cast<int>(grid[a].size())) return 0;
    if (s < 0 || s >= static_cast<int>(grid[a][t].size())) return 0;
    return grid[a][t][s];
}

}  // namespace

// Grants and saves the amount before looking for the panel, so a missing panel or template costs
// only the picture. Calling it again for the same reward pays again. The grouped flag picks the
// formatted amount text over plain digits.
void GameScene::RewardCellMake(const std::string& itemCode, int amount, bool firstClear, bool grouped) {
    if (amount <= 0) return;
    S().ItemConnectCode_Add_Save(itemCode, amount);
    GameObject* panel = StageEndRoot ? StageEndRoot->child(0) : nullptr;
    GameObject* content = panel ? panel->findChild("RewardCellContent") : nullptr;
    if (!content) return;
    GameObject* cell = engine::Resources::instantiate(world(), RewardItemCell, content);
    if (!cell) return;
    if (GameObject* back = cell->findChild("FirstClearBack")) back->setActive(firstClear);
    if (GameObject* icons = cell->findChild("ItemIcon"))
        if (GameObject* icon = icons->findChild(itemCode)) icon->setActive(true);
    if (GameObject* text = cell->findChild("RewardNumberText"))
        if (auto* t = text->getComponent<engine::Text>())
            t->setText(grouped ? Singleton::ItemRewardStrView(0, amount) : std::to_string(amount));
}

void GameScene::StageEndRewardMake(int clearCheck) {
    Singleton& s = S();
    const int t = s.TitleStageSelect, st = s.StageSelect;
    const std::string& gold = s.Item[eItem_Gold];
    const std::string& token = s.Item[eItem_Token];
    // Reset on every run, so it is true only when this very win was the first one.
    StageFirstClear = false;

    if (s.BasicStageCheck) {
        if (clearCheck == 1) {
            const bool inGrid = t >= 0 && t < static_cast<int>(s.StageFirstClearCheck.size()) && st >= 0 &&
                                st < static_cast<int>(s.StageFirstClearCheck[t].size());
            if (inGrid && !s.StageFirstClearCheck[t][st]) {
                // Marked and saved before the first-clear items are handed out below, so a later
                // win on the same stage does not pay them again.
                s.StageFirstClearCheck[t][st] = true;
                s.SaveKey(s.StageFirstClearCheck_Key);
                StageFirstClear = true;
            }
            GoldReward_Clear = Grid3(s.StageRewardNum_Basic, eItem_Gold, t, st);
            TokenReward_Clear = Grid3(s.StageRewardNum_Basic, eItem_Token, t, st);
            MacroCheckMake();
        }
        // On a loss both clear parts are still 0 from StageEndMake, so only kill gold and its
        // token share count.
        GoldRewardAllNumber += GoldReward_MonsterKill + GoldReward_Clear;
        TokenRewardAllNumber = TokenReward_Clear + KillGoldTokens(TokenReward_GoldPer, GoldReward_MonsterKill);
        RewardCellMake(gold, GoldRewardAllNumber, false, false);
        RewardCellMake(token, TokenRewardAllNumber, false, false);
        if (StageFirstClear)
            for (int a = 0; a < s.ItemTypeNumber && a < static_cast<int>(s.Item.size()); ++a) {
                const int amount = Grid3(s.StageRewardNum_First_Normal, a, t, st);
                if (amount >= 1) RewardCellMake(s.Item[a], amount, true, true);
            }
        return;
    }

    if (s.FightStageCheck) {
        // Wave 6 in title 3 gives 5 * 0.6 * (2 * 0.4 + 1) = 5.4, paid as 6 coins. Ending in wave 1
        // gives 0 and no cell.
        const float c = static_cast<float>(WaveNumber - 1) * 0.6f * (static_cast<float>(t - 1) * 0.4f + 1.0f);
        // Kept with its fraction, because the bonus doubles this value before rounding.
        FightStage_CoinReward = c;
        RewardCellMake(s.Item[eItem_HonorCoin], static_cast<int>(std::ceil(c)), false, false);
        return;
    }

    // The remaining stage kinds earn kill gold and its tokens whether won or lost, without a clear
    // amount.
    GoldRewardAllNumber += GoldReward_MonsterKill;
    TokenRewardAllNumber += KillGoldTokens(TokenReward_GoldPer, GoldReward_MonsterKill);
    RewardCellMake(gold, GoldRewardAllNumber, false, false);
    RewardCellMake(token, TokenRewardAllNumber, false, false);
    if (s.SpecialStageCheck && clearCheck == 1) {
        // The call works on vectors, so the member lists are copied out, filled and copied back
        // within both sizes.
        std::vector<std::string> names(TowerRewardName.begin(), TowerRewardName.end());
        std::vector<int> nums(TowerRewardNum.begin(), TowerRewardNum.end());
        s.TowerRewardItem(names, nums, s.M_TowerStageCount - 1);
        for (size_t i = 0; i < TowerRewardNum.size() && i < nums.size(); ++i) {
            TowerRewardNum[i] = nums[i];
            TowerRewardName[i] = names[i];
        }
        // The loop index is the item number, the same in the reward list and in the item table.
        for (int i = 0; i < eItem_Count; ++i)
            if (TowerRewardNum[i] > 0 && i < static_cast<int>(s.Item.size()))
                RewardCellMake(s.Item[i], TowerRewardNum[i], true, true);
        // Raised only after the rewards were worked out, since their lookup above depends on the
        // current count.
        s.M_TowerStageCount += 1;
        s.SaveKey(s.M_TowerStageCount_Key);
    }
}
