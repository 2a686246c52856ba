// The framebuffer in an SDL2 window: its mouse and keys become USB mouse reports,
// keyboard reports and key-ring bytes, exactly as the image's drivers would record them.
#include <cstring>

#include "board/framebuffer.h"
#include "board/usb_input.h"
#include "host/host_board.h"
#include "kernel/start_picture.h"
#include "runtime/window.h"

#if VESK_HAVE_SDL2
#include "host/sdl_library.h"

using namespace kernel;
using namespace runtime;
using namespace host;

namespace board {

namespace {

const SdlLibrary* sdl;  // loaded by the first window

SDL_Window* window;
SDL_Renderer* renderer;
SDL_Texture* texture;
int window_scale = 1;
// Buttons held now, in the report's bits. Kept between events because each mouse report carries
// the full button state, including reports for plain moves and wheel turns.
uint8_t buttons;
int last_x, last_y;  // the latest window position of the mouse

void key_bytes(const char* bytes) { host_usb_keys(bytes); }

// SDL scancodes are USB usage codes; the modifiers map to the report's byte 0.
// Each event is a report of its own, so a tap between two frames is seen as a press.
void update_report(SDL_Scancode code, bool down) {
    // The new report starts from the recorded one, so keys already held stay in it when another
    // goes down or up.
    uint8_t r[8];
    memcpy(r, usb_kbd_report, 8);
    if (code >= SDL_SCANCODE_LCTRL && code <= SDL_SCANCODE_RGUI) {
        // The eight modifier scancodes are consecutive, so the distance from left Ctrl is the bit
        // number: right Shift is 229 - 224 = 5, which gives 0x20.
        uint8_t bit = static_cast<uint8_t>(1u << (code - SDL_SCANCODE_LCTRL));
        r[0] = down ? (r[0] | bit) : (r[0] & ~bit);
        host_usb_report(r);
        return;
    }
    // A key slot is one byte, so a larger scancode has no place in the report.
    if (code > 0xFF) return;
    uint8_t usage = static_cast<uint8_t>(code);
    // A held key is in one slot. A repeated key-down finds it there and sends the same report
    // again instead of taking a second slot; a release empties the slot.
    for (int i = 2; i < 8; i++)
        if (r[i] == usage) {
            if (!down) r[i] = 0;
            host_usb_report(r);
            return;
        }
    if (!down) return;
    // With all six slots taken, a further key makes no report, and its later release finds no slot
    // and makes none either.
    for (int i = 2; i < 8; i++)
        if (r[i] == 0) {
            r[i] = usage;
            host_usb_report(r);
            return;
        }
}

// Keys that type no text still reach the ring as the bytes a keyboard decoder makes.
void special_key(const SDL_KeyboardEvent& k) {
    bool ctrl = k.keysym.mod & KMOD_CTRL;
    switch (k.keysym.sym) {
        case SDLK_RETURN: case SDLK_KP_ENTER: key_bytes("\n"); break;
        case SDLK_BACKSPACE: key_bytes("\b"); break;
        case SDLK_TAB: key_bytes("\t"); break;
        case SDLK_ESCAPE: key_bytes("\x1b"); break;
        case SDLK_UP: key_bytes("\x1b[A"); break;
        case SDLK_DOWN: key_bytes("\x1b[B"); break;
        case SDLK_RIGHT: key_bytes("\x1b[C"); break;
        case SDLK_LEFT: key_bytes("\x1b[D"); break;
        // Only Ctrl+Q is sent from here; a plain q arrives as a text input event and would
        // otherwise reach the ring twice.
        case SDLK_q: if (ctrl) key_bytes("\x11"); break;
        default: break;
    }
}

// SDL numbers the middle button 2 and the right one 3, while the report has right in bit 1 and
// middle in bit 2. Other buttons give 0, which leaves the held set unchanged.
uint8_t mouse_bit(uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

// The pointer follows the window's absolute position, sent as relative reports.
void move_to(int wx, int wy, int wheel) {
    // Wheel events go through here with this remembered position, so turning the wheel does not
    // move the pointer to another place.
    last_x = wx, last_y = wy;
    const FramebufferInfo& fb = framebuffer_info;
    ScreenArea s = screen_area();
    // Must come before pointer_state is read below, since the movement is measured from it.
    pointer_ensure_initialised(s.width, s.height);
    // Window pixels become screen pixels: at scale 2 with a margin of 16, window x 100 is 100 / 2
    // - 16 = 34. With the pointer at 30, the report then moves it by 4.
    int x = wx / window_scale - static_cast<int>(fb.margin_x);
    int y = wy / window_scale - static_cast<int>(fb.margin_y);
    host_mouse_report(buttons, x - pointer_state.x, y - pointer_state.y, wheel);
}

void handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            update_report(e.key.keysym.scancode, true);
            special_key(e.key);
            break;
        case SDL_KEYUP: update_report(e.key.keysym.scancode, false); break;
        case SDL_TEXTINPUT: key_bytes(e.text.text); break;
        case SDL_MOUSEMOTION: move_to(e.motion.x, e.motion.y, 0); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The held set changes before move_to, so that the report it sends already shows the
            // press or release.
            buttons = e.type == SDL_MOUSEBUTTONDOWN ? (buttons | mouse_bit(e.button.button))
                                                    : (buttons & ~mouse_bit(e.button.button));
            move_to(e.button.x, e.button.y, 0);
            break;
        case SDL_MOUSEWHEEL: move_to(last_x, last_y, e.wheel.y); break;
        default: break;
    }
}

void redraw() {
    const FramebufferInfo& fb = framebuffer_info;
    // The texture is XRGB8888, so only a 32-bit framebuffer can be copied into it unchanged.
    if (!fb.present || fb.bpp != 32) return;
    start_picture_ensure();
    sdl->UpdateTexture(texture, nullptr, reinterpret_cast<const void*>(fb.address), static_cast<int>(fb.pitch));
    sdl->RenderClear(renderer);
    sdl->RenderCopy(renderer, texture, nullptr, nullptr);
    sdl->RenderPresent(renderer);
}

// Runs as the poll hook, from usb_poll. It empties the event queue on each call, but draws only
// when at least 8 ms have passed since the last redraw.
void pump() {
    SDL_Event e;
    while (sdl->PollEvent(&e)) handle(e);
    static uint32_t last;
    uint32_t now = sdl->GetTicks();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFFC to 4 is 8.
    if (now - last >= 8) {
        redraw();
        last = now;
    }
}

}  // namespace

