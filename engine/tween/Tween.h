#pragma once
// One tween: a value moving from its current value to a goal over a duration, or a sequence of
// other tweens, intervals and callbacks laid out on a timeline.
//
// Tweens are made by the TweenRunner of a world (TweenRunner.h), which owns and advances them;
// callers keep the returned TweenPtr to kill it or to ask whether it still runs. Settings chain:
//   runner.localMoveX(obj, 2, 0.5f)->setEase(Ease::OutQuad).setLoops(-1, LoopType::Yoyo);
//   auto seq = runner.sequence();
//   seq->append(runner.scaleY(obj, 1, 0.2f)->setEase(Ease::Linear)).appendInterval(0.7f)
//       .appendCallback([] { ... });
//
// A value tween reads its start value when it begins (after its delay; inside a sequence, when
// the sequence reaches it), so chained moves start where the previous one ended.
//
// Loops: a count (1 by default) or -1 for endless. Restart jumps back to the start each loop,
// Yoyo plays every second loop backwards, Incremental adds each loop's change to the last (a
// sequence treats Incremental as Restart). A sequence that restarts rewinds its tweens to their
// start values and plays its callbacks again; backward (yoyo) passes run no callbacks.
//
// A tween holds its targets by weak handle. When one of them is destroyed, the tween (and the
// whole sequence it belongs to) ends quietly: no more values, no callbacks. A target that is
// merely switched off keeps being tweened.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

class GameObject;
class Tween;
class TweenRunner;
struct Motion;
using TweenPtr = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    enum class Kind : uint8_t { Value, Sequence };
    explicit Tween(Kind kind) : kind_(kind) {}
    ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings. Change them before the tween begins.
    Tween& setEase(Ease ease);
    Tween& setDelay(float seconds);
    // loops: the number of plays, or -1 for endless.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    // True: runs in real time, unaffected by the time scale. Only the outermost tween's setting
    // counts; a sequence drives its tweens on its own clock.
    Tween& setUpdate(bool realTime);
    // The goal is added to the start value instead of replacing it.
    Tween& setRelative(bool relative = true);
    Tween& onComplete(std::function<void()> fn);
    // An object the tween belongs to: killTarget finds it by this object, and the tween ends
    // when it is destroyed. Tweens of objects get their object by themselves.
    Tween& setTarget(Object* target);

    // Sequences only; refused with a warning on a value tween or once the sequence has begun.
    // A tween can belong to one sequence and must not have begun yet.
    Tween& append(Tween& tween);
    Tween& join(Tween& tween);  // at the start of the last appended tween
    Tween& insert(float atTime, Tween& tween);
    Tween& append(const TweenPtr& tween) { return tween ? append(*tween) : *this; }
    Tween& join(const TweenPtr& tween) { return tween ? join(*tween) : *this; }
    Tween& insert(float atTime, const TweenPtr& tween) { return tween ? insert(atTime, *tween) : *this; }
    // A built-in move or scale of an object as a step of this sequence (Motion below), played
    // exactly as the same tween appended, joined or inserted would be.
    Tween& append(const Motion& motion);
    Tween& join(const Motion& motion);
    Tween& insert(float atTime, const Motion& motion);
    Tween& appendInterval(float seconds);
    Tween& appendCallback(std::function<void()> fn);
    Tween& insertCallback(float atTime, std::function<void()> fn);

    // Stops without completing and without callbacks. Killing a tween inside a sequence kills the
    // whole sequence.
    void kill();
    // Neither complete nor killed.
    bool isActive() const;
    bool isComplete() const { return complete_; }
    bool isSequence() const { return kind_ == Kind::Sequence; }
    // Seconds of one loop, delay excluded.
    float duration() const { return static_cast<float>(loopDuration()); }
    float delay() const { return static_cast<float>(delay_); }
    int loops() const { return loops_; }

    // How a value tween reads and sets its value. Moves, scales and turns of objects are built in,
    // so making one allocates no callbacks (a damage number makes five per hit); any other value
    // goes through a getter and a setter.
    enum class Drive : uint8_t { Custom, Position, LocalPosition, LocalScale, Rotation, LocalRotation };

