/*
 * Builds the boss cell as a tree of named objects and later fills it by looking those names up, so
 * a renamed child must change in both places. WorldBossCellShow reads the row and has
 * WorldBossHpViewCal turn hit points and damage into bar values and texts, which SetBar and
 * SetText then apply. Parts that are not found are passed over, so an incomplete cell still shows
 * the rest.
 */
#include "battle/results/records/WorldBossCellView.h"

#include <algorithm>

#include "battle/results/records/ServerRecordSteps.h"
#include "core/ui/UiBuild.h"
#include "core/ui/Widgets.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

using engine::Color;
using engine::GameObject;
using ui::SetText;

namespace {

// The boss type number is appended to this path, so type 2 ends in "Image2".
constexpr const char* kBossPicture = "2Monster/Image_2d/WorldBossMonsterImage";

// Tenths of a percent as text with at most one decimal: 425 -> "42.5", 1000 -> "100".
std::string Tenths(long long t) {
    // Meant for values of 0 or more, as both callers ensure; a negative remainder would put its
    // sign after the point.
    std::string s = std::to_string(t / 10);
    if (t % 10 != 0) s += "." + std::to_string(t % 10);
    return s;
}

// A bar as a slider over a background with a "Fill" image that follows its value.
engine::Slider* MakeBar(GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                        Color back, Color fill) {
    GameObject* bar = ui::MakeImage(parent, name, pos, size, back)->gameObject();
    auto* slider = bar->addComponent<engine::Slider>();
    // The slider only displays a value, so the player must not be able to drag it.
    slider->setInteractable(false);
    engine::Image* f = ui::MakeImage(bar, "Fill", {0, 0}, size, fill);
    f->fillMethod = engine::Image::FillMethod::Horizontal;
    f->setFillAmount(0);
    // The listener holds the fill weakly, so a change that arrives after the image is gone does
    // nothing.
    engine::Weak<engine::Image> ref = f;
    slider->onValueChanged.add([ref](float v) {
        if (engine::Image* i = ref.get()) i->setFillAmount(v);
    });
    return slider;
}

void SetBar(GameObject* o, float v) {
    // A null object or one without a slider is ignored. The fill is given the slider's own value
    // instead of v, so the two agree even if the slider limits what it was given.
    if (auto* s = o ? o->getComponent<engine::Slider>() : nullptr) {
        s->setValue(v);
        // setValue tells the fill only when the value changes; a first 0 must show too.
        if (auto* f = o->findChild("Fill") ? o->findChild("Fill")->getComponent<engine::Image>() : nullptr)
            f->setFillAmount(s->value());
    }
}

}  // namespace

// For 425 of 1000 hit points after 30 damage, the bars are 0.425 and 0.455 and the texts "42.5%"
// and "-3%".
WorldBossHpView WorldBossHpViewCal(long long hp, long long maxHp, long long damage) {
    WorldBossHpView v;
    // Hit points below 0 count as 0, which keeps the bar and the text from going negative.
    const float h = hp > 0 ? static_cast<float>(hp) : 0.0f;
    const float m = static_cast<float>(maxHp);
    if (!(m > 0)) {
        // A row without its full hit points: nothing to measure against.
        v.text = "0%";
        v.damageText = "-0%";
        return v;
    }
    v.bar = h / m;
    // Rounded to whole tenths of a percent. 9999 of 10000 gives 999.9, which rounds to 1000 and
    // would read "100%", hence the correction below.
    const long long left = static_cast<long long>(engine::math::roundHalfEven(h / m * 100.0f * 10.0f));
    v.text = Tenths(left) + "%";
    // Never "100%" for a boss that was hit, never "0%" for one still standing.
    if (h < m && v.text == "100%") v.text = "99%";
    // 1 hit point of 10000 is 0.1 tenths and rounds to 0, so a living boss is lifted to the
    // smallest share that can be shown.
    if (h > 0 && left == 0) v.text = "0.1%";
    // The row holds only the hit points after the fight, so the earlier amount is found by adding
    // the damage back.
    v.barBefore = (h + static_cast<float>(damage)) / m;
    const long long share = static_cast<long long>(engine::math::roundHalfEven(static_cast<float>(damage) / m * 1000.0f));
    // The clamp keeps the text between "-0%" and "-100%", even if the damage exceeds the full hit
    // points.
    v.damageText = "-" + Tenths(std::clamp(share, 0LL, 1000LL)) + "%";
    return v;
}

