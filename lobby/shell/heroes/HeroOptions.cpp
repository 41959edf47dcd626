// The option area of the hero info panel: five option slots that open every second level, and
// the change panel, in which gold (first slot) or option scrolls (the others) buy a new roll that
// the player then takes or lets go. The fifth slot holds two options, rolled together.

#include <algorithm>

#include "core/Singleton.h"
#include "core/save/SavedFields.h"
#include "core/sound/SoundSlots.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleEffect.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/ui/LayoutGroup.h"
#include "lobby/shell/MainScene.h"
#include "lobby/shell/heroes/PageWidgets.h"

using engine::GameObject;
using engine::text::formatGeneral;
using namespace page;

namespace {

// Side 0 shows the option the hero has, side 1 the new roll.
GameObject* OptionSide(GameObject* panel, size_t k) {
    return Child(Find(Child(panel, 0), "BackGround/OptionChangeContent"), k);
}

GameObject* TypeListContent(GameObject* view) { return Find(view, "Back/ScrollView/Viewport/Content"); }

// The particles are the effect's first child. They are shown before playing because
// HeroOptionCloseButtonTouch hides them.
void PlayEffect(GameObject* effect) {
    GameObject* particles = Child(effect, 0);
    Show(particles, true);
    if (auto* p = particles ? particles->getComponent<engine::ParticleEffect>() : nullptr) p->play();
}

}  // namespace

// Finds the panels, connects their buttons and builds the type list. The roots have to be found
// before the paths below them are looked up, and the list needs HeroOptionList to be loaded
// already, since it makes one cell per entry.
void MainScene::HeroOptionMake() {
    engine::World& w = world();
    OptionValueColor = {"<color=#FFFFFF>", "<color=#FFCC00>", "<color=#FF9900>", "<color=#FF0000>", ""};
    // One price per slot: 1000 gold for the first, then 1, 2, 3 and 5 scrolls.
    OptionChangePrice = {1000, 1, 2, 3, 5};
    GameObject* window = Child(Child(w.find("HeroInfoViewRoot"), 0), 0);
    HeroOptionBack = Find(window, "HeroOptionUpgradeRoot/HeroOptionScrollView/Viewport/Content/HeroOptionBack");
    for (size_t i = 0; i < 5; ++i) {
        GameObject* row = Child(HeroOptionBack, i);
        // Slots open at levels 2, 4, 6, 8 and 10, in step with the Level / 2 in HeroOptionSetting.
        SetText(Find(row, "LevelBack/LevelText"), std::to_string(2 * i + 2));
        OnClick(Find(row, "OptionChangeButton"), [this, i] { HeroOptionChangeOpenTouch_Cell(int(i)); });
    }
    HeroOptionChangeRoot = w.find("HeroOptionChangeRoot");
    HeroOptionTypeView = w.find("HeroOptionTypeView");
    GameObject* panel = Child(HeroOptionChangeRoot, 0);
    OnClick(Find(panel, "HeroOptionCloseButton"), [this] { HeroOptionCloseButtonTouch(); });
    OnClick(Find(panel, "OptionTypeCheckButton"), [this] { OptionTypeCheckButtonTouch(); });
    OnClick(Find(HeroOptionTypeView, "Back/CloseButton"), [this] { HeroOptionTypeViewCloseTouch(); });
    OnClick(Find(panel, "BackGround/OptionChangeButton"), [this] { HeroOptionChangeTouch(); });
    OnClick(Find(OptionSide(HeroOptionChangeRoot, 0), "SelectButton"), [this] { HeroOptionSelectButtonTouch(0); });
    OnClick(Find(OptionSide(HeroOptionChangeRoot, 1), "SelectButton"), [this] { HeroOptionSelectButtonTouch(1); });
    if (GameObject* content = TypeListContent(HeroOptionTypeView)) {
        Singleton* s = Singleton::instance;
        // Cell i stands for option i, which HeroOptionTypeViewSetting relies on when it fills
        // them.
        for (size_t i = 0; s && i < s->HeroOptionList.size(); ++i)
            engine::Resources::instantiate(w, "ETC/HeroViewOptionCell", content);
        if (auto* layout = content->getComponent<engine::VerticalLayoutGroup>()) layout->applyLayout();
    }
    // Starts with the ranges of the first slot; OptionTypeCheckButtonTouch refills the list for
    // the slot in use.
    HeroOptionTypeViewSetting(0);
    for (size_t k = 0; k < 2; ++k) {
        Show(Find(OptionSide(HeroOptionChangeRoot, k), "SelectButton"), false);
        SetTerm(Find(OptionSide(HeroOptionChangeRoot, k), "TText"), k == 0 ? "CurrentOption" : "NewOption");
    }
}

