// The order in which waiting routines resume within a frame, on a crowded and changing set:
// many owners, waits on both clocks with many equal deadlines, next-frame waits, conditions that
// depend on what the routines before them did in the same frame, routines that start others and
// routines that stop others. A plain model (every frame, every routine in start order, resumed
// if its wait is over) must give the same log, frame by frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

enum class Wait { Game, Real, Frame, Count };

struct Step {
    Wait wait;
    double value;  // seconds, or how many resumes (of any routine) to wait for
};

// What a routine does on a given resume of its own, beside logging.
struct Effect {
    int onResume;    // 0: when it starts
    int spawn = -1;  // starts this script
    int stopNext = 0;  // stops the routine started this many places after it (by start order)
};

struct Plan {
    std::vector<std::vector<Step>> scripts;
    std::vector<Effect> effects;  // by script
};

// Deterministic, dense in ties: many waits end on the same frame.
Plan makePlan() {
    Plan p;
    const double game[] = {0, 0.05, 0.1, 0.1, 0.25, 1.0 / 60, 0.2f};
    const double real[] = {0.05, 0.1, 0.3};
    uint32_t seed = 17;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int s = 0; s < 64; ++s) {
        std::vector<Step> steps;
        const int n = 3 + static_cast<int>(next() % 8);
        for (int i = 0; i < n; ++i) {
            switch (next() % 6) {
                case 0: case 1: case 2: steps.push_back({Wait::Game, game[next() % 7]}); break;
                case 3: steps.push_back({Wait::Real, real[next() % 3]}); break;
                case 4: steps.push_back({Wait::Frame, 0}); break;
                default: steps.push_back({Wait::Count, static_cast<double>(1 + next() % 6)}); break;
            }
        }
        p.scripts.push_back(std::move(steps));
        Effect e{static_cast<int>(next() % 4)};
        if (s % 7 == 3) e.spawn = 40 + s % 24;  // the spawned scripts never spawn again
        if (s % 5 == 1 && s < 40) e.stopNext = 1 + static_cast<int>(next() % 3);
        p.effects.push_back(e);
    }
    for (int s = 40; s < 64; ++s) p.effects[s].spawn = -1;
    return p;
}

struct Shared {
    const Plan* plan;
    std::vector<std::pair<uint64_t, int>> log;  // (frame, started routine)
    long resumes = 0;
    std::vector<RoutineHandle> handles;  // by start order
};

struct Owner : Behaviour {
    Shared* shared = nullptr;
    std::vector<Owner*>* owners = nullptr;

    void begin(int script) {
        const int index = static_cast<int>(shared->handles.size());
        shared->handles.emplace_back();
        Owner* by = (*owners)[static_cast<size_t>(index) % owners->size()];
        RoutineHandle h = by->startRoutine(by->run(script, index));
        shared->handles[static_cast<size_t>(index)] = h;
    }

    Routine run(int script, int index) {
        const auto& steps = shared->plan->scripts[static_cast<size_t>(script)];
        const Effect& effect = shared->plan->effects[static_cast<size_t>(script)];
        for (size_t i = 0;; ++i) {
            shared->log.emplace_back(world().time().frameCount, index);
            ++shared->resumes;
            if (static_cast<int>(i) == effect.onResume) {
                if (effect.spawn >= 0) begin(effect.spawn);
                const size_t target = static_cast<size_t>(index + effect.stopNext);
                if (effect.stopNext && target < shared->handles.size()) stopRoutine(shared->handles[target]);
            }
            if (i == steps.size()) co_return;
            const Step& s = steps[i];
            if (s.wait == Wait::Game) co_await wait::seconds(s.value);
            if (s.wait == Wait::Real) co_await wait::realSeconds(s.value);
            if (s.wait == Wait::Frame) co_await wait::nextFrame();
            if (s.wait == Wait::Count) {
                const long until = shared->resumes + static_cast<long>(s.value);
                Shared* sh = shared;
                co_await wait::until([sh, until] { return sh->resumes >= until; });
            }
        }
    }
};

