#pragma once
// Shared pieces of the workstation tests: a fresh workstation per test, the clock in
// milliseconds, and the checked-in fixture project.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "daw/engine.h"
#include "daw/project.h"
#include "board/timer.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "kernel/uptime.h"

inline std::string daw_data_file(const std::string& name) {
    const char* src = std::getenv("VESK_SOURCE");
    std::ifstream f(std::string(src ? src : ".") + "/tests/daw/data/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The workstation as before its first call, and a clock the test moves.
class DawTest : public testing::Test {
protected:
    void SetUp() override {
        board::host_console_echo(false);
        daw::daw_project_forget();
        daw::daw_engine_reset();
        kernel::kernel_ensure_init();
        board::host_clock_release();
        clock_base_ = board::board_counter();
        board::host_clock_set(clock_base_);
        base_ms_ = kernel::uptime_ms();
    }
    void TearDown() override {
        board::host_clock_release();
        daw::daw_project_forget();
        daw::daw_engine_reset();
        board::host_console_take();
    }
    // The clock at `ms` milliseconds after the start of the test (62.5 MHz counter).
    void at_ms(uint64_t ms) { board::host_clock_set(clock_base_ + ms * 62500); }
    uint64_t base_ms_ = 0;

private:
    uint64_t clock_base_ = 0;
};