private:
    friend class TweenRunner;
    friend struct Motion;
    struct Item {
        double start = 0;
        // A track (below) once shown: its last time.
        double lastT = -1;
        // The nested tween, if any (held by children_): a callback has none, nor has a step made
        // from a Motion. Items hold plain pointers so that building a sequence moves them as
        // plain bytes.
        Tween* tween = nullptr;
        // Held by callbacks_.
        std::function<void()>* callback = nullptr;
        bool fired = false;
        // What the sequence knows of its tween without reading it (only the sequence renders
        // it): whether it has begun, and whether it sits complete at its end since the sequence
        // time `finishedAt`, so later forward steps leave it alone.
        bool begun = false;
        bool finished = false;
        // A built-in move, scale or turn that plays once is played from the item itself, a
        // track: what the tween would read is copied here when it begins (or given by a Motion),
        // so a step reads one item instead of a tween of its own elsewhere in memory.
        bool track = false;
        // The track sits complete at its end (mirrored in the tween, if any, for its callers).
        bool complete = false;
        Drive drive = Drive::Custom;
        int8_t axis = -1;
        bool relative = false;
        bool fastRotate = true;
        Ease ease = Ease::OutQuad;
        // Both set from floats.
        float delay = 0;
        float duration = 0;
        double finishedAt = 0;
        // Set while the sequence's targets, which include it, are known alive.
        GameObject* object = nullptr;
        Weak<GameObject> ref;
        Vector3 from{}, change{}, to{};
    };

    // An object the tween names, and the object of that target when it is a component (else
    // nothing), so a kill by object needs no cast.
    struct Target {
        Weak<Object> ref;
        ObjectId owner;
    };
    // Almost every tween names one object (a sequence of moves of one object names it once), so
    // the first lives in the tween and only further ones cost an allocation.
    class Targets {
    public:
        size_t size() const { return first_.ref.id().valid() ? 1 + (more_ ? more_->size() : 0) : 0; }
        const Target& operator[](size_t i) const { return i == 0 ? first_ : (*more_)[i - 1]; }
        bool contains(const Weak<Object>& ref) const;
        void push_back(const Target& t);
        // Every target's object still lives.
        bool alive() const;

    private:
        Target first_;
        std::unique_ptr<std::vector<Target>> more_;
    };

    double loopDuration() const { return kind_ == Kind::Value ? duration_ : sequenceLength_; }
    double totalDuration() const;
    double slotLength() const { return delay_ + totalDuration(); }
    Tween* root();
    const Tween* root() const;
    bool rootKilled() { return root()->killed_; }
    // Whether the targets still live, asked of the objects only when some object has ended since
    // the last answer (EndedObjects.h): hundreds of tweens step every frame and objects seldom end.
    bool targetsStillAlive();
    void addTarget(const Target& target);
    void addTargets(const Targets& targets);
    bool adopt(Tween& tween, const char* what);
    bool takesMotion(const char* what);
    void addMotion(double start, const Motion& motion);
    void addItem(const Item& item);
    void addTween(double start, Tween& tween);
    // Value tweens: reads the start value (and works out the change), then sets the value for an
    // eased progress plus a number of whole loops already added (Incremental).
    void captureStart();
    void applyValue(float eased, int addedLoops);

    // Advances an outermost tween by `seconds` of its clock.
    void advance(double seconds);
    // Shows the tween at `t` seconds after its delay, crossing loop ends on the way.
    void renderTo(double t);
    // renderTo of a tween that plays more than once, kept out of the way of the common one.
    [[gnu::noinline]] void renderLoops(double t);
    void applyAt(long loop, double local);
    void startLoop();
    void renderSequence(double t);
    // `top` is the outermost tween, which a callback may kill.
    // This and the two track steps are defined inline where the sequence steps (every frame).
    inline bool renderItem(Tween& top, Item& item, double t, bool forward);
    // A track's step to the sequence time `t`, as renderItem does for a tween.
    static inline bool renderTrack(Tween& top, Item& item, double t, bool forward);
    // Shows a track at `ct`, reading its start values first if it has not begun; `object` is its
    // object, or null when it has ended.
    static inline void showTrack(Item& item, GameObject* object, double ct);
    // Turns an item's built-in tween that plays once into a track as it begins.
    static void makeTrack(Item& item);

    // Members in the order a step reads them, so that stepping the hundreds of tweens alive in
    // a busy battle touches few cache lines. The runner keeps each tween at the start of a line;
    // a tween inside a sequence (what a step shows most) reads only the first two lines: flags,
    // timing and its built-in drive. An outermost tween reads its clock and targets next, a
    // sequence its timeline after that; what only building, a begin or an end reads comes last.
    Kind kind_;
    bool nested_ = false;
    bool killed_ = false;
    bool complete_ = false;
    bool begun_ = false;
    bool realTime_ = false;
    Drive drive_ = Drive::Custom;
    // Built-in drives: one axis (0-2) of the vector or all of it (-1).
    int8_t axis_ = -1;
    LoopType loopType_ = LoopType::Restart;
    bool relative_ = false;
    bool fastRotate_ = true;
    // Known to the runner's index by target (TweenRunner::killTarget).
    bool indexed_ = false;
    int loops_ = 1;
    Ease ease_ = Ease::OutQuad;
    double delay_ = 0;
    double duration_ = 0;
    double lastT_ = -1;
    // Built-in drives: the object, and the start and change read when the tween begins (an axis
    // keeps its floats in x).
    Weak<GameObject> object_;
    Vector3 start_{}, delta_{};
    uint64_t createdFrame_ = 0;
    double elapsed_ = 0;
    // The sequence that holds this tween; it tells its tweens when it goes.
    Tween* parent_ = nullptr;
    Targets targets_;
    // The count of ended objects when the targets were last found alive (none yet: never).
    uint64_t aliveAt_ = ~uint64_t{0};
    double sequenceLength_ = 0;
    double sequenceTime_ = 0;
    // Sequences: no item needs a forward step to a time before this one (less the time epsilon).
    double quietBefore_ = -std::numeric_limits<double>::infinity();
    // Sequences: the first item that a forward step may still have to show.
    size_t firstOpen_ = 0;
    std::vector<Item> items_;
    // What the items point to.
    std::vector<TweenPtr> children_;
    std::vector<std::unique_ptr<std::function<void()>>> callbacks_;
    long loop_ = 0;
    // Built-in drives: the goal.
    Vector3 to_{};

    // The runner that made it, told of every target added so it can find tweens by target.
    TweenRunner* runner_ = nullptr;
    double lastAppendStart_ = 0;
    std::function<void()> onComplete_;
    // Custom drive.
    std::function<void(bool relative)> capture_;
    std::function<void(float eased, int addedLoops)> apply_;
};