// Here level is the slot index from 0 to 4, not the hero's level. An unknown option or slot gives
// 0.
float MainScene::SelectHeroOptionChangeLevelCal(int optionid, int level) {
    Singleton* s = Singleton::instance;
    if (!s || optionid < 0 || size_t(optionid) >= s->HeroOptionList.size()) return 0;
    const HeroOptionData& o = s->HeroOptionList[size_t(optionid)];
    switch (level) {
        case 0: return o.OptionMax_1;
        case 1: return o.OptionMax_2;
        case 2: return o.OptionMax_3;
        case 3: return o.OptionMax_4;
        case 4: return o.OptionMax_5;
        default: return 0;
    }
}

// Picks the colour by the quarter of the range reached, with each upper bound belonging to the
// lower colour: 15 of 20 is 0.75 and gets the third, 16 of 20 is 0.8 and gets the fourth. A
// maximum of 0 or less gives the first.
std::string MainScene::OptionValueColorOf(float value, float max) const {
    const float r = max > 0 ? value / max : 0;
    const size_t c = r <= 0.25f ? 0 : r <= 0.5f ? 1 : r <= 0.75f ? 2 : 3;
    return c < OptionValueColor.size() ? OptionValueColor[c] : std::string();
}

// Shows "None" for an option id outside the list. The slot matters for the colour, since the same
// value stands lower in a slot with a larger maximum.
void MainScene::OptionTextView(int slot, GameObject* text, int optionId, float value) {
    Singleton* s = Singleton::instance;
    if (!s || !text || optionId < 0 || size_t(optionId) >= s->HeroOptionList.size()) {
        SetTerm(text, "None");
        return;
    }
    const float max = SelectHeroOptionChangeLevelCal(optionId, slot);
    engine::LocalizedText* label = SetTerm(text, s->HeroOptionList[size_t(optionId)].LocalKey);
    // The colour opened in TAG1 is closed in TAG2, so a term has to place them in that order. A
    // value of 15 with a maximum of 20 gives "<color=#FF9900>15" and then "%</color>".
    label->setParameter("TAG1", OptionValueColorOf(value, max) + formatGeneral(value));
    label->setParameter("TAG2", "%</color>");
}

// Locks and clears all five rows first, then opens those the hero's level allows, so nothing of a
// hero shown before remains.
void MainScene::HeroOptionSetting() {
    const HeroDataSave* save = HeroSaveOf(SelectHeroNum);
    GameObject* last = Child(HeroOptionBack, 4);
    if (GameObject* middle = Find(last, "BackImage3")) {
        // Puts the last row's button, lock and level label at the height of BackImage3.
        for (const char* name : {"OptionChangeButton", "LockImage", "LevelBack"})
            SetLocalY(Find(last, name), middle->localPosition().y);
        Show(middle, true);
    }
    Show(Find(last, "OptionText2"), false);
    for (size_t i = 0; i < 5; ++i) {
        GameObject* row = Child(HeroOptionBack, i);
        Show(Find(row, "OptionText"), false);
        Show(Find(row, "OptionChangeButton"), false);
        Show(Find(row, "LockImage"), true);
        SetTerm(Find(row, "OptionText"), "None");
        SetTerm(Find(row, "OptionText2"), "None");
    }
    // Whole division opens a slot at every second level: level 1 opens none, level 7 three, and
    // level 12 stays at five. Without a save record the count is 0, so the loop below does not
    // touch the null pointer.
    const int open = save ? std::clamp(save->Level / 2, 0, 5) : 0;
    for (int i = 0; i < open; ++i) {
        GameObject* row = Child(HeroOptionBack, size_t(i));
        Show(Find(row, "OptionText"), true);
        Show(Find(row, "OptionChangeButton"), true);
        Show(Find(row, "LockImage"), false);
        if (i < 4) {
            // A value of 0 marks a slot not rolled yet, which keeps the "None" set above.
            if (save->OptionValue[size_t(i)] != 0)
                OptionTextView(i, Find(row, "OptionText"), save->OptionID[size_t(i)], save->OptionValue[size_t(i)]);
        } else {
            // The fifth slot uses entries 4 and 5 of the saved arrays. Testing entry 4 covers
            // both, because the two are rolled and taken together.
            if (save->OptionValue[4] != 0) {
                OptionTextView(4, Find(row, "OptionText"), save->OptionID[4], save->OptionValue[4]);
                OptionTextView(4, Find(row, "OptionText2"), save->OptionID[5], save->OptionValue[5]);
            }
            // Shown as soon as the slot is open, rolled or not; the other rows have no second
            // option to show.
            Show(Find(row, "OptionText2"), true);
        }
    }
}

