#include "engine/tween/Tween.h"

#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/core/EndedObjects.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Frame deltas are floats summed in doubles; an end this close counts as reached.
constexpr double kTimeEpsilon = 1e-6;
// More loop ends than this in one frame means a loop far shorter than a frame; the rest are
// jumped over.
constexpr long kMaxLoopsPerStep = 1000;

// Angle difference folded into [-180, 180).
float shortAngle(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

float& component(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// A built-in drive's start value and change, read when it begins (tweens and tracks alike).
inline void captureDrive(Tween::Drive drive, int axis, bool relative, bool fastRotate, GameObject* o,
                         const Vector3& to, Vector3& start, Vector3& delta) {
    using Drive = Tween::Drive;
    if (drive == Drive::Rotation || drive == Drive::LocalRotation) {
        start = o ? (drive == Drive::LocalRotation ? o->localEulerAngles() : o->eulerAngles()) : Vector3{};
        if (relative) {
            delta = to;
        } else if (fastRotate) {
            Vector3 d = to - start;
            delta = {shortAngle(d.x), shortAngle(d.y), shortAngle(d.z)};
        } else {
            delta = to - start;
        }
        return;
    }
    Vector3 now;
    if (!o) now = drive == Drive::LocalScale && axis < 0 ? Vector3::one() : Vector3{};
    else if (drive == Drive::LocalScale) now = o->localScale();
    else if (drive == Drive::LocalPosition) now = o->localPosition();
    else now = o->position();
    if (axis < 0) {
        start = now;
        delta = relative ? to : to - start;
    } else {
        start.x = component(now, axis);
        delta.x = relative ? to.x : to.x - start.x;
    }
}

// Sets a built-in drive's value for an eased progress plus whole loops already added.
[[gnu::always_inline]] inline void applyDrive(Tween::Drive drive, int axis, GameObject& o, const Vector3& start, const Vector3& delta,
                       float eased, int addedLoops) {
    using Drive = Tween::Drive;
    const float f = eased + static_cast<float>(addedLoops);
    if (drive == Drive::Rotation || drive == Drive::LocalRotation) {
        Quaternion q = Quaternion::euler(start + delta * f);
        if (drive == Drive::LocalRotation) o.setLocalRotation(q);
        else o.setRotation(q);
        return;
    }
    Vector3 v;
    if (axis < 0) {
        v = start + delta * f;
    } else {
        // The other axes keep whatever they have now, so tweens of different axes combine.
        v = drive == Drive::LocalScale ? o.localScale() : drive == Drive::LocalPosition ? o.localPosition() : o.position();
        component(v, axis) = start.x + delta.x * f;
    }
    if (drive == Drive::LocalScale) o.setLocalScale(v);
    else if (drive == Drive::LocalPosition) o.setLocalPosition(v);
    else o.setPosition(v);
}
}  // namespace

// ---- settings ---------------------------------------------------------------------------------

Tween& Tween::setEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::setUpdate(bool realTime) {
    realTime_ = realTime;
    return *this;
}

Tween& Tween::setRelative(bool relative) {
    relative_ = relative;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

Tween& Tween::setTarget(Object* target) {
    if (!target) return *this;
    const auto* c = dynamic_cast<const Component*>(target);
    const GameObject* owner = c ? c->gameObject() : nullptr;
    addTarget({Weak<Object>(target), owner ? owner->id() : ObjectId{}});
    return *this;
}

bool Tween::Targets::contains(const Weak<Object>& ref) const {
    if (!first_.ref.id().valid()) return false;
    if (first_.ref == ref) return true;
    if (more_)
        for (const Target& t : *more_)
            if (t.ref == ref) return true;
    return false;
}

void Tween::Targets::push_back(const Target& t) {
    if (!first_.ref.id().valid()) {
        first_ = t;
        return;
    }
    if (!more_) more_ = std::make_unique<std::vector<Target>>();
    more_->push_back(t);
}

bool Tween::Targets::alive() const {
    if (!first_.ref.id().valid()) return true;
    if (!first_.ref) return false;
    if (more_)
        for (const Target& t : *more_)
            if (!t.ref) return false;
    return true;
}

void Tween::addTarget(const Target& target) {
    for (Tween* t = this; t; t = t->parent_) {
        // A sequence of moves of one object names it once: it is checked once per step.
        if (t->targets_.contains(target.ref)) continue;
        t->targets_.push_back(target);
        t->aliveAt_ = ~uint64_t{0};
        if (t->runner_ && t->indexed_) t->runner_->indexTarget(*t, target.ref.id(), target.owner);
    }
}

void Tween::addTargets(const Targets& targets) {
    for (size_t k = 0; k < targets.size(); ++k) addTarget(targets[k]);
}

Tween::~Tween() {
    // A caller may keep one of our tweens longer than we live.
    for (const TweenPtr& child : children_)
        if (child->parent_ == this) child->parent_ = nullptr;
}

// ---- sequences --------------------------------------------------------------------------------

bool Tween::adopt(Tween& tween, const char* what) {
    if (!takesMotion(what)) return false;
    if (tween.nested_ || tween.begun_ || tween.killed_) {
        logWarning("tween", what, ": the tween already runs or belongs to a sequence");
        return false;
    }
    for (const Tween* t = this; t; t = t->parent_)
        if (t == &tween) {
            logWarning("tween", what, ": a sequence cannot contain itself");
            return false;
        }
    if (tween.loops_ < 0) {
        logWarning("tween", what, ": an endless tween plays once inside a sequence");
        tween.loops_ = 1;
    }
    tween.nested_ = true;
    tween.parent_ = this;
    addTargets(tween.targets_);
    return true;
}

void Tween::addItem(const Item& item) {
    static_assert(std::is_trivially_copyable_v<Item>, "items move as plain bytes");
    // Kept in order of start; an item starting with others goes after them.
    // Room for a damage number's five tweens and a callback at once, so building one grows it once.
    if (items_.empty()) items_.reserve(6);
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](double start, const Item& i) { return start < i.start; });
    items_.insert(at, item);
}

