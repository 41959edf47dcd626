// The game's own save file: one key saved as a feature saves it (through the world's open store),
// every saved key written in one step (the reset, an account switch, a server row applied), and,
// measured in the same run for comparison, one key saved the way a store opened for each save
// does it (read the file, change, write). Each prints the file's size and the keys it holds.
//
// The world's store writes behind: the plain benchmarks time the save call on the game thread
// (memory changed, the file's bytes handed to the writer thread) and print how many files the
// writer put in place per save (less than one: a queued file is replaced by a newer one). The
// "UntilOnDisk" ones time the call and the wait until the file is synced and renamed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/Singleton.h"
#include "core/save/SavedFields.h"
#include "core/scenes/GameScenes.h"
#include "engine/scene/World.h"
#include "engine/ui/WidgetTemplates.h"
#include "platform/save/SaveStore.h"

namespace {

namespace fs = std::filesystem;

struct Game {
    fs::path dir;
    std::unique_ptr<engine::World> world;
    Singleton* s = nullptr;
    std::vector<std::string> keys;

    explicit Game(const char* name) : dir(fs::temp_directory_path() / name) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        world = std::make_unique<engine::World>(engine::WorldConfig{dir.string()});
        engine::registerWidgetComponents();
        RegisterCoreScenes(*world);
        world->loadScene("LoginScene");
        world->step(1.0 / 60.0);
        s = Singleton::instance;
        for (const SavedFields::Entry& e : SavedFields::All())
            if (e.value) keys.push_back(e.key);
        // The whole file as a player's game holds it.
        if (s) s->SaveKeys(keys);
        flush();
    }
    bool flush() { return s && world->service<platform::save::SaveFiles>().flush(s->SaveFilePath()); }
    platform::save::SaveStore& store() { return world->service<platform::save::SaveFiles>().open(s->SaveFilePath()); }
    ~Game() {
        world.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void report(benchmark::State& state) {
        flush();
        state.counters["file_bytes"] = static_cast<double>(fs::file_size(s->SaveFilePath()));
        state.counters["keys"] = static_cast<double>(keys.size());
    }
};

void BM_GameSaveOneKey(benchmark::State& state) {
    Game g("game-bench-save-one");
    if (!g.s) return state.SkipWithError("no manager");
    const uint64_t before = g.store().filesWritten();
    for (auto _ : state) {
        ++g.s->GoldNumber;
        if (!g.s->SaveKey("Gold")) state.SkipWithError("save failed");
    }
    if (!g.flush()) state.SkipWithError("write failed");
    state.counters["files_per_save"] =
        static_cast<double>(g.store().filesWritten() - before) / static_cast<double>(state.iterations());
    g.report(state);
    state.SetLabel("game-thread time; target: at most 1 ms");
}
BENCHMARK(BM_GameSaveOneKey)->Unit(benchmark::kMillisecond);

void BM_GameSaveOneKeyUntilOnDisk(benchmark::State& state) {
    Game g("game-bench-save-one-disk");
    if (!g.s) return state.SkipWithError("no manager");
    for (auto _ : state) {
        ++g.s->GoldNumber;
        if (!g.s->SaveKey("Gold") || !g.flush()) state.SkipWithError("save failed");
    }
    g.report(state);
    state.SetLabel("save call and the wait for the data sync");
}
BENCHMARK(BM_GameSaveOneKeyUntilOnDisk)->Unit(benchmark::kMillisecond);

void BM_GameSaveEveryKeyInOneWrite(benchmark::State& state) {
    Game g("game-bench-save-all");
    if (!g.s) return state.SkipWithError("no manager");
    const uint64_t before = g.store().filesWritten();
    for (auto _ : state) {
        ++g.s->GoldNumber;
        if (!g.s->SaveKeys(g.keys)) state.SkipWithError("save failed");
    }
    if (!g.flush()) state.SkipWithError("write failed");
    state.counters["files_per_save"] =
        static_cast<double>(g.store().filesWritten() - before) / static_cast<double>(state.iterations());
    g.report(state);
    state.SetLabel("game-thread time; target: at most 3 ms, one write and one sync");
}
BENCHMARK(BM_GameSaveEveryKeyInOneWrite)->Unit(benchmark::kMillisecond);

void BM_GameSaveEveryKeyUntilOnDisk(benchmark::State& state) {
    Game g("game-bench-save-all-disk");
    if (!g.s) return state.SkipWithError("no manager");
    const uint64_t before = g.store().filesWritten();
    for (auto _ : state) {
        ++g.s->GoldNumber;
        if (!g.s->SaveKeys(g.keys) || !g.flush()) state.SkipWithError("save failed");
    }
    state.counters["files_per_save"] =
        static_cast<double>(g.store().filesWritten() - before) / static_cast<double>(state.iterations());
    g.report(state);
    state.SetLabel("one write and one sync, waited for");
}
BENCHMARK(BM_GameSaveEveryKeyUntilOnDisk)->Unit(benchmark::kMillisecond);

// For comparison: a store opened for the one save reads the whole file first.
void BM_GameSaveOneKeyOpeningTheFile(benchmark::State& state) {
    Game g("game-bench-save-open");
    if (!g.s) return state.SkipWithError("no manager");
    const fs::path file = g.s->SaveFilePath();
    int gold = 0;
    for (auto _ : state) {
        platform::save::SaveStore store(file);
        if (!store.save("Gold", ++gold)) state.SkipWithError("save failed");
    }
    g.report(state);
}
BENCHMARK(BM_GameSaveOneKeyOpeningTheFile)->Unit(benchmark::kMillisecond);

// For comparison: every key saved on its own, each through a store opened for it.
void BM_GameSaveEveryKeyOneByOneOpeningTheFile(benchmark::State& state) {
    Game g("game-bench-save-each");
    if (!g.s) return state.SkipWithError("no manager");
    const fs::path file = g.s->SaveFilePath();
    for (auto _ : state) {
        for (const std::string& key : g.keys) {
            platform::save::SaveStore store(file);
            if (!store.save(key, *SavedFields::getJson(*g.s, key))) state.SkipWithError("save failed");
        }
    }
    g.report(state);
}
BENCHMARK(BM_GameSaveEveryKeyOneByOneOpeningTheFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