// Opens the change panel for one slot, counted from 0; a number outside 0 to 4 is ignored.
void MainScene::HeroOptionChangeOpenTouch_Cell(int num) {
    Singleton* s = Singleton::instance;
    if (!s || num < 0 || num > 4) return;
    s->BackButtonState = eMain_HeroPage_HeroInfo_Option;
    s->ButtonSoundSFX();
    Show(HeroOptionChangeRoot, true);
    // The price, the currency, the maximum of a roll and the place it is saved to all follow from
    // this field, so it has to be set before the button is refreshed below.
    SelectHeroOptionChangeLevel = num;
    const HeroDataSave* save = HeroSaveOf(SelectHeroNum);
    GameObject* current = OptionSide(HeroOptionChangeRoot, 0);
    GameObject* fresh = OptionSide(HeroOptionChangeRoot, 1);
    // Both sides are cleared so that a roll left from an earlier visit does not show. The second
    // line is for the fifth slot.
    for (GameObject* side : {current, fresh}) {
        SetTerm(Find(side, "OptionText"), "None");
        SetTerm(Find(side, "OptionText2"), "None");
        Show(Find(side, "OptionText2"), num == 4);
    }
    if (save && save->OptionValue[size_t(num)] != 0) {
        OptionTextView(num, Find(current, "OptionText"), save->OptionID[size_t(num)], save->OptionValue[size_t(num)]);
        if (num == 4) OptionTextView(4, Find(current, "OptionText2"), save->OptionID[5], save->OptionValue[5]);
    }
    if (engine::LocalizedText* level = SetTerm(Find(Child(HeroOptionChangeRoot, 0), "BackGround/LevelText"), "LVOptionChange"))
        level->setParameter("TAG", std::to_string(2 * num + 2));
    HeroOptionChangeButtonSetting();
    // There is nothing to choose until HeroOptionChangeTouch has made a roll.
    for (GameObject* side : {current, fresh}) Show(Find(side, "SelectButton"), false);
}

// The first slot is paid in gold, the others in option scrolls; HeroOptionPrice gives the amount
// in the same currency.
int MainScene::HeroOptionHeld() const {
    Singleton* s = Singleton::instance;
    if (!s) return 0;
    return SelectHeroOptionChangeLevel == 0 ? s->GoldNumber : s->OptionScrollNumber;
}

int MainScene::HeroOptionPrice() const {
    const int slot = std::clamp(SelectHeroOptionChangeLevel, 0, 4);
    return size_t(slot) < OptionChangePrice.size() ? OptionChangePrice[size_t(slot)] : 0;
}

void MainScene::HeroOptionChangeButtonSetting() {
    GameObject* button = Find(Child(HeroOptionChangeRoot, 0), "BackGround/OptionChangeButton");
    GameObject* icons = Find(button, "PriceImage");
    Show(Child(icons, 0), SelectHeroOptionChangeLevel == 0);
    Show(Child(icons, 1), SelectHeroOptionChangeLevel != 0);
    const int held = HeroOptionHeld(), price = HeroOptionPrice();
    SetInteractable(button, held >= price);
    // The colour covers the price alone: 2 held at a price of 3 reads "2 /
    // <color=#FF3333>3</color>", in red.
    SetText(Find(button, "Price"), std::to_string(held) + (held < price ? " / <color=#FF3333>" : " / <color=#00FF00>") +
                                       std::to_string(price) + "</color>");
}