void Tween::addTween(double start, Tween& tween) {
    Item item;
    item.start = start;
    item.tween = &tween;
    children_.push_back(tween.shared_from_this());
    addItem(item);
}

Tween& Tween::append(Tween& tween) {
    if (!adopt(tween, "append")) return *this;
    double start = sequenceLength_;
    lastAppendStart_ = start;
    sequenceLength_ = std::max(sequenceLength_, start + tween.slotLength());
    addTween(start, tween);
    return *this;
}

Tween& Tween::join(Tween& tween) {
    if (!adopt(tween, "join")) return *this;
    double start = lastAppendStart_;
    sequenceLength_ = std::max(sequenceLength_, start + tween.slotLength());
    addTween(start, tween);
    return *this;
}

Tween& Tween::insert(float atTime, Tween& tween) {
    if (!adopt(tween, "insert")) return *this;
    double start = std::max(0.0f, atTime);
    sequenceLength_ = std::max(sequenceLength_, start + tween.slotLength());
    addTween(start, tween);
    return *this;
}

bool Tween::takesMotion(const char* what) {
    if (kind_ != Kind::Sequence) {
        logWarning("tween", what, ": only a sequence takes other tweens");
        return false;
    }
    if (begun_) {
        logWarning("tween", what, ": the sequence has already begun");
        return false;
    }
    return true;
}

void Tween::addMotion(double start, const Motion& motion) {
    // What the same tween would hold: made by the runner (its default ease), named by its object.
    if (motion.object) addTarget({Weak<Object>(motion.object), ObjectId{}});
    Item item;
    item.start = start;
    item.track = true;
    item.drive = motion.drive;
    item.axis = motion.axis;
    item.ease = motion.eased || !runner_ ? motion.ease : runner_->defaultEase();
    item.duration = std::max(0.0f, motion.duration);
    item.object = motion.object;
    item.ref = motion.object;
    item.to = motion.to;
    addItem(item);
}

Tween& Tween::append(const Motion& motion) {
    if (!takesMotion("append")) return *this;
    double start = sequenceLength_;
    lastAppendStart_ = start;
    sequenceLength_ = std::max(sequenceLength_, start + static_cast<double>(std::max(0.0f, motion.duration)));
    addMotion(start, motion);
    return *this;
}

Tween& Tween::join(const Motion& motion) {
    if (!takesMotion("join")) return *this;
    double start = lastAppendStart_;
    sequenceLength_ = std::max(sequenceLength_, start + static_cast<double>(std::max(0.0f, motion.duration)));
    addMotion(start, motion);
    return *this;
}

