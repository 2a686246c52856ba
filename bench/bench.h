#pragma once
// Timing helpers for the benchmark programs (host only).
#include <chrono>
#include <cstdio>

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

inline void report(const char* what, double rate) {
    std::printf("%-40s %14.0f ops/s\n", what, rate);
}
