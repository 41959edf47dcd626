#pragma once
// The short notice "NoticeSimple" under the scene's "NoticeRoot": it unfolds, stays about a
// second and folds away by itself. Callers may overwrite its "SubText" right after the call.
//
//   if (auto* notice = NoticeSimple_Script::Find(world())) notice->NoticeSimple(재화부족);

#include <memory>
#include <string>

#include "core/notices/NoticePopupCodeState.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Tween;
class World;
}

class NoticeSimple_Script : public engine::Behaviour {
public:
    void NoticeSimple(int type);

    // The short notice of the current scene ("NoticeRoot/NoticeSimple"), or nullptr.
    static NoticeSimple_Script* Find(engine::World& world);
    // The term the short notice shows for a code; empty for a code that keeps the text as it is.
    static std::string TermFor(int type);

private:
    // The show running now; a new notice replaces it.
    std::weak_ptr<engine::Tween> latest_;
};