// Expects a flat row. Numbers that are missing or stored as text read as 0, so a row without
// "BossNumber" is treated as type 0.
void WorldBossCellShow(GameObject* cell, const nlohmann::json& row, long long damage, int typeCount) {
    if (!cell) return;
    const long long type = server_records::WholeNumber(row, "BossNumber");
    engine::logInfo("records", "보스체력: ", server_records::WholeNumber(row, "HP"));
    // The sprite goes on the first child, not on "MonsterImage" itself, which is the frame behind
    // it.
    if (GameObject* picture = cell->find("MonsterCell/MonsterImage") ? cell->find("MonsterCell/MonsterImage")->child(0)
                                                                      : nullptr) {
        // Outside the range the sprite is left as it was, and the rest of the cell is still
        // filled.
        if (type >= 0 && type < typeCount) {
            if (auto* image = picture->getComponent<engine::Image>())
                image->setSprite(kBossPicture + std::to_string(type));
        } else {
            engine::logWarning("records", "보스 종류가 범위 밖: ", type);
        }
    }
    SetText(cell->find("MonsterCell/LevelText"), "Lv" + std::to_string(server_records::WholeNumber(row, "BossLv")));
    if (GameObject* name = cell->findChild("NameText")) {
        // A nickname is shown as written, never as markup.
        if (auto* t = name->getComponent<engine::Text>()) t->richText = false;
        // The type is tested first because get<std::string>() throws on a null or a number.
        const std::string finder = row.contains("FindUserName") && row["FindUserName"].is_string()
                                       ? row["FindUserName"].get<std::string>()
                                       : "";
        engine::LocalizedText::ensure(*name).setParameter("TAG", finder);
    }
    const WorldBossHpView v =
        WorldBossHpViewCal(server_records::WholeNumber(row, "HP"), server_records::WholeNumber(row, "MaxHP"), damage);
    // The texts and the second bar are children of this slider, so without it they are all
    // skipped.
    GameObject* slider = cell->findChild("HPSlider");
    SetBar(slider, v.bar);
    SetText(slider ? slider->findChild("NText") : nullptr, v.text);
    SetBar(slider ? slider->findChild("HPSlider2") : nullptr, v.barBefore);
    SetText(slider ? slider->findChild("NText2") : nullptr, v.damageText);
}

void BuildWorldBossResultCell(GameObject* cell) {
    if (!cell) return;
    ui::MakeImage(cell, "Back", {0, 0}, {560, 100}, Color::bytes(58, 64, 88, 255));
    GameObject* monster = ui::MakeRect(cell, "MonsterCell", {-220, 0}, {96, 96});
    GameObject* frame = ui::MakeImage(monster, "MonsterImage", {0, 0}, {96, 96}, Color::bytes(40, 44, 60))->gameObject();
    // Has to stay the frame's first child, since WorldBossCellShow finds the picture by index.
    ui::MakeImage(frame, "Image", {0, 0}, {88, 88}, Color::white())->raycastTarget = false;
    ui::MakeText(monster, "LevelText", {0, -38}, {96, 24}, "Lv", 20);
    engine::Text* name = ui::MakeText(cell, "NameText", {60, 28}, {400, 36}, "", 24, engine::TextAnchor::MiddleLeft);
    name->richText = false;
    // The term is set once here; WorldBossCellShow later fills only its "TAG" parameter with the
    // finder's name.
    engine::LocalizedText::ensure(*name->gameObject()).setTerm("StageEndBossFinder");
    // The bar before this fight lies under the bar after it, so the fight's share shows as the
    // difference between them.
    engine::Slider* after = MakeBar(cell, "HPSlider", {60, -4}, {400, 28}, Color::bytes(30, 30, 36), Color::bytes(200, 60, 60));
    GameObject* hp = after->gameObject();
    // Its background is clear so that it does not hide the outer bar's. With 0.455 before and
    // 0.425 after, a strip of 0.03 * 400 = 12 units stays visible.
    engine::Slider* before = MakeBar(hp, "HPSlider2", {0, 0}, {400, 28}, Color(0, 0, 0, 0), Color::bytes(240, 170, 60));
    // Drawn first, under the hit points left.
    before->gameObject()->setSiblingIndex(0);
    // Added after both bars, so the texts are drawn over them.
    ui::MakeText(hp, "NText", {-40, 0}, {300, 28}, "", 20);
    ui::MakeText(hp, "NText2", {150, -28}, {120, 24}, "", 18, engine::TextAnchor::MiddleRight, Color::bytes(240, 170, 60));
}