struct Clocks {
    double time, unscaled;
    uint64_t frame;
};

// The rule itself, walked the slow way.
std::vector<std::pair<uint64_t, int>> model(const Plan& plan, const std::vector<int>& firstScripts,
                                            const std::vector<Clocks>& frames) {
    struct R {
        int script;
        size_t next = 0;  // resumes done
        Wait wait = Wait::Frame;
        double until = 0;
        uint64_t readyFrame = 0;
        long count = 0;
        bool over = false;
    };
    std::vector<R> rs;
    std::vector<std::pair<uint64_t, int>> log;
    long resumes = 0;
    Clocks now{0, 0, 0};
    std::function<void(size_t)> resume = [&](size_t index) {
        log.emplace_back(now.frame, static_cast<int>(index));
        ++resumes;
        const auto& steps = plan.scripts[static_cast<size_t>(rs[index].script)];
        const Effect& effect = plan.effects[static_cast<size_t>(rs[index].script)];
        const size_t i = rs[index].next++;
        if (static_cast<int>(i) == effect.onResume) {
            if (effect.spawn >= 0) {
                rs.push_back({effect.spawn});
                resume(rs.size() - 1);
            }
            const size_t target = index + static_cast<size_t>(effect.stopNext);
            if (effect.stopNext && target < rs.size()) rs[target].over = true;
        }
        if (i == steps.size()) {
            rs[index].over = true;
            return;
        }
        const Step& s = steps[i];
        rs[index].wait = s.wait;
        if (s.wait == Wait::Game) rs[index].until = now.time + s.value;
        if (s.wait == Wait::Real) rs[index].until = now.unscaled + s.value;
        if (s.wait == Wait::Frame) rs[index].readyFrame = now.frame + 1;
        if (s.wait == Wait::Count) rs[index].count = resumes + static_cast<long>(s.value);
    };
    for (int script : firstScripts) {
        rs.push_back({script});
        resume(rs.size() - 1);
    }
    for (const Clocks& c : frames) {
        now = c;
        const size_t n = rs.size();
        for (size_t i = 0; i < n; ++i) {
            R& r = rs[i];
            if (r.over) continue;
            bool ready = false;
            switch (r.wait) {
                case Wait::Game: ready = now.time + 1e-6 >= r.until; break;
                case Wait::Real: ready = now.unscaled + 1e-6 >= r.until; break;
                case Wait::Frame: ready = now.frame >= r.readyFrame; break;
                case Wait::Count: ready = resumes >= r.count; break;
            }
            if (ready) resume(i);
        }
    }
    return log;
}

}  // namespace

TEST(Routines, ResumeInStartOrderWithinAFrameOnACrowdedChangingSet) {
    const Plan plan = makePlan();
    TestWorld w;
    Shared shared{&plan};
    std::vector<Owner*> owners;
    for (int i = 0; i < 9; ++i) {
        auto* o = w->createObject("Owner" + std::to_string(i))->addComponent<Owner>();
        o->shared = &shared;
        o->owners = &owners;
        owners.push_back(o);
    }
    std::vector<int> first;
    for (int s = 0; s < 40; ++s) first.push_back((s * 13) % 40);  // start order is not script order
    for (int s : first) owners[0]->begin(s);

    std::vector<Clocks> frames;
    for (int f = 0; f < 150; ++f) {
        // Paused for a while (game waits hold, real ones end), then double speed.
        w->time().timeScale = f >= 30 && f < 50 ? 0.0f : f >= 90 ? 2.0f : 1.0f;
        w->step(f % 11 == 5 ? 0.05 : 1.0 / 60.0);
        frames.push_back({w->time().time, w->time().unscaledTime, w->time().frameCount});
    }
    const auto expected = model(plan, first, frames);
    ASSERT_GT(expected.size(), 250u);  // the set was busy
    EXPECT_EQ(shared.log, expected);
    EXPECT_EQ(w->routines().count(), 0u);
}
