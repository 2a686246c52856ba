#pragma once
#include <cstdint>

namespace kernel {

// The next typed byte without waiting: bytes held back by a Ctrl-C look first, then the
// serial receive ring, then the USB key ring (polling USB once when it is empty); -1
// when none has one.
int next_key_byte();
// The same from what has already arrived, without polling either source: the frame's
// input step polls each once and then drains with this.
int take_key_byte();

// While armed (a program run from the console), byte 3 (Ctrl-C) from either source is
// taken out of the input and remembered instead of handed out; arming nests.
void key_break_arm(bool on);
// Where a byte arrives (the serial receive path, even in an interrupt): true when it is
// Ctrl-C while armed, now noted for key_break_take and not to be handed out.
bool key_break_catch(uint8_t byte);
// True while a run that Ctrl-C may end is in progress.
bool key_break_armed();
// Polls both sources, holding every other byte back for next_key_byte in its order,
// and answers whether Ctrl-C arrived while armed (clearing it).
bool key_break_take();
// key_break_take at most a hundred times a second; false in between.
bool key_break_poll();

}  // namespace kernel
