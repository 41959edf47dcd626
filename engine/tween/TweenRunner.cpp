/*
 * Makes tweens, steps them once per frame after the world's update, and finds them again by the
 * object they move. Every tween made here passes through make(), which puts it at the end of
 * tweens_; step() advances that list in order and then drops the finished, killed and nested ones.
 * Kills only set a flag, and the list shrinks in step() alone. The index by target is filled
 * lazily, before a kill looks something up and before step() erases, because unindexedFrom_ is a
 * position in tweens_ and means nothing once elements have shifted.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// start + delta x f for every kind of tweened value; no clamping, so OutBack can overshoot.
float offset(float start, float delta, float f) { return start + delta * f; }
Vector2 offset(Vector2 start, Vector2 delta, float f) { return start + delta * f; }
Vector3 offset(Vector3 start, Vector3 delta, float f) { return start + delta * f; }
Color offset(Color s, Color d, float f) { return {s.r + d.r * f, s.g + d.g * f, s.b + d.b * f, s.a + d.a * f}; }

// Counterpart of offset(): start plus this difference gives the end value again at f = 1.
float difference(float a, float b) { return a - b; }
Vector2 difference(Vector2 a, Vector2 b) { return a - b; }
Vector3 difference(Vector3 a, Vector3 b) { return a - b; }
Color difference(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }

}  // namespace

TweenRunner::TweenRunner(World& world) : world_(world), blocks_(std::make_shared<Blocks>()) {
    // The hook captures this, so it may not outlive the runner.
    hook_ = world_.addHook(World::Phase::AfterUpdate, [this] { step(); });
}

// Uses world_, so the world must still exist when the runner is destroyed.
TweenRunner::~TweenRunner() { world_.removeHook(hook_); }

// Tweens come and go by the thousand in a busy battle (seven for every damage number), so their
// blocks are kept for the next ones instead of going back to the heap. Each block holds one
// tween with its count; the pool lives as long as the last tween made from it.
class TweenRunner::Blocks {
public:
    Blocks() = default;
    Blocks(const Blocks&) = delete;
    Blocks& operator=(const Blocks&) = delete;
    // Only idle blocks are on the list. None can still be in use here, because each live tween's
    // control block holds a shared pointer to this pool through its allocator.
    ~Blocks() {
        while (free_) {
            Node* n = free_;
            free_ = n->next;
            ::operator delete(n, kAlign);
        }
    }
    // Blocks start on a cache line, so a tween's first members (what a step reads) share as few
    // lines as they can.
    void* take(size_t bytes) {
        // The most recently returned block goes out first. Requests of another size never touch
        // the list, since its blocks carry no size of their own.
        if (bytes == size_ && free_) {
            Node* n = free_;
            free_ = n->next;
            --count_;
            return n;
        }
        // The first request large enough to hold a link fixes the one pooled size. If that is 400
        // bytes, a later request for 96 goes to the heap and give() returns it there.
        if (size_ == 0 && bytes >= sizeof(Node)) size_ = bytes;
        return ::operator new(bytes, kAlign);
    }
    void give(void* p, size_t bytes) {
        // count_ is the number of idle blocks, not of live tweens, so the cap limits only the
        // memory kept in reserve.
        if (bytes != size_ || count_ >= kKeep) {
            ::operator delete(p, kAlign);
            return;
        }
        // The link is written into the dead block itself, so the list needs no memory of its own.
        Node* n = static_cast<Node*>(p);
        n->next = free_;
        free_ = n;
        ++count_;
    }

private:
    struct Node {
        Node* next;
    };
    // Far more than a battle has alive at once.
    static constexpr size_t kKeep = 8192;
    // Has to be passed to delete as well as to new, since aligned memory must be released through
    // the aligned form.
    static constexpr std::align_val_t kAlign{64};
    size_t size_ = 0;
    size_t count_ = 0;
    Node* free_ = nullptr;
};

namespace {

// Lets std::allocate_shared put a tween and its reference counts into one pooled block. The
// library rebinds it to its own combined type, so the size the pool sees is larger than
// sizeof(Tween).
template <class T>
struct BlockAllocator {
    using value_type = T;
    std::shared_ptr<TweenRunner::Blocks> blocks;
    explicit BlockAllocator(std::shared_ptr<TweenRunner::Blocks> b) : blocks(std::move(b)) {}
    template <class U>
    BlockAllocator(const BlockAllocator<U>& o) : blocks(o.blocks) {}  // NOLINT: rebinding
    T* allocate(size_t n) {
        // Holds for both paths below: the pool aligns more strictly than this, and plain operator
        // new aligns to exactly this much.
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        return static_cast<T*>(n == 1 ? blocks->take(sizeof(T)) : ::operator new(n * sizeof(T)));
    }
    // Must branch on n just as allocate() does, because the two paths use different forms of new
    // and delete.
    void deallocate(T* p, size_t n) {
        if (n == 1) blocks->give(p, sizeof(T));
        else ::operator delete(p);
    }
    template <class U>
    bool operator==(const BlockAllocator<U>& o) const {
        // Equal allocators can release each other's memory, which is true only when they share a
        // pool.
        return blocks == o.blocks;
    }
};

}  // namespace

TweenPtr TweenRunner::make(Tween::Kind kind, Object* owner) {
    auto tw = std::allocate_shared<Tween>(BlockAllocator<Tween>(blocks_), kind);
    tw->runner_ = this;
    // step() compares this with the current frame to give a new tween no time in the frame it was
    // made.
    tw->createdFrame_ = world_.time().frameCount;
    tw->ease_ = kind == Tween::Kind::Sequence ? Ease::Linear : defaultEase_;
    if (owner) tw->setTarget(owner);
    // May happen inside a callback during step(), where growth can move the array; step()
    // therefore goes by index and not by iterator.
    tweens_.push_back(tw);
    return tw;
}

// Builds a tween from two closures. Nothing is read here: capture_ takes the start value when it
// is called, and apply_ turns the eased fraction into a value. From 2 to 10 the start is 2 and the
// delta 8, so 0.25 sets 4, and with one added loop it sets 12. When relative, 10 is itself the
// delta and the end is 12.
template <class T>
TweenPtr TweenRunner::value(Object* owner, std::function<T()> get, std::function<void(T)> set, T to, float duration) {
    auto tw = make(Tween::Kind::Value, owner);
    // A negative duration counts as zero.
    tw->duration_ = std::max(0.0f, duration);
    struct Span {
        T start{};
        T delta{};
    };
    // Shared because capture_ writes what apply_ reads, and each closure owns its own copies.
    auto span = std::make_shared<Span>();
    tw->capture_ = [span, get = std::move(get), to](bool relative) {
        span->start = get();
        span->delta = relative ? to : difference(to, span->start);
    };
    tw->apply_ = [span, set = std::move(set)](float eased, int addedLoops) {
        set(offset(span->start, span->delta, eased + static_cast<float>(addedLoops)));
    };
    return tw;
}

TweenPtr TweenRunner::tweenFloat(Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                                 float duration) {
    return value<float>(owner, std::move(get), std::move(set), to, duration);
}

TweenPtr TweenRunner::tweenVector2(Object* owner, std::function<Vector2()> get, std::function<void(Vector2)> set,
                                   Vector2 to, float duration) {
    return value<Vector2>(owner, std::move(get), std::move(set), to, duration);
}

TweenPtr TweenRunner::tweenVector3(Object* owner, std::function<Vector3()> get, std::function<void(Vector3)> set,
                                   Vector3 to, float duration) {
    return value<Vector3>(owner, std::move(get), std::move(set), to, duration);
}

TweenPtr TweenRunner::tweenColor(Object* owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                                 float duration) {
    return value<Color>(owner, std::move(get), std::move(set), to, duration);
}

TweenPtr TweenRunner::tweenAlpha(Object* owner, std::function<Color()> get, std::function<void(Color)> set,
                                 float alpha, float duration) {
    // Both closures need the getter: one for the start alpha, the other to fetch the current
    // colour before replacing its alpha.
    auto getAlpha = [get] { return get().a; };
    auto setAlpha = [get, set](float a) {
        Color c = get();
        c.a = a;
        set(c);
    };
    return value<float>(owner, getAlpha, setAlpha, alpha, duration);
}

TweenPtr TweenRunner::tweenNumber(Object* owner, float from, float to, float duration,
                                  std::function<void(float)> onUpdate) {
    // There is no property behind a plain number, so this float stands in for one. The first
    // capture reads `from`; a later capture would read the last value that was set.
    auto current = std::make_shared<float>(from);
    return value<float>(
        owner, [current] { return *current; },
        [current, onUpdate = std::move(onUpdate)](float v) {
            *current = v;
            // The value is stored even without a callback.
            if (onUpdate) onUpdate(v);
        },
        to, duration);
}

TweenPtr TweenRunner::tweenInt(Object* owner, int from, int to, float duration, std::function<void(int)> onUpdate) {
    // Runs on floats, which hold whole numbers exactly up to 16777216. Neighbouring steps can
    // round to the same integer, so the callback may get one value several times.
    return tweenNumber(owner, static_cast<float>(from), static_cast<float>(to), duration,
                       [onUpdate = std::move(onUpdate)](float v) {
                           if (onUpdate) onUpdate(math::roundToInt(v));
                       });
}

// ---- transforms -------------------------------------------------------------------------------

TweenPtr TweenRunner::transform(GameObject* object, Tween::Drive drive, int axisIndex, Vector3 to, float duration) {
    // No owner is passed, because the target is added by hand below. A null object gives a tween
    // without targets.
    auto tw = make(Tween::Kind::Value, nullptr);
    // An object is no component: it is its own and only target.
    if (object) tw->addTarget({Weak<Object>(object), ObjectId{}});
    tw->duration_ = std::max(0.0f, duration);
    // These fields take the place of the capture_ and apply_ closures that value() sets, so a
    // transform tween needs no allocation for them.
    tw->drive_ = drive;
    tw->axis_ = static_cast<int8_t>(axisIndex);
    tw->object_ = object;
    tw->to_ = to;
    return tw;
}

TweenPtr TweenRunner::move(GameObject* o, Vector3 to, float d) { return transform(o, Tween::Drive::Position, -1, to, d); }
TweenPtr TweenRunner::localMove(GameObject* o, Vector3 to, float d) { return transform(o, Tween::Drive::LocalPosition, -1, to, d); }
TweenPtr TweenRunner::scale(GameObject* o, Vector3 to, float d) { return transform(o, Tween::Drive::LocalScale, -1, to, d); }
TweenPtr TweenRunner::scale(GameObject* o, float uniform, float d) { return scale(o, Vector3{uniform, uniform, uniform}, d); }

// One axis of the world position, the local position or the local scale; the other axes keep
// whatever they have at each step, so tweens of different axes combine.
TweenPtr TweenRunner::moveX(GameObject* o, float to, float d) { return transform(o, Tween::Drive::Position, 0, {to, 0, 0}, d); }
// The goal travels in the first component for Y and Z too; the axis index alone says where it
// belongs.
TweenPtr TweenRunner::moveY(GameObject* o, float to, float d) { return transform(o, Tween::Drive::Position, 1, {to, 0, 0}, d); }
TweenPtr TweenRunner::moveZ(GameObject* o, float to, float d) { return transform(o, Tween::Drive::Position, 2, {to, 0, 0}, d); }
TweenPtr TweenRunner::localMoveX(GameObject* o, float to, float d) { return transform(o, Tween::Drive::LocalPosition, 0, {to, 0, 0}, d); }
TweenPtr TweenRunner::localMoveY(GameObject* o, float to, float d) { return transform(o, Tween::Drive::LocalPosition, 1, {to, 0, 0}, d); }
TweenPtr TweenRunner::localMoveZ(GameObject* o, float to, float d) { return transform(o, Tween::Drive::LocalPosition, 2, {to, 0, 0}, d); }
TweenPtr TweenRunner::scaleX(GameObject* o, float to, float d) { return transform(o, Tween::Drive::LocalScale, 0, {to, 0, 0}, d); }
TweenPtr TweenRunner::scaleY(GameObject* o, float to, float d) { return transform(o, Tween::Drive::LocalScale, 1, {to, 0, 0}, d); }
TweenPtr TweenRunner::scaleZ(GameObject* o, float to, float d) { return transform(o, Tween::Drive::LocalScale, 2, {to, 0, 0}, d); }

TweenPtr TweenRunner::rotation(GameObject* object, Vector3 eulerTo, float duration, RotateMode mode, bool local) {
    auto tw = transform(object, local ? Tween::Drive::LocalRotation : Tween::Drive::Rotation, -1, eulerTo, duration);
    tw->fastRotate_ = mode == RotateMode::Fast;
    return tw;
}

TweenPtr TweenRunner::rotate(GameObject* o, Vector3 e, float d, RotateMode m) { return rotation(o, e, d, m, false); }
TweenPtr TweenRunner::localRotate(GameObject* o, Vector3 e, float d, RotateMode m) { return rotation(o, e, d, m, true); }

TweenPtr TweenRunner::sequence() { return make(Tween::Kind::Sequence, nullptr); }

// ---- control ----------------------------------------------------------------------------------

namespace {
// Slot in the upper half, generation in the lower: slot 3 with generation 2 gives
// 0x0000000300000002. Ids that share a slot but differ in generation get different lists.
uint64_t IndexKey(ObjectId id) { return (uint64_t(id.slot) << 32) | id.generation; }
}  // namespace

// The entries are weak, so the index keeps no tween alive. It does hold on to the memory: a block
// goes back to the pool only when the last weak entry for its tween is gone too.
void TweenRunner::indexTarget(Tween& tween, ObjectId target, ObjectId owner) {
    std::weak_ptr<Tween> self = tween.weak_from_this();
    if (target.valid()) {
        byTarget_[IndexKey(target)].push_back(self);
        // Has to match the total length of all lists, since step() decides from it when to
        // rebuild.
        ++indexEntries_;
    }
    if (owner.valid()) {
        byTarget_[IndexKey(owner)].push_back(self);
        ++indexEntries_;
    }
}

void TweenRunner::indexNewTweens() {
    for (size_t i = unindexedFrom_; i < tweens_.size(); ++i) {
        Tween& tw = *tweens_[i];
        // A tween already indexed would get double entries. A nested one is passed over for good,
        // as unindexedFrom_ moves beyond it.
        if (tw.indexed_ || tw.nested_) continue;
        tw.indexed_ = true;
        for (size_t k = 0; k < tw.targets_.size(); ++k) indexTarget(tw, tw.targets_[k].ref.id(), tw.targets_[k].owner);
    }
    unindexedFrom_ = tweens_.size();
}

void TweenRunner::rebuildIndex() {
    // The lists of objects that are tweened again and again (pooled damage numbers) keep their
    // room; only the entries go.
    for (auto it = byTarget_.begin(); it != byTarget_.end();) {
        // A list already empty has gained nothing since it was last cleared, so its key goes. An
        // object that is no longer tweened thus loses its list at the second rebuild, not the
        // first.
        if (it->second.empty()) it = byTarget_.erase(it);
        else (it++)->second.clear();
    }
    indexEntries_ = 0;
    for (auto& tw : tweens_) {
        if (tw->nested_ || !tw->isActive()) continue;
        tw->indexed_ = true;
        for (size_t k = 0; k < tw->targets_.size(); ++k)
            indexTarget(*tw, tw->targets_[k].ref.id(), tw->targets_[k].owner);
    }
    unindexedFrom_ = tweens_.size();
}

// Only marks tweens and leaves tweens_ alone, so it can be called from a callback during step(); a
// marked tween whose turn is still to come is then skipped. A tween listed twice under the object
// counts once, because its second entry is found inactive.
int TweenRunner::killTarget(const Object* target) {
    if (!target) return 0;
    // Without this, tweens made since the last step would be missed.
    indexNewTweens();
    auto it = byTarget_.find(IndexKey(target->id()));
    if (it == byTarget_.end()) return 0;
    int n = 0;
    auto& entries = it->second;
    for (size_t e = 0; e < entries.size();) {
        TweenPtr tw = entries[e].lock();
        if (!tw || !tw->isActive()) {
            // Finished or gone: drop the entry while we are here.
            entries[e] = std::move(entries.back());
            // The last entry has taken this place, so e stays where it is and looks at that one
            // next.
            entries.pop_back();
            --indexEntries_;
            continue;
        }
        ++e;
        // It may have joined a sequence after it was indexed; such a tween is not killed on its
        // own.
        if (tw->nested_) continue;
        // An entry shows only that the tween was filed under this object, so its present targets
        // decide.
        for (size_t k = 0; k < tw->targets_.size(); ++k) {
            const auto& t = tw->targets_[k];
            // A component of the object counts while it lives.
            const bool match = t.ref.id() == target->id() || (t.owner == target->id() && t.ref.get());
            if (match) {
                tw->killed_ = true;
                ++n;
                break;
            }
        }
    }
    return n;
}

// Nested tweens are marked as well. The list itself is emptied by the next step().
void TweenRunner::killAll() {
    for (auto& tw : tweens_) tw->killed_ = true;
}

size_t TweenRunner::activeCount() const {
    size_t n = 0;
    for (auto& tw : tweens_)
        if (!tw->nested_ && tw->isActive()) ++n;
    return n;
}

void TweenRunner::step() {
    const Time& time = world_.time();
    // Tweens made by callbacks during the pass wait for the next frame.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // Held by tweens_, which only grows during the pass, so the tween outlives its step.
        Tween* tw = tweens_[i].get();
        // An outermost tween is its own root, so this is isActive().
        if (tw->nested_ || tw->killed_ || tw->complete_) continue;
        double dt = 0;
        // In its first frame a tween is still advanced, but by 0.
        if (tw->createdFrame_ != time.frameCount) dt = tw->realTime_ ? time.unscaledDeltaTime : time.deltaTime;
        tw->advance(dt);
    }
    // Must come before the erase, which shifts positions and would make unindexedFrom_ point at
    // the wrong tween.
    indexNewTweens();
    // The survivors keep their order, and so the order in which they are stepped. Nested tweens
    // leave this list too.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const TweenPtr& t) { return t->nested_ || t->killed_ || t->complete_; }),
                  tweens_.end());
    unindexedFrom_ = tweens_.size();
    // With 100 tweens left, a rebuild comes above 656 entries or 1424 lists. The fixed parts keep
    // a nearly empty runner from rebuilding over a handful of stale entries.
    if (indexEntries_ > 4 * tweens_.size() + 256 || byTarget_.size() > 4 * tweens_.size() + 1024) rebuildIndex();
}

}  // namespace engine
