#pragma once
// The tweens of one world (world.service<TweenRunner>()): makes them, owns them and advances
// them once per frame in the AfterUpdate phase, in the order they were made.
//
// Clock: game time (scaled, stands still at time scale 0) unless a tween asks for real time
// with setUpdate(true). A tween made during a frame begins in that frame's pass (its start
// values are read then and zero-length steps apply at once) and starts moving with the next
// frame, so a 0.2 s tween ends 0.2 game seconds after it was made.
//
// Widgets and other components are tweened through the generic forms: a getter and a setter of
// a float, vector or colour, with the component as owner (for example an image's alpha or fill
// amount, a canvas group's alpha, a text colour).
//
// Value tweens ease with defaultEase() (OutQuad) unless told otherwise; sequences are linear.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;
class World;

enum class RotateMode {
    Fast,           // the shorter way round on each axis (a half turn goes towards negative angles)
    FastBeyond360,  // exactly from the start angles to the given ones, whole turns included
};

class TweenRunner {
public:
    explicit TweenRunner(World& world);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // Generic tweens. `owner` (may be null) is the tween's target: the object or component whose
    // value moves.
    TweenPtr tweenFloat(Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                        float duration);
    TweenPtr tweenVector2(Object* owner, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
                          float duration);
    TweenPtr tweenVector3(Object* owner, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
                          float duration);
    TweenPtr tweenColor(Object* owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                        float duration);
    // Fade: only the alpha of a colour moves; the other channels are read each step.
    TweenPtr tweenAlpha(Object* owner, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                        float duration);
    // Counters: the value runs from `from` to `to` and is handed to `onUpdate` at every step
    // (rounded half to even for the integer form).
    TweenPtr tweenNumber(Object* owner, float from, float to, float duration, std::function<void(float)> onUpdate);
    TweenPtr tweenInt(Object* owner, int from, int to, float duration, std::function<void(int)> onUpdate);

    // Transforms.
    TweenPtr move(GameObject* object, Vector3 to, float duration);
    TweenPtr moveX(GameObject* object, float to, float duration);
    TweenPtr moveY(GameObject* object, float to, float duration);
    TweenPtr moveZ(GameObject* object, float to, float duration);
    TweenPtr localMove(GameObject* object, Vector3 to, float duration);
    TweenPtr localMoveX(GameObject* object, float to, float duration);
    TweenPtr localMoveY(GameObject* object, float to, float duration);
    TweenPtr localMoveZ(GameObject* object, float to, float duration);
    TweenPtr scale(GameObject* object, Vector3 to, float duration);
    TweenPtr scale(GameObject* object, float uniform, float duration);
    TweenPtr scaleX(GameObject* object, float to, float duration);
    TweenPtr scaleY(GameObject* object, float to, float duration);
    TweenPtr scaleZ(GameObject* object, float to, float duration);
    // Euler angles in degrees. With setRelative() the angles are added to the start angles.
    TweenPtr rotate(GameObject* object, Vector3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);
    TweenPtr localRotate(GameObject* object, Vector3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);

    TweenPtr sequence();

    void kill(const TweenPtr& tween) {
        if (tween) tween->kill();
    }
    // Kills every tween whose targets include `target` or a component of it; returns how many.
    int killTarget(const Object* target);
    void killAll();
    // Outermost tweens still running.
    size_t activeCount() const;

    Ease defaultEase() const { return defaultEase_; }
    void setDefaultEase(Ease ease) { defaultEase_ = ease; }

    void step();

    class Blocks;

private:
    TweenPtr make(Tween::Kind kind, Object* owner);
    template <class T>
    TweenPtr value(Object* owner, std::function<T()> get, std::function<void(T)> set, T to, float duration);
    // A built-in move, scale or turn of an object (`axis` -1 for the whole vector).
    TweenPtr transform(GameObject* object, Tween::Drive drive, int axis, Vector3 to, float duration);
    TweenPtr rotation(GameObject* object, Vector3 eulerTo, float duration, RotateMode mode, bool local);

    friend class Tween;
    // Remembers that `tween` names `target` (and `owner`, the target component's object).
    void indexTarget(Tween& tween, ObjectId target, ObjectId owner);
    void rebuildIndex();
    // Puts the tweens made since the last call into the index, all but those already inside a
    // sequence: a damage number makes a sequence and five tweens for it, and only the sequence
    // can be found by a kill.
    void indexNewTweens();

    World& world_;
    std::shared_ptr<Blocks> blocks_;
    int hook_ = 0;
    // Tweens by the objects they name, so a kill by target looks only at those. Entries of
    // finished tweens stay until a kill of their object or a rebuild, once the index holds far
    // more than the live ones; an object's list keeps its room, as pooled objects come back.
    std::unordered_map<uint64_t, std::vector<std::weak_ptr<Tween>>> byTarget_;
    size_t indexEntries_ = 0;
    // tweens_ from here on were made since the index last looked.
    size_t unindexedFrom_ = 0;
    Ease defaultEase_ = Ease::OutQuad;
    std::vector<TweenPtr> tweens_;
};

}  // namespace engine
