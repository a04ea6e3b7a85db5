// FindWaypoint on a fix file of world size (250,000 lines), against `grep -c` of the same
// identifier on the same file. BM_FindWaypointAgainstGrep reports both and their ratio.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "flightplan/database_entries.h"
#include "flightplan/waypoint.h"
#include "navdata/format.h"

using namespace volmira;

extern char** environ;

namespace {

constexpr int kFixLines = 250000;
// Found twice, so that the lookup ends with a selection list and leaves the plan as it is.
const char* const kIdent = "VOLMR";

struct World {
    std::filesystem::path dir;
    std::string fixFile;

    World() {
        dir = std::filesystem::temp_directory_path() / "volmira-bench-navdb";
        std::filesystem::create_directories(dir / "DATA");
        fixFile = (dir / "DATA" / "fix.txt").string();
        std::FILE* f = std::fopen(fixFile.c_str(), "wb");
        std::mt19937 rng(2024);
        std::uniform_int_distribution<int> letter('A', 'Z');
        std::uniform_real_distribution<double> lat(-89.0, 89.0), lon(-179.0, 179.0);
        for (int i = 0; i < kFixLines; ++i) {
            std::string ident;
            if (i == kFixLines / 3 || i == 2 * kFixLines / 3) {
                ident = kIdent;
            } else {
                for (int k = 0; k < 5; ++k)
                    ident += static_cast<char>(letter(rng));
                if (ident == kIdent) ident[0] = 'X';
            }
            std::string line =
                ident + std::string(24, ' ') + Format("%10.6f%11.6f", lat(rng), lon(rng));
            std::fprintf(f, "%s\r\n", line.c_str());
        }
        std::fclose(f);
    }
    ~World() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

World& TheWorld() {
    static World world;
    return world;
}

// One run of `grep -c ident file`, as a user would start it (its output goes nowhere).
void RunGrep(const std::string& file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string ident = kIdent;
    char* argv[] = {const_cast<char*>("grep"), const_cast<char*>("-c"), ident.data(),
                    const_cast<char*>(file.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "grep", &actions, nullptr, argv, environ) == 0) {
        int status;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

void Lookup(const NavDatabase& db, clsWaypoint& plan, PagedList& list) {
    AircraftState aircraft;
    WaypointLookup r = FindWaypoint(db, kIdent, 0, plan, aircraft, list);
    benchmark::DoNotOptimize(r);
}

void BM_FindWaypoint(benchmark::State& state) {
    World& w = TheWorld();
    NavDatabase db((w.dir / "DATA").string());
    clsWaypoint plan;
    PagedList list;
    for (auto _ : state)
        Lookup(db, plan, list);
    if (list.items.size() != 2) state.SkipWithError("the identifier was not found twice");
}
BENCHMARK(BM_FindWaypoint)->Unit(benchmark::kMillisecond);

void BM_GrepCount(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state)
        RunGrep(w.fixFile);
}
BENCHMARK(BM_GrepCount)->Unit(benchmark::kMillisecond);

// Both in the same loop, so that they meet the same machine load; ratio = ours / grep.
void BM_FindWaypointAgainstGrep(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    World& w = TheWorld();
    NavDatabase db((w.dir / "DATA").string());
    clsWaypoint plan;
    PagedList list;
    Clock::duration ours{}, grep{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        Lookup(db, plan, list);
        auto t1 = Clock::now();
        RunGrep(w.fixFile);
        auto t2 = Clock::now();
        ours += t1 - t0;
        grep += t2 - t1;
    }
    double oursMs = std::chrono::duration<double, std::milli>(ours).count() / state.iterations();
    double grepMs = std::chrono::duration<double, std::milli>(grep).count() / state.iterations();
    state.counters["find_ms"] = oursMs;
    state.counters["grep_ms"] = grepMs;
    state.counters["ratio"] = oursMs / grepMs;
}
BENCHMARK(BM_FindWaypointAgainstGrep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
