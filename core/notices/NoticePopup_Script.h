#pragma once
// The modal notice "NoticePopup" under the scene's "NoticeRoot": a text picked by notice code,
// closed with its OK button or the lobby's back key. Closing code 2 fades to "LoginScene" through
// the loading screen (the sign-in starts again); any other code just hides the notice.
//
//   if (auto* notice = NoticePopup_Script::Find(world())) notice->NoticePopup(서버와접속끊어짐);

#include <string>

#include "core/notices/NoticePopupCodeState.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class World;
}

class NoticePopup_Script : public engine::Behaviour {
public:
    // The code of the notice shown now (0 until the first call).
    int Type = 0;

    void awake() override;

    void NoticePopup(int type);
    void NoticePopupClose();

    // The modal notice of the current scene ("NoticeRoot/NoticePopup"), or nullptr.
    static NoticePopup_Script* Find(engine::World& world);
    // The term the modal notice shows for a code; empty for a code it has no text for.
    static std::string TermFor(int type);

private:
    bool bound_ = false;
};