Tween& Tween::insert(float atTime, const Motion& motion) {
    if (!takesMotion("insert")) return *this;
    double start = std::max(0.0f, atTime);
    sequenceLength_ = std::max(sequenceLength_, start + static_cast<double>(std::max(0.0f, motion.duration)));
    addMotion(start, motion);
    return *this;
}

Tween& Tween::appendInterval(float seconds) {
    if (kind_ != Kind::Sequence || begun_) {
        logWarning("tween", "appendInterval: not a sequence that is still being built");
        return *this;
    }
    sequenceLength_ += std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::appendCallback(std::function<void()> fn) { return insertCallback(static_cast<float>(sequenceLength_), std::move(fn)); }

Tween& Tween::insertCallback(float atTime, std::function<void()> fn) {
    if (kind_ != Kind::Sequence || begun_) {
        logWarning("tween", "a callback goes only into a sequence that is still being built");
        return *this;
    }
    double start = std::max(0.0f, atTime);
    sequenceLength_ = std::max(sequenceLength_, start);
    Item item;
    item.start = start;
    if (fn) callbacks_.push_back(std::make_unique<std::function<void()>>(std::move(fn)));
    else callbacks_.push_back(std::make_unique<std::function<void()>>([] {}));
    item.callback = callbacks_.back().get();
    addItem(item);
    return *this;
}

// ---- state ------------------------------------------------------------------------------------

Tween* Tween::root() {
    Tween* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

const Tween* Tween::root() const { return const_cast<Tween*>(this)->root(); }

void Tween::kill() { root()->killed_ = true; }

bool Tween::isActive() const { return !killed_ && !complete_ && !root()->killed_; }

double Tween::totalDuration() const {
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return loopDuration() * loops_;
}

bool Tween::targetsStillAlive() {
    if (aliveAt_ == detail::endedObjects) return true;
    if (!targets_.alive()) return false;
    aliveAt_ = detail::endedObjects;
    return true;
}

// ---- playing ----------------------------------------------------------------------------------

void Tween::advance(double seconds) {
    if (!targetsStillAlive()) {
        killed_ = true;
        return;
    }
    elapsed_ += seconds;
    double t = elapsed_ - delay_;
    if (t < -kTimeEpsilon) return;
    t = std::max(t, 0.0);
    if (!begun_ && loops_ < 0 && loopDuration() <= 0) {
        // An endless loop of nothing would spin for ever within one frame.
        logWarning("tween", "an endless tween without duration plays once");
        loops_ = 1;
    }
    double total = totalDuration();
    bool done = t >= total - kTimeEpsilon;
    if (done) t = total;
    renderTo(t);
    if (killed_ || !done) return;
    complete_ = true;
    if (onComplete_ && targetsStillAlive()) onComplete_();
}

void Tween::renderTo(double t) {
    if (!begun_) {
        begun_ = true;
        loop_ = 0;
        if (kind_ == Kind::Value) captureStart();
    }
    const double d = loopDuration();
    if (loops_ == 1) {
        // One play (almost every tween): no loop ends to cross, the time within the loop is the
        // time itself, and the first loop plays forwards whatever the loop type (applyAt(0, t)).
        t = std::clamp(t, 0.0, d);
        const double progress = d > 0 ? t / d : 1.0;
        const float eased = evaluateEase(ease_, static_cast<float>(progress));
        if (kind_ == Kind::Value) applyValue(eased, 0);
        else renderSequence(std::clamp(static_cast<double>(eased) * d, 0.0, d));
        lastT_ = t;
        return;
    }
    renderLoops(t);
}

void Tween::renderLoops(double t) {
    const double d = loopDuration();
    t = std::clamp(t, 0.0, totalDuration());
    long k = 0;
    double local = 0;
    if (d > 0) {
        k = static_cast<long>(std::floor(t / d));
        if (loops_ >= 0 && k >= loops_) k = loops_ - 1;
        local = std::clamp(t - static_cast<double>(k) * d, 0.0, d);
    } else {
        k = loops_ > 0 ? loops_ - 1 : 0;
    }
    if (k - loop_ > kMaxLoopsPerStep) loop_ = k - kMaxLoopsPerStep;
    while (loop_ < k) {
        applyAt(loop_, d);
        if (rootKilled()) return;
        ++loop_;
        startLoop();
        if (rootKilled()) return;
    }
    while (loop_ > k) {
        applyAt(loop_, 0);
        if (rootKilled()) return;
        --loop_;
    }
    applyAt(loop_, local);
    lastT_ = t;
}

void Tween::applyAt(long loop, double local) {
    const double d = loopDuration();
    bool reversed = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    double pos = reversed ? d - local : local;
    double progress = d > 0 ? pos / d : (reversed ? 0.0 : 1.0);
    float eased = evaluateEase(ease_, static_cast<float>(progress));
    if (kind_ == Kind::Value) {
        applyValue(eased, loopType_ == LoopType::Incremental ? static_cast<int>(loop) : 0);
    } else {
        renderSequence(std::clamp(static_cast<double>(eased) * d, 0.0, d));
    }
}

void Tween::captureStart() {
    if (drive_ == Drive::Custom) {
        if (capture_) capture_(relative_);
        return;
    }
    captureDrive(drive_, axis_, relative_, fastRotate_, object_.get(), to_, start_, delta_);
}

void Tween::applyValue(float eased, int addedLoops) {
    if (drive_ == Drive::Custom) {
        if (apply_) apply_(eased, addedLoops);
        return;
    }
    GameObject* o = object_.get();
    if (!o) return;
    applyDrive(drive_, axis_, *o, start_, delta_, eased, addedLoops);
}

void Tween::startLoop() {
    if (kind_ != Kind::Sequence || loopType_ == LoopType::Yoyo) return;
    // Restart: every tween goes back to its start, latest first, and the callbacks arm again.
    for (size_t i = items_.size(); i-- > 0;) {
        Item& item = items_[i];
        item.fired = false;
        item.finished = false;
        if (item.track) {
            if (!item.begun) continue;
            // Code called earlier in this step may have ended the object; a tween would find it
            // gone and show nothing.
            showTrack(item, item.ref.get(), 0);
            item.complete = false;
            if (item.tween) item.tween->complete_ = false;
            if (rootKilled()) return;
        } else if (item.tween && item.tween->begun_) {
            item.tween->renderTo(0);
            item.tween->complete_ = false;
            if (rootKilled()) return;
        }
    }
    sequenceTime_ = 0;
    quietBefore_ = -std::numeric_limits<double>::infinity();
    firstOpen_ = 0;
}

void Tween::renderSequence(double t) {
    double prev = sequenceTime_;
    sequenceTime_ = t;
    if (t >= prev) {
        // Between steps (a pause after a pop, the tail after the last move) no item has anything
        // to show: skip them all, as each of them would skip itself.
        if (quietBefore_ > t + kTimeEpsilon) return;
        quietBefore_ = -std::numeric_limits<double>::infinity();
        Tween* top = root();
        double next = std::numeric_limits<double>::infinity();
        // Items before firstOpen_ are done for every forward step (fired, or finished at their end).
        for (size_t i = firstOpen_; i < items_.size(); ++i) {
            Item& item = items_[i];
            if (!renderItem(*top, item, t, true)) return;
            // What each item waits for: a callback to fire or a tween to begin at its start; a
            // finished tween waits for nothing, one that plays needs every step.
            if (item.callback) {
                if (!item.fired) next = std::min(next, item.start);
            } else if (!item.begun) {
                next = std::min(next, item.start);
            } else if (!item.finished) {
                next = -std::numeric_limits<double>::infinity();
            }
        }
        quietBefore_ = next;
        while (firstOpen_ < items_.size()) {
            const Item& item = items_[firstOpen_];
            if (item.callback ? !item.fired : !(item.begun && item.finished)) break;
            ++firstOpen_;
        }
    } else {
        quietBefore_ = -std::numeric_limits<double>::infinity();
        firstOpen_ = 0;
        Tween* top = root();
        for (size_t i = items_.size(); i-- > 0;)
            if (!renderItem(*top, items_[i], t, false)) return;
    }
}

// Folded into renderSequence, like the track steps below: every sequence takes them every frame.
[[gnu::always_inline]] inline bool Tween::renderItem(Tween& topRef, Item& item, double t, bool forward) {
    Tween* top = &topRef;
    if (item.callback) {
        if (!forward) {
            if (item.start > t + kTimeEpsilon) item.fired = false;
            return true;
        }
        if (item.fired || item.start > t + kTimeEpsilon) return true;
        item.fired = true;
        if (!top->targetsStillAlive()) {
            top->killed_ = true;
            return false;
        }
        (*item.callback)();
        return !top->killed_;
    }
    // Not begun and not reached yet, or done and left at its end: nothing to show, and the tween
    // itself (often cold in memory) need not be read.
    if (!item.begun && item.start > t + kTimeEpsilon) return true;
    if (forward && item.finished && t >= item.finishedAt) return true;
    if (item.track) return renderTrack(*top, item, t, forward);
    Tween& c = *item.tween;
    double ct = t - item.start - c.delay_;
    if (ct < -kTimeEpsilon && !c.begun_) return true;
    if (!c.begun_ && c.kind_ == Kind::Value && c.drive_ != Drive::Custom && c.loops_ == 1) {
        makeTrack(item);
        return renderTrack(*top, item, t, forward);
    }
    const double total = c.totalDuration();
    ct = std::clamp(ct, 0.0, total);
    bool done = ct >= total - kTimeEpsilon;
    if (done) ct = total;
    if (c.begun_ && ct == c.lastT_) return true;
    if (!top->targetsStillAlive()) {
        top->killed_ = true;
        return false;
    }
    item.begun = true;
    item.finished = false;
    c.renderTo(ct);
    if (top->killed_) return false;
    if (!forward) {
        if (!done) c.complete_ = false;
        return true;
    }
    if (done && !c.complete_) {
        c.complete_ = true;
        if (c.onComplete_) {
            c.onComplete_();
            if (top->killed_) return false;
        }
    }
    if (done && c.complete_ && c.lastT_ == total) {
        item.finished = true;
        item.finishedAt = t;
    }
    return true;
}

// ---- tracks -----------------------------------------------------------------------------------

void Tween::makeTrack(Item& item) {
    // Settings are fixed once a tween begins, so what it would read from now on is copied here.
    Tween& c = *item.tween;
    item.track = true;
    item.drive = c.drive_;
    item.axis = c.axis_;
    item.relative = c.relative_;
    item.fastRotate = c.fastRotate_;
    item.ease = c.ease_;
    item.delay = static_cast<float>(c.delay_);
    item.duration = static_cast<float>(c.duration_);
    item.ref = c.object_;
    item.object = c.object_.get();
    item.to = c.to_;
    // Its callers may still ask whether it runs.
    c.begun_ = true;
}

[[gnu::always_inline]] inline void Tween::showTrack(Item& item, GameObject* object, double ct) {
    // A value tween that plays once: what renderTo does for one, with the same arithmetic.
    if (!item.begun) {
        item.begun = true;
        captureDrive(item.drive, item.axis, item.relative, item.fastRotate, object, item.to, item.from, item.change);
    }
    const double d = item.duration;
    const double t = std::clamp(ct, 0.0, d);
    const double progress = d > 0 ? t / d : 1.0;
    const float eased = evaluateEase(item.ease, static_cast<float>(progress));
    if (object) applyDrive(item.drive, item.axis, *object, item.from, item.change, eased, 0);
    item.lastT = t;
}

[[gnu::always_inline]] inline bool Tween::renderTrack(Tween& top, Item& item, double t, bool forward) {
    // The delay was set from a float, so this is the tween's own arithmetic.
    double ct = t - item.start - static_cast<double>(item.delay);
    if (ct < -kTimeEpsilon && !item.begun) return true;
    const double total = item.duration;
    ct = std::clamp(ct, 0.0, total);
    bool done = ct >= total - kTimeEpsilon;
    if (done) ct = total;
    if (item.begun && ct == item.lastT) return true;
    if (!top.targetsStillAlive()) {
        top.killed_ = true;
        return false;
    }
    item.finished = false;
    // Alive with the sequence's targets, just checked.
    showTrack(item, item.object, ct);
    if (top.killed_) return false;
    if (!forward) {
        if (!done && item.complete) {
            item.complete = false;
            if (item.tween) item.tween->complete_ = false;
        }
        return true;
    }
    if (done && !item.complete) {
        item.complete = true;
        if (item.tween) {
            Tween& c = *item.tween;
            c.complete_ = true;
            if (c.onComplete_) {
                c.onComplete_();
                if (top.killed_) return false;
            }
        }
    }
    if (done && item.complete && item.lastT == total) {
        item.finished = true;
        item.finishedAt = t;
    }
    return true;
}

}  // namespace engine
