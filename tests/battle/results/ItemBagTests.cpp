/*
 * Runs the battle's item bag inside a started battle: items handed to it directly, the colour
 * behind an item, and a chest icon that flies to the bag button. The checks read slots by their
 * place under ItemContent and the tab's text as it is written. Each test starts its own battle, so
 * the bag is empty at the start of each one.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/heroes/HeroBattleFixture.h"
#include "battle/results/items/ItemInfo.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;

namespace {

ItemInfo* Slot(GameScene* g, int s) { return g->ItemContent->child(static_cast<size_t>(s))->getComponent<ItemInfo>(); }

// The text comes back with its colour markup, so one comparison covers the number and its colour:
// white at 0, green from 1 on.
std::string Counter(GameScene* g) { return g->ItemButton->findChild("ItemText")->getComponent<engine::Text>()->text(); }

}  // namespace

TEST(ItemBag, ItemsFillTheFirstFreeSlotsAndTheTabCountsThem) {
    HeroBattle b;
    GameScene* g = b.start({1, 2, 3});
    ASSERT_EQ(g->SlotNumber, 8);
    EXPECT_EQ(Counter(g), "Items <color=#FFFFFF>0</color>");

    // An empty bag: slot 0, a green 1.
    g->ItemGetMake(4);
    EXPECT_TRUE(Slot(g, 0)->SlotCheck);
    EXPECT_EQ(Slot(g, 0)->ID, 4);
    GameObject* image = g->ItemContent->child(0)->findChild("ItemImage");
    EXPECT_TRUE(image->activeSelf());
    EXPECT_EQ(image->getComponent<engine::Image>()->sprite(), g->ItemSprite[4]);
    EXPECT_EQ(Counter(g), "Items <color=#00FF00>1</color>");

    // Two chests one after the other fill the next two slots in the order they land.
    g->ItemGetMake(10);
    g->ItemGetMake(0);
    EXPECT_EQ(Slot(g, 1)->ID, 10);
    EXPECT_EQ(Slot(g, 2)->ID, 0);
    // SlotCheck tells a free slot, not the ID: 0 is a real item, as slot 2 has just shown.
    EXPECT_FALSE(Slot(g, 3)->SlotCheck);

    // A full bag takes nothing more; the counter is written again with the same number.
    for (int k = 3; k < 8; ++k) g->ItemGetMake(2);
    // Blanked first, because the old text already says 8 and would hide a counter that was not
    // written again.
    g->ItemButton->findChild("ItemText")->getComponent<engine::Text>()->setText("");
    g->ItemGetMake(12);
    for (int s = 0; s < 8; ++s) EXPECT_NE(Slot(g, s)->ID, 12) << s;
    EXPECT_EQ(Counter(g), "Items <color=#00FF00>8</color>");
}

TEST(ItemBag, OddItemsLieOnGreenAndEvenOnWhite) {
    HeroBattle b;
    GameScene* g = b.start({1, 2, 3});
    GameObject* slot = g->ItemContent->child(0);
    struct Case {
        int id;
        engine::Color back;
    } cases[] = {{3, {0.125f, 0.9f, 0.125f, 1}}, {4, {1, 1, 1, 1}}, {0, {1, 1, 1, 1}}, {11, {0.125f, 0.9f, 0.125f, 1}}};
    // The same slot is coloured four times, so a call has to replace what the last one left: the
    // green of 3 must turn white for 4. Item 0 counts as even.
    for (const Case& c : cases) {
        g->ItemBackColorSetting(slot, c.id);
        engine::Color got = slot->findChild("Imageback")->getComponent<engine::Image>()->color();
        EXPECT_EQ(got.r, c.back.r) << c.id;
        EXPECT_EQ(got.g, c.back.g) << c.id;
    }
}

TEST(ItemBag, AChestItemFliesToTheBagAndLandsThere) {
    HeroBattle b;
    GameScene* g = b.start({1, 2, 3});
    GameObject* icon = engine::Resources::instantiate(*b.w, g->TreasureChestItemTemplate, b.find("Canvas"));
    ASSERT_NE(icon, nullptr);
    g->ItemMoveAction(icon);
    g->startRoutine(g->TreasureChestRemove_ItemMove(1, engine::Weak<GameObject>(icon)));
    // Long enough to land, yet short enough that the icon still exists and can be measured; it is
    // gone within the next 10 frames.
    b.w.frames(61);
    auto bag = engine::localToScreenPoint(*g->ItemButton, {0, 0});
    // A local position is relative to the parent, so it is converted through the parent, which
    // makes it comparable with the button's screen point.
    auto at = engine::localToScreenPoint(*icon->parent(), {icon->localPosition().x, icon->localPosition().y});
    ASSERT_TRUE(bag && at);
    EXPECT_NEAR(at->x, bag->x, 1);
    EXPECT_NEAR(at->y, bag->y, 1);
    EXPECT_TRUE(Slot(g, 0)->SlotCheck);
    EXPECT_EQ(Slot(g, 0)->ID % 2, 0) << "chests give even ids";
    b.w.frames(10);
    EXPECT_EQ(b.find("Canvas/TreasureChest_Item"), nullptr) << "the icon goes once it has landed";
}
