#pragma once
#include <cstdint>

namespace kernel {

// Ctrl-C arrived while armed; set by the serial receive interrupt as well, so read as
// a single step. Only key_input.cpp writes it.
extern bool key_break_noted;

// The next typed byte without waiting: bytes held back by a Ctrl-C look first, then the
// serial receive ring, then the USB key ring (polling USB once when it is empty); -1
// when none has one.
int next_key_byte();
// The same from what has already arrived, without polling either source: the frame's
// input step polls each once and then drains with this.
int take_key_byte();

// While armed (a program run from the console), byte 3 (Ctrl-C) from either source is
// taken out of the input and remembered instead of handed out, and the input typed
// before it is dropped; arming nests.
void key_break_arm(bool on);
// Where a byte arrives (the serial receive path, even in an interrupt): true when it is
// Ctrl-C while armed, now noted for key_break_take and not to be handed out. Where the
// port is polled, USB is polled first, so that keys typed before it are dropped too.
bool key_break_catch(uint8_t byte);
// True while a run that Ctrl-C may end is in progress.
bool key_break_armed();
// Whether the serial fillers hand over bytes past a full ring (dropped and counted):
// during a run until its Ctrl-C has come, so that it never waits behind typed-ahead
// bytes. After it, what follows waits in the port for the room that dropping the
// typed-ahead bytes makes, so a line typed after Ctrl-C arrives whole.
bool key_break_awaited();
// Moves a source's bytes (`pop` answers the next one, -1 once it is dry) into the bytes
// held for next_key_byte, catching Ctrl-C on the way (`from_usb`: the source is the USB
// keyboard, whose Ctrl-C drops all the serial port holds): true when the source ran dry,
// false when the held bytes filled first. key_break_take does it for both rings.
bool key_hold_all(int (*pop)(), bool from_usb);
// Polls both sources, holding every other byte back for next_key_byte in its order,
// and answers whether Ctrl-C arrived while armed (clearing it).
bool key_break_take();
// key_break_take at most a hundred times a second; false in between, unless a Ctrl-C
// is already pending.
bool key_break_poll();
// Whether a Ctrl-C that arrived while armed waits to be taken, without looking at the
// sources: asked after every builtin, so inline and a load of the rarely set flag first.
inline bool key_break_pending() {
    return __atomic_load_n(&key_break_noted, __ATOMIC_RELAXED) && key_break_armed();
}
// For every wait a run can make (sleep, frames, network, dialogs): looks at the sources
// at most a hundred times a second and answers key_break_pending. The wait then ends
// early and the run ends when it returns; the Ctrl-C stays pending until then.
bool key_break_in_wait();

}  // namespace kernel