bool host_window_open(int scale) {
    const FramebufferInfo& fb = framebuffer_info;
    // A second call keeps the open window and its scale and reports success; without a framebuffer
    // there is nothing to show and the result is false.
    if (window || !fb.present) return window != nullptr;
    sdl = sdl_library();
    if (!sdl || sdl->Init(SDL_INIT_VIDEO) != 0) return false;
    window_scale = scale < 1 ? 1 : scale;
    window = sdl->CreateWindow("VeskOS", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                              static_cast<int>(fb.width) * window_scale, static_cast<int>(fb.height) * window_scale, 0);
    if (window) renderer = sdl->CreateRenderer(window, -1, 0);
    if (renderer)
        texture = sdl->CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    static_cast<int>(fb.width), static_cast<int>(fb.height));
    // Each step above runs only if the one before it worked, so a null texture stands for a
    // failure in any of them, and closing releases whatever was made.
    if (!texture) {
        host_window_close();
        return false;
    }
    sdl->StartTextInput();
    host_usb_attach(0, true);
    host_usb_attach(1, true);
    // Set last, because pump uses the library, renderer and texture made above.
    host_usb_set_poll_hook(pump);
    return true;
}

// Also cleans up a half-opened window, hence the separate null checks. Clearing the pointers lets
// host_window_open start afresh; the loaded library is kept.
void host_window_close() {
    if (texture) sdl->DestroyTexture(texture);
    if (renderer) sdl->DestroyRenderer(renderer);
    if (window) sdl->DestroyWindow(window);
    texture = nullptr, renderer = nullptr, window = nullptr;
    host_usb_set_poll_hook(nullptr);
    host_usb_attach(0, false);
    host_usb_attach(1, false);
    if (sdl) sdl->QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace board

#else

namespace board {

bool host_window_open(int) { return false; }
void host_window_close() {}

}  // namespace board

#endif
