/*
 * Turns serial bytes into key names and typed text, and answers key queries from those names
 * together with the USB keyboard state. Everything is kept in the run context's InputState.
 * input_frame clears the key events, feeds waiting bytes to key_byte and copies the keyboard
 * report and press bits, so queries describe the latest frame. Typed text is not cleared there; it
 * gathers until text_take.
 */
#include <algorithm>
#include <cstring>

#include "base/text.h"
#include "runtime/run_context.h"
#include "runtime/window.h"

using namespace base;

namespace runtime {

namespace {

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";

// The names passed in are literals or slices of constant tables, so their characters outlive the
// frame.
void push(std::string_view name) { run_context().input.key_events.push_back(name); }
void type(uint8_t b) { run_context().input.text.push_back(static_cast<char>(b)); }

// True when the byte ends the frame's share (see key_byte).
bool plain_byte(uint8_t b) {
    InputState& in = run_context().input;
    bool lf_after_cr = b == 10 && in.after_cr;
    // Updated for every byte that arrives here, so only a line feed directly after a carriage
    // return is swallowed: 13, 10, 10 gives two Enters. The flag outlasts the frame, which matters
    // because 13 ends the frame's share and the 10 is read in the next one.
    in.after_cr = b == 13;
    switch (b) {
        case 8:
        case 127: push("backspace"); type(8); return false;
        case 9: push("tab"); return false;
        case 10:
        case 13:
            if (lf_after_cr) return false;  // CR LF is one Enter
            push("enter");
            type(10);
            return true;
        case 17:
            // Ctrl+Q: ends a program run; a program that quits by its own shortcut sees it.
            push("ctrl_q");
            // input_frame acts on this after the bytes are read: it closes an existing window of a
            // running program, then clears the request.
            in.quit_request = 1;
            return true;
        case 27: in.esc_state = 1; return false;
        default: break;
    }
    if (b < 32 || b > 126) return false;
    // The text keeps the case while the event name is lower case: 'A' types "A" and pushes "a".
    type(b);
    if (b >= 'a' && b <= 'z') push(kLetters.substr(b - 'a', 1));
    else if (b >= 'A' && b <= 'Z') push(kLetters.substr(b - 'A', 1));
    else if (b >= '0' && b <= '9') push(kDigits.substr(b - '0', 1));
    else if (b == ' ') push("space");
    // The editor's frame-step keys; a focused text field takes the byte as text instead.
    else if (b == ',') push("comma");
    else if (b == '.') push("period");
    return false;
}

bool code_down(const uint8_t report[8], uint8_t code) {
    // Modifiers are not listed as codes but are bits of byte 0, so 0xE5 is bit 5. Other keys are
    // searched for in bytes 2 to 7.
    if (code >= 0xE0 && code <= 0xE7) return report[0] >> (code - 0xE0) & 1;
    for (int i = 2; i < 8; i++)
        if (report[i] == code) return true;
    return false;
}

// One bit per code: 0x28 is 40, so byte 5, bit 0.
bool went_down(const uint8_t downs[32], uint8_t code) { return downs[code / 8] >> (code % 8) & 1; }

bool in_events(std::string_view name) {
    const auto& ev = run_context().input.key_events;
    return std::find(ev.begin(), ev.end(), name) != ev.end();
}

struct Named {
    std::string_view name;
    uint8_t a, b;  // b == 0: one code
};
constexpr Named kKeys[] = {
    {"enter", 0x28, 0x58}, {"return", 0x28, 0x58}, {"esc", 0x29, 0}, {"escape", 0x29, 0},
    {"backspace", 0x2A, 0}, {"tab", 0x2B, 0}, {"space", 0x2C, 0}, {"home", 0x4A, 0},
    {"pageup", 0x4B, 0}, {"delete", 0x4C, 0}, {"end", 0x4D, 0}, {"pagedown", 0x4E, 0},
    {"right", 0x4F, 0}, {"left", 0x50, 0}, {"down", 0x51, 0}, {"up", 0x52, 0},
    {"comma", 0x36, 0}, {"period", 0x37, 0},
    {"numpad1", 0x59, 0}, {"numpad3", 0x5B, 0}, {"numpad7", 0x5F, 0},
    {"ctrl", 0xE0, 0xE4}, {"control", 0xE0, 0xE4}, {"lctrl", 0xE0, 0xE4}, {"leftctrl", 0xE0, 0xE4},
    {"rctrl", 0xE4, 0}, {"rightctrl", 0xE4, 0},
    {"shift", 0xE1, 0xE5}, {"lshift", 0xE1, 0xE5}, {"leftshift", 0xE1, 0xE5},
    {"rshift", 0xE5, 0}, {"rightshift", 0xE5, 0},
    {"alt", 0xE2, 0xE6}, {"lalt", 0xE2, 0xE6}, {"leftalt", 0xE2, 0xE6},
    {"ralt", 0xE6, 0}, {"rightalt", 0xE6, 0},
    {"meta", 0xE3, 0xE7}, {"super", 0xE3, 0xE7}, {"win", 0xE3, 0xE7}, {"cmd", 0xE3, 0xE7},
};

}  // namespace

// Arrow keys arrive as ESC, '[' and a letter. ESC sets state 1, '[' moves it to 2, and 'A' then
// pushes "up" and returns to 0. An unknown letter in state 2 is dropped. State 2 can carry over to
// the next frame, while input_frame turns a state 1 left at the end into the escape key.
bool key_byte(uint8_t b) {
    InputState& in = run_context().input;
    if (b == '[' && in.esc_state != 0) {
        in.esc_state = in.esc_state == 1 ? 2 : 0;
        return false;
    }
    if (in.esc_state == 2) {
        if (b == 'A') push("up");
        else if (b == 'B') push("down");
        else if (b == 'C') push("right");
        else if (b == 'D') push("left");
        in.esc_state = 0;
        return false;
    }
    // ESC followed by anything but '[' was the key itself, so it is reported before the new byte
    // is handled as usual.
    if (in.esc_state == 1) {
        push("escape");
        in.esc_state = 0;
    }
    return plain_byte(b);
}

std::string text_take() {
    std::string out;
    out.swap(run_context().input.text);
    return out;
}

// Expects a lower-case name; callers lower it first. A count of 0 means the name has no code, and
// the callers' loops then check nothing.
KeyCodes key_code_by_name(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return KeyCodes{1, {static_cast<uint8_t>(0x04 + name[0] - 'a'), 0}};
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '9')
        return KeyCodes{1, {static_cast<uint8_t>(0x1E + name[0] - '1'), 0}};
    // Zero follows nine in the code order, 0x1E + 9, so it cannot share the formula for 1 to 9.
    if (name == "0") return KeyCodes{1, {0x27, 0}};
    for (const Named& k : kKeys)
        if (k.name == name) return KeyCodes{static_cast<uint8_t>(k.b ? 2 : 1), {k.a, k.b}};
    // f1 to f12, the number optionally after one plus sign.
    if (name.size() >= 2 && name[0] == 'f') {
        std::string_view num = name.substr(1);
        if (num[0] == '+') num.remove_prefix(1);
        if (num.empty() || num.size() > 2) return KeyCodes{0, {0, 0}};
        int n = 0;
        for (char ch : num) {
            if (ch < '0' || ch > '9') return KeyCodes{0, {0, 0}};
            n = n * 10 + (ch - '0');
        }
        // "f12" gives 0x3A + 11 = 0x45. Numbers such as 0 or 13 fall through to the empty answer.
        if (n >= 1 && n <= 12) return KeyCodes{1, {static_cast<uint8_t>(0x3A + n - 1), 0}};
    }
    return KeyCodes{0, {0, 0}};
}

// A key tapped between two frames is down for the one frame that sees its press.
bool key_down(std::string_view name) {
    const InputState& in = run_context().input;
    std::string lower = ascii_lower(name);
    KeyCodes codes = key_code_by_name(lower);
    for (int i = 0; i < codes.count; i++)
        if (code_down(in.report, codes.code[i]) || went_down(in.downs, codes.code[i])) return true;
    // Keys from the serial line never show in the USB report, so they are found by event name.
    return in_events(lower);
}

// Unlike key_down it ignores the current report, so a key held on the USB keyboard counts only in
// the frame that saw it go down.
bool key_pressed(std::string_view name) {
    const InputState& in = run_context().input;
    std::string lower = ascii_lower(name);
    if (in_events(lower)) return true;
    KeyCodes codes = key_code_by_name(lower);
    for (int i = 0; i < codes.count; i++)
        if (went_down(in.downs, codes.code[i])) return true;
    return false;
}

MouseSnapshot mouse_state() { return run_context().input.mouse; }

}  // namespace runtime
