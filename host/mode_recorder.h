#pragma once
// A test double of the mode registry: recording rows in place of all four modes for
// the object's lifetime (the rows it found come back after). Every hook call is noted
// as the mode's name, "_", the hook's name and its arguments' display texts after
// single spaces ("fps_hud 0 0 800 600", "brick_update 0.1"); enter, leave, complete
// and fail switch the flag as an empty row does; ready_to_exit answers `ready`.
#include <iterator>
#include <string>
#include <vector>

#include "rt/rt_mode.h"

namespace host {

class RecordingModes {
public:
    RecordingModes() : RecordingModes(own_) {}
    // Notes into a log of the caller's, beside what the test notes itself.
    explicit RecordingModes(std::vector<std::string>& log);
    ~RecordingModes();
    RecordingModes(const RecordingModes&) = delete;
    RecordingModes& operator=(const RecordingModes&) = delete;

private:
    std::vector<std::string> own_;

public:
    std::vector<std::string>& calls;
    bool ready = false;

private:
    rt::ModeHooks saved_[std::size(rt::kModes)];
    RecordingModes* outer_;
};

}  // namespace host
