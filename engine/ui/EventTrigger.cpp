#include "engine/ui/EventTrigger.h"

namespace engine {

// An event trigger takes every pointer event that reaches it, bound or not, so a trigger inside a
// scroll view keeps its drags to itself.
bool EventTrigger::handlesPointer(PointerKind) const { return true; }

}  // namespace engine
