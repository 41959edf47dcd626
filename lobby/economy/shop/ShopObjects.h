#pragma once
// The shop page as data: the ticket counters, the countdown, the scrolling page with both draws,
// the gold exchange, the honor, boss and free shops, the common confirm view and the draw's buy
// window; and, on canvases of their own, the draw result view and the odds view. Also the card
// effect templates "99UIEffect/...".

namespace engine {
class GameObject;
class World;
}  // namespace engine

// Fills "ShopBack" under the lobby's menu root.
void ShopPageObjectsMake(engine::GameObject* menu);
// The result view "HeroBuyView" and the odds view "HeroGachaPerView".
void DrawViewObjectsMake(engine::World& world);
// The five card effects, placeholders that glow in the tier's colour.
void RegisterDrawEffectTemplates();
