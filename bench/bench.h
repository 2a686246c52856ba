#pragma once
// Timing helpers for the benchmark programs (host only).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/stat.h>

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
