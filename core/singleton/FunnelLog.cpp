// The first-time funnel's game log. Its callers are in place (the stage start, the tutorials,
// sign-in); what it sends and when comes with the item, quest and funnel bookkeeping.

#include "core/Singleton.h"

void Singleton::InsertLogTutorialComplete(int) {}
