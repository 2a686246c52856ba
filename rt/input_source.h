#pragma once
// The one door through which the compiled half reads the outside world in a frame:
// pointer, buttons, wheel, held keys and the clock. The live source reads the
// runtime's input records; tests put a scripted source in its place.
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace rt {

class InputSource {
public:
    virtual ~InputSource() = default;
    virtual double mouse_x() = 0;  // kNoPointer without a mouse
    virtual double mouse_y() = 0;
    virtual bool mouse_down(int button) = 0;  // 0 left, 1 right, 2 middle
    virtual double mouse_scroll() = 0;
    virtual bool key_down(std::string_view name) = 0;
    virtual double time_now() = 0;  // seconds since boot
    // The keys and text typed this frame, as key_pressed, text_set and text_poll
    // answer them. A source without a keyboard types nothing.
    virtual bool key_pressed(std::string_view) { return false; }
    virtual void text_set(std::string_view) {}
    virtual std::string text_poll() { return {}; }
    // For a loop that runs its own frames inside one of the program's (a modal
    // dialog): the wheel, leaving 0 for later readers this frame; and forgetting the
    // frame's key presses and typed text, so the key that closed it reaches nobody else.
    virtual double take_scroll() { return mouse_scroll(); }
    virtual void forget_typed() { text_poll(); }
    // Whether this frame brings nothing: no key pressed or held, no text waiting, no
    // button held and a still wheel (where the pointer is, the caller compares). A loop
    // rests only on a quiet frame; a source that cannot tell is never quiet.
    virtual bool quiet() { return false; }
};

// The pointer position of a source without a mouse.
inline constexpr double kNoPointer = -10000;

// The source in place; while scripted input is on (`fake_on`, the editor's --drive) a
// drive over it answers instead: the clock is frame / 60 s (the key `frame`), so every
// frame is one fixed step of 1/60 s; the pointer, the left button and the wheel (0) are
// the applied entries' (`fake_x`, `fake_y`, `fake_d`); a key is down while the applied
// held set (`fake_keys`) or the source below holds it, and pressed in the frame it
// joined the set. Typed text and the other buttons come from the source below.
InputSource& input_source();
// A drive's held set less every name in it that holds `key` (matched as the drive
// matches keys); the same value when none does.
runtime::Value held_without(const runtime::Value& held, std::string_view key);
// Puts a source in place (nullptr: the live one) and forgets the pointer motion.
void set_input_source(InputSource* source);

// The modifier keys held in the frame, either key of each pair; both names of a pair
// are asked, left first, shift then ctrl then alt.
struct Modifiers {
    bool shift, ctrl, alt;
};
Modifiers held_modifiers(InputSource& in);

// Driven frames per second: frame n is at n / kDriveRate seconds.
inline constexpr double kDriveRate = 60;

// Pointer motion between the live positions of the last two frames; 0 on the first
// frame and while no mouse is attached.
struct PointerMotion {
    double dx, dy;
};
PointerMotion pointer_motion();
// The frame's live pointer position, noted once per frame by u_begin.
void note_pointer(double x, double y);

}  // namespace rt
