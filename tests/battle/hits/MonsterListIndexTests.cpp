#include <gtest/gtest.h>

#include <vector>

#include "battle/field/BattleFixture.h"

using engine::GameObject;

// Every hit finds its monster's place in the list (and so its health bar). While monsters come
// and go, the place must be the one a walk that looks every entry up would find: the live
// monster's own entry, nothing for one on its way out, the first empty entry for no monster.
TEST(MonsterListIndex, FindsTheEntryALookupOfEveryEntryWouldFind) {
    BattleFixture b;
    GameScene* g = b.enterNormal(1, 1);
    auto reference = [&](const GameObject* root) {
        for (size_t i = 0; i < g->MonsterList.size(); ++i)
            if (g->MonsterList[i].get() == root) return static_cast<int>(i);
        return -1;
    };
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 6; ++i) g->MonsterMake(10, i % 3, 0, 0, false, 0);
        std::vector<const GameObject*> asked;
        for (const auto& m : g->MonsterList)
            if (GameObject* o = m.get()) asked.push_back(o);
        ASSERT_GE(asked.size(), 6u);
        // One goes in this frame: its memory lasts to the frame's end, its entry stays listed.
        GameObject* leaving = g->MonsterList[g->MonsterList.size() - 2].get();
        b.w->destroy(leaving);
        asked.push_back(nullptr);
        for (const GameObject* root : asked) EXPECT_EQ(g->MonsterListIndex(root), reference(root));
        EXPECT_EQ(g->MonsterListIndex(leaving), -1);
        EXPECT_EQ(g->MonsterListIndex(nullptr), reference(nullptr));
        EXPECT_GE(g->MonsterListIndex(nullptr), 0);
        b.w.frames(1);
    }
}