// A built-in move or scale of an object to be played as a step of a sequence, without a tween of
// its own: cheaper to make and to play than the same tween, with the very same values, as no
// caller can hold it to change or ask it anything later. Given to Tween::append, join or insert:
//   seq->append(Motion::scale(obj, {2, 2, 2}, 0.1f)).insert(0, Motion::localMove(obj, to, 0.2f));
// It eases with the runner's default ease unless given one.
struct Motion {
    static Motion localMove(GameObject* object, Vector3 to, float duration) {
        return {object, Tween::Drive::LocalPosition, -1, to, duration};
    }
    static Motion scale(GameObject* object, Vector3 to, float duration) {
        return {object, Tween::Drive::LocalScale, -1, to, duration};
    }
    static Motion scaleY(GameObject* object, float to, float duration) {
        return {object, Tween::Drive::LocalScale, 1, {to, 0, 0}, duration};
    }
    Motion& setEase(Ease e) {
        ease = e;
        eased = true;
        return *this;
    }

    GameObject* object = nullptr;
    Tween::Drive drive = Tween::Drive::LocalPosition;
    int8_t axis = -1;  // 0-2, or -1 for the whole vector
    Vector3 to{};      // an axis keeps its goal in x
    float duration = 0;
    Ease ease = Ease::OutQuad;
    bool eased = false;
};

}  // namespace engine
