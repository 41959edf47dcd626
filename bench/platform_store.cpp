// Save-file and embedded server store costs: one key saved into a 100 KB save file (target 2 ms),
// the same by a store that writes behind (the time of the call on the caller's thread), a full
// write of the player's server row and a read of the own row.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/save/SaveStore.h"
#include "platform/server/Client.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives a benchmark an empty folder of its own. Whatever an earlier run left under this name is
// deleted first, so two live users must not share a name.
fs::path scratchDir(const char* name) {
    fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Roughly the shape of the game's saved fields, grown to about 100 KB.
json gameLikeRow() {
    json row = json::object();
    json heroes = json::array();
    for (int h = 0; h < 60; ++h)
        heroes.push_back({{"Level", 3}, {"HaveNumber", 2}, {"OptionID", {1, 2, 3, 4, 5, 6}},
                          {"OptionValue", {0.5, 1.25, 2.5, 0.75, 3.0, 1.0}}});
    row["HeroDataSave"] = heroes;
    row["NStageClearCheck"] = std::vector<std::vector<bool>>(20, std::vector<bool>(40, true));
    row["StageFirstClearCheck"] = std::vector<std::vector<bool>>(20, std::vector<bool>(40, false));
    row["HeroSelectNumber"] = std::vector<std::vector<int>>(3, std::vector<int>(9, 7));
    row["M_ArtifactSelectNumberKey"] = std::vector<std::vector<int>>(5, std::vector<int>(25, 12));
    for (int i = 0; i < 50; ++i) row["Counter" + std::to_string(i)] = 123456 + i;
    // This loop supplies most of the size: each string takes 27 bytes in compact JSON (24
    // characters, two quotes, a comma), so 75 keys of 40 strings come to about 81,000 bytes.
    for (int i = 0; i < 75; ++i)
        row["Filler" + std::to_string(i)] = std::vector<std::string>(40, "2024-05-06T12:53:20.000Z");
    return row;
}

// Shared body of both save benchmarks, so they differ only in the write mode. The store sits in an
// inner block because it has to be destroyed before its folder is removed.
void saveOneKeyOf100KBFile(benchmark::State& state, platform::save::WriteMode mode) {
    fs::path dir = scratchDir("bench_save_store");
    {
        platform::save::SaveStore store(dir / platform::save::SaveStore::kDefaultName, mode);
        json row = gameLikeRow();
        // The flush has to come before the size is read: a store that writes behind may not have
        // put the file in place yet, and file_size throws when there is none.
        if (!store.saveMany(row) || !store.flush()) return state.SkipWithError("save failed");
        state.counters["file_bytes"] = static_cast<double>(fs::file_size(store.path()));
        // Counted before the loop adds "Gold": 5 tables, 50 counters and 75 fillers make 130 keys.
        state.counters["keys"] = static_cast<double>(row.size());
        int gold = 0;
        for (auto _ : state) {
            // The number grows on each pass, so no save repeats the value already stored.
            if (!store.save("Gold", ++gold)) state.SkipWithError("save failed");
        }
        // Outside the timed loop: waits for writes still queued and reports a failure that came
        // after save had returned.
        if (!store.flush()) state.SkipWithError("write failed");
    }
    fs::remove_all(dir);
}

void BM_SaveOneKeyOf100KBFile(benchmark::State& state) { saveOneKeyOf100KBFile(state, platform::save::WriteMode::Now); }
BENCHMARK(BM_SaveOneKeyOf100KBFile)->Unit(benchmark::kMillisecond);

void BM_SaveOneKeyOf100KBFileWritingBehind(benchmark::State& state) {
    saveOneKeyOf100KBFile(state, platform::save::WriteMode::Behind);
}
BENCHMARK(BM_SaveOneKeyOf100KBFileWritingBehind)->Unit(benchmark::kMillisecond);

// Signs up a player and inserts the row that the server benchmarks then update or read. All of
// this runs before their timed loops.
struct ServerBench {
    fs::path dir = scratchDir("bench_server_store");
    std::shared_ptr<platform::server::Service> service;
    std::unique_ptr<platform::server::Client> client;
    json row = gameLikeRow();
    ServerBench() {
        platform::server::ServiceConfig config;
        config.databasePath = (dir / "game-server.db").string();
        config.passwordCost = platform::server::PasswordCost::Minimum;
        service = platform::server::Service::open(config);
        client = std::make_unique<platform::server::Client>(service);
        client->initialize();
        client->customSignUp("bench-device", "bench-device");
        client->insert("AllData", row);
    }
    ~ServerBench() { fs::remove_all(dir); }
};

void BM_FullRowWrite(benchmark::State& state) {
    ServerBench b;
    int n = 0;
    for (auto _ : state) {
        // Changes one field, yet the whole row is sent each time. The first pass also adds the
        // key.
        b.row["PlayTime"] = ++n;
        if (!b.client->updateMyRows("AllData", b.row).success) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_FullRowWrite)->Unit(benchmark::kMillisecond);

void BM_OwnRowRead(benchmark::State& state) {
    ServerBench b;
    for (auto _ : state) {
        auto r = b.client->getMyRows("AllData", 1);
        if (!r.success) state.SkipWithError("read failed");
        // Keeps the compiler from discarding the otherwise unused reply.
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_OwnRowRead)->Unit(benchmark::kMillisecond);

}  // namespace
