#pragma once
// Timing helpers for the benchmark programs (host only).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <time.h>
#include <vector>

#include "host/host_folder_card.h"
#include "host/host_program.h"
#include "host/plat_fakes.h"
#include "host/rt_doubles.h"
#include "rt/plat_os.h"
#include "rt/raster.h"
#include "runtime/embedded_files.h"
#include "runtime/paths.h"

// Runs round() (which does `ops` operations) until 0.3 s have passed; operations per second.
template <class F>
double per_second(F&& round, long ops) {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    long done = 0;
    double elapsed = 0;
    while (elapsed < 0.3) {
        round();
        done += ops;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return done / elapsed;
}

// Milliseconds since t on the steady clock.
inline double ms_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

inline void report(const char* what, double rate) {
    std::printf("%-40s %14.0f ops/s\n", what, rate);
}

// The command line of the frame benchmarks: nothing (every figure), or "null N" or
// "real N" (N frames with one raster, for whole-process timing).
struct FrameBenchArgs {
    bool all, null, real;
    int frames;
};
inline FrameBenchArgs frame_bench_args(int argc, char** argv) {
    std::string_view mode = argc > 1 ? argv[1] : "";
    int frames = argc > 2 ? std::atoi(argv[2]) : 2000;
    return {mode.empty(), mode.empty() || mode == "null", mode.empty() || mode == "real", frames};
}

// Writes a file of a generated fixture, making its folders first.
inline void bench_write_file(const std::string& path, const std::string& bytes) {
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0755);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Seconds that f() takes.
template <class F>
double seconds(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Wall and CPU seconds of one call of f(); the CPU time is the whole process's, user
// and system (system calls count), as CLOCK_PROCESS_CPUTIME_ID keeps it.
struct Cost {
    double wall, cpu;
};
inline double process_cpu_seconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}
template <class F>
Cost cost_of(F&& f) {
    double cpu = process_cpu_seconds();
    double wall = seconds(f);
    return {wall, process_cpu_seconds() - cpu};
}

// The writable fake of the editor benchmarks while it lives: the kernel up and quiet, the
// built-in assets in place, then a temporary folder as the platform and the card, with
// the current folder at its root. Gone again, the card is removed.
class FolderBench {
public:
    FolderBench() {
        host::host_folder_card_install(folder_.root(), folder_.root());
        runtime::fs_set_current_folder(std::string());
    }
    ~FolderBench() { host::host_folder_card_remove(); }
    FolderBench(const FolderBench&) = delete;
    FolderBench& operator=(const FolderBench&) = delete;

    const std::string& root() const { return folder_.root(); }

private:
    struct Start {
        Start() {
            host::quiet_kernel_init();
            runtime::embedded_add_builtin_assets();
        }
    } start_;  // first: the members below are made after it
    host::FolderPlatform folder_;
    host::UsePlatform use_{folder_};
};

// What a mode benchmark draws through while it lives: a platform that only counts its
// calls and a raster that measures and draws nothing.
class ModeBenchDoubles {
public:
    ModeBenchDoubles() {
        raster.record = false;
        rt::set_platform(&plat);
        rt::set_raster(&raster);
    }
    ~ModeBenchDoubles() {
        rt::set_raster(nullptr);
        rt::set_platform(nullptr);
    }
    ModeBenchDoubles(const ModeBenchDoubles&) = delete;
    ModeBenchDoubles& operator=(const ModeBenchDoubles&) = delete;

    host::CountingPlatform plat;
    host::RecordingRaster raster;
};

// A game mode's frame in three parts timed apart for `frames` frames (top_up(frame)
// first, untimed): the update, the HUD and the native world; `calls` is the counting
// platform's call count, whose growth during the world part is reported a frame.
// Prints each part's and the whole frame's mean and 99th percentile.
template <class TopUp, class Update, class Hud, class World>
void mode_frame_bench(const char* const (&names)[3], int frames, const uint64_t& calls, TopUp top_up, Update update,
                      Hud hud, World world) {
    std::vector<double> parts[4];
    uint64_t world_calls = 0;
    for (int f = 0; f < frames; f++) {
        top_up(f);
        double u = seconds(update), h = seconds(hud);
        uint64_t before = calls;
        double w = seconds(world);
        world_calls += calls - before;
        parts[0].push_back(u);
        parts[1].push_back(h);
        parts[2].push_back(w);
        parts[3].push_back(u + h + w);
    }
    const char* labels[4] = {names[0], names[1], names[2], "whole frame (target 2 ms)"};
    for (int p = 0; p < 4; p++) {
        std::vector<double>& t = parts[p];
        std::sort(t.begin(), t.end());
        double sum = 0;
        for (double v : t) sum += v;
        std::printf("%-36s mean %8.4f ms   p99 %8.4f ms\n", labels[p], sum / t.size() * 1e3, t[t.size() * 99 / 100] * 1e3);
    }
    std::printf("%-36s %8.0f\n", "platform calls of the world a frame", static_cast<double>(world_calls) / frames);
}
