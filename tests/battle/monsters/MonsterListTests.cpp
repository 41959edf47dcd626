// Where a monster stands in the battle's list, on a crowded list that changes under it: empty
// entries, a monster listed twice, monsters destroyed (before and after their memory goes) and
// new objects that reuse their handles' slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/field/BattleFixture.h"

using engine::GameObject;

TEST(MonsterList, AMonsterIsFoundAtItsFirstLiveEntry) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    ASSERT_NE(g, nullptr);
    f.w->time().timeScale = 0;  // the stage itself adds nothing while the list is checked
    auto& list = g->MonsterList;
    std::vector<GameObject*> made;
    for (int i = 0; i < 60; ++i) made.push_back(f.w->createObject("ListedMonster" + std::to_string(i)));
    list.clear();
    for (int i = 0; i < 50; ++i) list.push_back(made[static_cast<size_t>(i * 7 % 50)]);
    list.insert(list.begin() + 5, engine::Weak<GameObject>{});
    list.push_back(made[3]);   // listed twice
    list.push_back(made[55]);  // listed only at the end

    // The plain scan the index must agree with.
    auto scan = [&](const GameObject* root) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == root) return static_cast<int>(i);
        return -1;
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (GameObject* m : made) EXPECT_EQ(g->MonsterListIndex(m), scan(m)) << m->name();
        EXPECT_EQ(g->MonsterListIndex(nullptr), scan(nullptr));
    };
    check("as listed");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<GameObject*> gone = {made[static_cast<size_t>(round * 4)], made[3 + static_cast<size_t>(round)]};
        for (GameObject* m : gone) f.w->destroy(m);
        check("destroyed, memory still there");
        f.w.frames(1);
        std::erase_if(made, [&](GameObject* m) { return std::find(gone.begin(), gone.end(), m) != gone.end(); });
        // New objects take the freed slots; the stale entries must not name them.
        for (int i = 0; i < 2; ++i) made.push_back(f.w->createObject("Newcomer" + std::to_string(round * 2 + i)));
        check("slots reused");
        list.push_back(made.back());
        list[10] = made[made.size() - 2];
        check("newcomers listed");
    }
}
