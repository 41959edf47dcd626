#pragma once
// Templates every scene takes its notices and loading overlay from:
//   "0Function/NoticeRoot"      a canvas "NoticeRoot" with "NoticePopup" (children "TitleText",
//                               "SubText", "NetImage", "OKButton") and "NoticeSimple" ("SubText"),
//                               both hidden
//   "0Function/Canvas_Loading"  a canvas "Canvas_Loading"; child 0 the overlay (hidden), a touch
//                               blocker with a spinner

namespace engine {
class GameObject;
class World;
}

inline constexpr const char* kNoticeRootPath = "0Function/NoticeRoot";
inline constexpr const char* kCanvasLoadingPath = "0Function/Canvas_Loading";

void RegisterNoticeTemplates();
// Puts a copy of each into the active scene; returns "NoticeRoot" / "Canvas_Loading".
engine::GameObject* NoticeRootMake(engine::World& world);
engine::GameObject* CanvasLoadingMake(engine::World& world);
