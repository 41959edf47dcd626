#pragma once
// The drawn cards: the face-down cover, laying a card face down and drawing its face.

namespace engine {
class GameObject;
}

// Adds the cover "BuyBackImage" with its two backs "BackImageN" (normal) and "BackImageL"
// (legend), buttons that turn the card, and the "NewBack" mark when the card has none.
engine::GameObject* DrawCardCoverMake(engine::GameObject& card);
// Shows the cover and hides what it covers (heroes: every part of the face; artifacts: the marks
// only, the face lies drawn beneath the cover).
void DrawCardFaceDown(engine::GameObject* card, bool heroes);
// Draws hero or artifact `id` of `tier` on the card's face, still covered.
void DrawCardFace(engine::GameObject* card, bool heroes, int id, int tier);
// Shows the face of a turned card.
void DrawCardFaceUp(engine::GameObject* card, bool heroes);
