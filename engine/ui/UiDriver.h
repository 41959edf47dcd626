#pragma once
// Hooks the widget layer into the headless driver:
// - screenPointOf: a widget's rectangle centre (other objects keep the driver's earlier answer);
// - touchAt (used by tap, press, release and drag, which call the target's callbacks
//   themselves): feeds Input and sets pointerOverWidget from hit testing, delivering nothing;
// - "touch X Y": a full touch at a screen point, routed to the topmost widget (press, release and
//   click), or left to the game's own ray casts when no widget is there;
// - "type TEXT": the on-screen keyboard stand-in; the text ("\n" ends the edit) goes to
//   Input::text for one frame, so a focused input field takes it.

namespace engine {

class ScriptRunner;

void attachWidgetsToDriver(ScriptRunner& runner);

}  // namespace engine
