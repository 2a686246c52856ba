#pragma once
// Resting between frames. A frame whose input is quiet, after a drawn frame that left
// the state as the one before it found it, would draw the same picture again: the loop
// skips it (input is still taken, the clock still moves) until input comes, the clock
// reaches what the last picture asked for (a caret's blink, a fading message, a timer)
// or something plays.
#include <cstdint>

namespace editor {

struct FrameRest {
    bool on = false;  // the loop rests; off, every frame is drawn
    bool settled = false;  // the last drawn frame was quiet and changed no state
    bool quiet = false;    // this frame's input is quiet
    bool rested = false;   // this frame was skipped
    uint64_t print = 0;    // the store's print after the last drawn frame
    uint64_t writes = 0;   // the store's write count after the last frame
    double pointer_x = 0, pointer_y = 0;  // the pointer of the last drawn frame
    uint64_t skipped = 0;  // frames skipped so far
};

// Whether nothing wrote to the store since the last frame ended (frame_rest_mark).
bool frame_rest_untouched(const FrameRest& rest);
// At the start of a frame, after its input was taken: whether it may be skipped.
// `untouched` is frame_rest_untouched before the frame wrote anything; `shot_next` says
// the frame is one a screenshot is taken of.
bool frame_rest_begin(FrameRest& rest, bool untouched, bool shot_next);
// After a frame was drawn: whether it settled.
void frame_rest_end(FrameRest& rest);
// At the very end of every frame, drawn or skipped.
void frame_rest_mark(FrameRest& rest);

}  // namespace editor