// Rolls, charges, then offers the choice. The price is spent whichever side the player takes, and
// the hero's saved option does not change until HeroOptionSelectButtonTouch.
void MainScene::HeroOptionChangeTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    const int slot = SelectHeroOptionChangeLevel;
    const int price = HeroOptionPrice();
    // The balance is tested here too: the button's state alone must not let a roll go unpaid.
    if (HeroOptionHeld() < price) {
        s->ButtonSoundSFX();
        return;
    }
    s->PlaySFX(s->SoundName_SFX[eSound_옵션변경], s->SFXVolume * 0.35f, false, 1);
    HeroOptionChangeTouch_Code(0);
    // The fifth slot gets a second roll for the same single price.
    if (slot == 4) HeroOptionChangeTouch_Code(1);
    PlayEffect(Find(Child(HeroOptionChangeRoot, 0), "BackGround/OptionChangeEffect"));
    if (slot == 0) {
        s->GoldNumber -= price;
        s->SaveKey(s->GoldNumber_Key);
    } else {
        s->OptionScrollNumber -= price;
        s->SaveKey(s->OptionScrollNumber_Key);
    }
    s->QuestCompleteCode(1, 7, 1);
    // Has to follow the charge, so that the button shows the new balance and locks when it no
    // longer covers another roll.
    HeroOptionChangeButtonSetting();
    AllItemReset();
    for (size_t k = 0; k < 2; ++k) Show(Find(OptionSide(HeroOptionChangeRoot, k), "SelectButton"), true);

    nlohmann::json param = nlohmann::json::object();
    // Both balances are sent, whichever one paid. The quest record goes along because
    // QuestCompleteCode was called just above.
    param[s->GoldNumber_Key] = s->GoldNumber;
    param[s->OptionScrollNumber_Key] = s->OptionScrollNumber;
    param[s->MainQuestNumber_Key] = SavedFields::getJson(*s, s->MainQuestNumber_Key).value_or(nlohmann::json::array());
    ServerDataSave(param, "OptionSave", false);
}

// Lifts a near-maximum roll to the maximum, then rounds to two decimals. With a maximum of 20,
// 19.85 is 0.9925 of it and becomes 20, while 19.7 is 0.985 and stays. A maximum of 0 counts as a
// share of 0.
float MainScene::OptionRollValue(float value, float max) {
    const float r = max != 0 ? value / max : 0;
    engine::logInfo("lobby", "옵션백분율 ", r);
    // A roll within the top percent of the range is worth the maximum itself.
    if (double(r) >= 0.99) {
        value = max;
        engine::logInfo("lobby", "옵션맥스 ", r);
    }
    return float(engine::text::roundHalfEven(value * 100.0f)) / 100.0f;
}

// Makes one roll: i is 0 for the first line and 1 for the second line of the fifth slot. The
// second roll is not compared with the first, so both can name the same option.
void MainScene::HeroOptionChangeTouch_Code(int i) {
    Singleton* s = Singleton::instance;
    if (!s || s->HeroOptionList.empty() || i < 0 || i > 1) return;
    const int slot = SelectHeroOptionChangeLevel;
    engine::Random& random = world().random();
    // The id indexes the list directly below, so it has to stay under the list's size.
    const int id = random.range(0, int(s->HeroOptionList.size()));
    const float max = SelectHeroOptionChangeLevelCal(id, slot);
    // The lower end is the same for every slot; what a later slot changes is the maximum.
    const float value = OptionRollValue(random.range(s->HeroOptionList[size_t(id)].OptionMin, max), max);
    // The roll waits in these two arrays until the player chooses, and a further roll overwrites
    // it.
    OptionId_rand[size_t(i)] = id;
    OptionValue_rand[size_t(i)] = value;
    OptionTextView(slot, Find(OptionSide(HeroOptionChangeRoot, 1), i == 0 ? "OptionText" : "OptionText2"), id, value);
}

