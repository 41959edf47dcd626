/*
 * Plays a self-closing notice: NoticeSimple activates the object, runs one tween sequence on its
 * vertical scale and hides it when the sequence completes. The sequence is kept in latest_ so that
 * the next call can stop it, while the text is set last and does not affect the timing.
 */
#include "core/notices/NoticeSimple_Script.h"

#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"

std::string NoticeSimple_Script::TermFor(int type) {
    switch (type) {
        case 스태미너부족: return "스태미너부족";
        case 아이템부족: return "아이템부족";
        case 재화부족: return "재화부족";
        case 아티팩트장착알림: return "아티팩트장착알림";
        case 아이템이없음: return "아이템이없음";
        case 메일이없음: return "MainScene_Post2";
        case 도전불가: return "도전불가";
        default: return {};
    }
}

NoticeSimple_Script* NoticeSimple_Script::Find(engine::World& world) {
    engine::GameObject* root = world.find("NoticeRoot");
    engine::GameObject* simple = root ? root->findChild("NoticeSimple") : nullptr;
    return simple ? simple->getComponent<NoticeSimple_Script>() : nullptr;
}

void NoticeSimple_Script::NoticeSimple(int type) {
    engine::logInfo("notice", "짧은 알림 코드 ", type);
    engine::GameObject* self = gameObject();
    self->setActive(true);
    // Starts folded flat, so a call during an earlier show unfolds from zero again.
    self->setLocalScale({1, 0, 1});

    auto& tweens = world().service<engine::TweenRunner>();
    // A notice still showing gives way to the new one: two shows fighting over the widget's
    // scale would fold the new text away early.
    if (auto previous = latest_.lock()) previous->kill();
    engine::TweenPtr seq = tweens.sequence();
    // Unfold, hold and fold take 0.2 + 0.7 + 0.2 = 1.1 seconds.
    seq->append(tweens.scaleY(self, 1, 0.2f)).appendInterval(0.7f).append(tweens.scaleY(self, 0, 0.2f));
    // The callback runs later, when the object may already be destroyed, hence the weak handle.
    engine::Weak<engine::GameObject> target = self;
    seq->onComplete([target] {
        if (engine::GameObject* o = target.get()) o->setActive(false);
    });
    latest_ = seq;

    std::string term = TermFor(type);
    if (term.empty()) return;
    if (engine::GameObject* sub = self->findChild("SubText")) engine::LocalizedText::ensure(*sub).setTerm(term);
}
