// The battle's item bag: a treasure chest's item flies to the bag's tab and lands in the first
// free slot; the tab counts the filled slots. Items never reach a hero (the battle's item table
// has no rows), so the bag changes no stat.

#include "battle/field/GameScene.h"
#include "battle/results/items/ItemInfo.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;

// Runs the item bag on the ItemInfo record of each slot, which alone says whether the slot is
// taken. ItemBagMake has to come first: it finds the widgets, fixes the number of slots and loads
// the pictures. ItemGetMake then writes an id into a slot, and ItemTextSetting counts the records
// again for the tab. ItemMoveAction and BagAniAction only move pictures and leave the records
// alone. ItemDrag stands apart from the bag and asks for just the pointer kinds a drag consists
// of.
bool ItemDrag::handlesPointer(engine::PointerKind k) const {
    return k == engine::PointerKind::Down || k == engine::PointerKind::Drag || k == engine::PointerKind::EndDrag;
}

void ItemDrag::onDrag(const engine::PointerEvent& e) {
    GameObject* parent = gameObject()->parent();
    if (!parent) return;
    // A local position is relative to the parent, so the screen point is converted into the
    // parent's space first. If the conversion gives nothing, the object stays where it was.
    if (auto local = engine::screenToLocalPoint(*parent, e.position)) gameObject()->setLocalPosition({local->x, local->y, 0});
}

void GameScene::ItemBagMake() {
    engine::World& w = world();
    ItemRoot = w.find("ItemRoot");
    ItemButton = w.find("ItemButton");
    ItemContent = w.find("ItemContent");
    // Counted once from the slots present now. Without ItemContent it is 0 and the loops over the
    // slots do nothing.
    SlotNumber = ItemContent ? static_cast<int>(ItemContent->childCount()) : 0;
    // Pictures of the item ids a chest gives (the even ids 0 to 12) and their neighbours.
    for (int id = 0; id <= 12; ++id)
        ItemSprite[static_cast<size_t>(id)] = engine::Resources::sprite("1Character/Item/ItemImage" + std::to_string(id));
    TreasureChestItemTemplate = "2Monster/TreasureChest_Item";
    if (auto* b = ItemButton ? ItemButton->getComponent<engine::Button>() : nullptr) b->onClick.add([this] { ItemButtonTouch(); });
    if (ItemRoot && ItemRoot->child(0)) ItemRoot->child(0)->setActive(false);
    ItemTextSetting();
}

void GameScene::ItemButtonTouch() {
    ButtonSound();
    ChangeBottomUIContent();
    if (ItemRoot && ItemRoot->child(0)) ItemRoot->child(0)->setActive(true);
    UpgradeClassImageView(false);
    BottomSelectButtonColorSetting(ItemButton);
}

// Takes the first slot that has a record and is not taken: with slots 0 and 1 filled, the item
// lands in slot 2. With no free slot the loop runs out, the item is stored nowhere and the count
// stays the same.
void GameScene::ItemGetMake(int num) {
    for (int s = 0; ItemContent && s < SlotNumber && s < static_cast<int>(ItemContent->childCount()); ++s) {
        GameObject* slot = ItemContent->child(static_cast<size_t>(s));
        auto* info = slot->getComponent<ItemInfo>();
        if (!info || info->SlotCheck) continue;
        info->ID = num;
        info->SlotCheck = true;
        if (GameObject* image = slot->findChild("ItemImage")) {
            // An id outside the picture table still takes the slot; only the picture is left
            // unchanged.
            if (auto* i = image->getComponent<engine::Image>(); i && num >= 0 && num < static_cast<int>(ItemSprite.size()))
                i->setSprite(ItemSprite[static_cast<size_t>(num)]);
            image->setActive(true);
        }
        ItemBackColorSetting(slot, num);
        break;
    }
    ItemTextSetting();
}

// Counts from the records each time instead of keeping a running number, so the label cannot drift
// from the slots. It can be called at any moment, also with no slots at all.
void GameScene::ItemTextSetting() {
    int count = 0;
    for (int s = 0; ItemContent && s < SlotNumber && s < static_cast<int>(ItemContent->childCount()); ++s)
        if (auto* info = ItemContent->child(static_cast<size_t>(s))->getComponent<ItemInfo>(); info && info->SlotCheck) ++count;
    GameObject* text = ItemButton ? ItemButton->findChild("ItemText") : nullptr;
    if (!text) return;
    auto& label = engine::LocalizedText::ensure(*text);
    label.setTerm("Item");
    // The number goes in as a parameter of the translated term, wrapped in its own colour: white
    // for 0, green from 1 up.
    label.setParameter("TAG", std::string(count == 0 ? "<color=#FFFFFF>" : "<color=#00FF00>") + std::to_string(count) +
                                  "</color>");
}

void GameScene::ItemBackColorSetting(GameObject* slot, int id) {
    GameObject* back = slot ? slot->findChild("Imageback") : nullptr;
    // Odd ids get a green back, even ids a white one. Comparing with 0 instead of 1 matters for
    // negative ids, since -1 % 2 is -1 in C++ and still counts as odd.
    if (auto* i = back ? back->getComponent<engine::Image>() : nullptr)
        i->setColor(id % 2 != 0 ? engine::Color(0.125f, 0.9f, 0.125f, 1) : engine::Color(1, 1, 1, 1));
}

void GameScene::ItemMoveAction(GameObject* item) {
    if (!item) return;
    // To the bag's tab, wherever this screen's layout puts it; (217, -704) on a screen without one.
    engine::Vector3 goal{217, -704, 0};
    // The tab and the item can have different parents, so the tab's centre goes through screen
    // space into the space of the item's parent. If either conversion fails, the fixed goal above
    // stays.
    if (ItemButton && item->parent())
        if (auto screen = engine::localToScreenPoint(*ItemButton, {0, 0}))
            if (auto local = engine::screenToLocalPoint(*item->parent(), *screen)) goal = {local->x, local->y, 0};
    // The tween layer's default ease.
    world().service<engine::TweenRunner>().localMove(item, goal, 1);
}

void GameScene::BagAniAction() {
    GameObject* image = ItemButton ? ItemButton->findChild("Image1") : nullptr;
    if (!image) return;
    auto& tweens = world().service<engine::TweenRunner>();
    auto seq = tweens.sequence();
    // A quick swell to 1.6 times the size in 0.1 s, then a slower return to 1 in 0.5 s.
    seq->append(tweens.scale(image, 1.6f, 0.1f)).append(tweens.scale(image, 1, 0.5f));
}