// With 1 the waiting roll replaces the hero's option and is saved; with any other number the
// hero's data is left alone.
void MainScene::HeroOptionSelectButtonTouch(int num) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->PlaySFX(s->SoundName_SFX[eSound_옵션변경_선택], s->SFXVolume * 0.4f, false, 1);
    GameObject* effect = Find(Child(HeroOptionChangeRoot, 0), "BackGround/OptionSelectEffect");
    const int slot = std::clamp(SelectHeroOptionChangeLevel, 0, 4);
    if (num == 1) {
        engine::logInfo("lobby", "신규값");
        // The two choices share one effect, which is moved to the chosen side before it plays.
        if (effect) effect->setLocalPosition({0, 0, -100});
        PlayEffect(effect);
        HeroDataSave* save = HeroSaveOf(SelectHeroNum);
        GameObject* current = OptionSide(HeroOptionChangeRoot, 0);
        // Slot 4 runs twice and fills entries 4 and 5; the other slots run once and fill the entry
        // of their own number.
        for (int k = 0; k <= (slot == 4 ? 1 : 0); ++k) {
            OptionTextView(slot, Find(current, k == 0 ? "OptionText" : "OptionText2"), OptionId_rand[size_t(k)],
                           OptionValue_rand[size_t(k)]);
            if (save) {
                save->OptionID[size_t(slot + k)] = OptionId_rand[size_t(k)];
                save->OptionValue[size_t(slot + k)] = OptionValue_rand[size_t(k)];
            }
        }
        // Saved locally first; the server copy is then read back from the saved field.
        s->SaveKey(s->HeroData_Save_Key);
        nlohmann::json param = nlohmann::json::object();
        param[s->HeroData_Save_Key] = SavedFields::getJson(*s, s->HeroData_Save_Key).value_or(nlohmann::json::array());
        ServerDataSave(param, "OptionSave", false);
    } else {
        engine::logInfo("lobby", "현재값");
        if (effect) effect->setLocalPosition({0, 280, -100});
        PlayEffect(effect);
    }
    // Hiding both buttons ends the choice, so one roll is answered once. The option rows of the
    // info panel are then redrawn from the saved data.
    for (size_t k = 0; k < 2; ++k) Show(Find(OptionSide(HeroOptionChangeRoot, k), "SelectButton"), false);
    HeroOptionSetting();
}

// Fills the list with each option's range for one slot, given as an index from 0. It stops at the
// shorter of cells and options.
void MainScene::HeroOptionTypeViewSetting(int level) {
    Singleton* s = Singleton::instance;
    GameObject* content = TypeListContent(HeroOptionTypeView);
    for (size_t i = 0; s && content && i < content->childCount() && i < s->HeroOptionList.size(); ++i) {
        const HeroOptionData& o = s->HeroOptionList[i];
        engine::LocalizedText* label = SetTerm(Find(content->child(i), "OptionText"), o.LocalKey);
        if (!label) continue;
        // The range is split over two tags, with the colour open across both: 1 to 20 gives "1~"
        // and then "20%".
        label->setParameter("TAG1", "<color=#94C8FF>" + formatGeneral(o.OptionMin) + "~");
        label->setParameter("TAG2", formatGeneral(SelectHeroOptionChangeLevelCal(int(i), level)) + "%</color>");
    }
}

void MainScene::OptionTypeCheckButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_HeroPage_HeroInfo_Option_Info;
    s->ButtonSoundSFX();
    Show(HeroOptionTypeView, true);
    // Refilled on each opening, because the maximum depends on the slot chosen in the change
    // panel.
    HeroOptionTypeViewSetting(SelectHeroOptionChangeLevel);
}

void MainScene::HeroOptionTypeViewCloseTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_HeroPage_HeroInfo_Option;
    s->ButtonSoundSFX();
    Show(HeroOptionTypeView, false);
}

// Closing without a choice keeps the hero's option; a roll still waiting is not applied and its
// price is not returned.
void MainScene::HeroOptionCloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_HeroPage_HeroInfo;
    s->ButtonSoundSFX();
    GameObject* back = Find(Child(HeroOptionChangeRoot, 0), "BackGround");
    // The particles are hidden by themselves, so they do not appear when the panel opens again;
    // PlayEffect shows them for the next roll or choice.
    Show(Child(Find(back, "OptionChangeEffect"), 0), false);
    Show(Child(Find(back, "OptionSelectEffect"), 0), false);
    Show(HeroOptionChangeRoot, false);
}
