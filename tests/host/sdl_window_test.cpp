// The SDL window's events reach the same records as the USB drivers fill. SDL's
// dummy video driver stands in for a display.
#include <cstdlib>

#include "board/framebuffer.h"
#include "board/usb_input.h"
#include "host/host_board.h"
#include "runtime/run_context.h"
#include "runtime/window.h"
#include "tests/gfx/canvas_fixture.h"

#if VESK_HAVE_SDL2
#include <SDL.h>

using namespace board;
using namespace kernel;
using namespace runtime;

namespace {

// The event only joins SDL's queue, which keeps its own copy. A key event carries no typed text;
// push_text sends that separately.
void push_key(SDL_Scancode code, SDL_Keycode sym, bool down, uint16_t mod = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void push_text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copying one byte less than the array leaves the last zero of the cleared event in place, so
    // longer text is cut but still terminated.
    strncpy(e.text.text, text, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

void push_mouse(uint32_t type, int x, int y, uint8_t button = 0) {
    SDL_Event e{};
    e.type = type;
    // Motion and button events are different members of the SDL_Event union, so the type decides
    // which one to fill.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = button;
    }
    SDL_PushEvent(&e);
}

TEST(SdlWindow, EventsFeedTheUsbRecords) {
    kernel_ensure_init();
    // SDL reads this variable when its video starts, so it must be set before the window opens.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Both records are global; clearing them keeps keys and pointer positions left by earlier
    // tests out of the checks.
    run_context().input = InputState{};
    pointer_state = PointerState{};
    ASSERT_TRUE(host_window_open(1));
    const FramebufferInfo& fb = framebuffer_info;

    push_key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    push_key(SDL_SCANCODE_A, SDLK_a, true);
    push_text("A");
    push_key(SDL_SCANCODE_UP, SDLK_UP, true);
    push_key(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    // Event positions count from the window's corner, so the margins are added here and are gone
    // again in mouse_state().
    push_mouse(SDL_MOUSEMOTION, int(fb.margin_x) + 300, int(fb.margin_y) + 200);
    push_mouse(SDL_MOUSEBUTTONDOWN, int(fb.margin_x) + 310, int(fb.margin_y) + 205, SDL_BUTTON_RIGHT);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    SDL_PushEvent(&wheel);
    // Each batch of events needs present() and then input_frame() before the state is read.
    present();
    input_frame();
    EXPECT_TRUE(key_down("a"));
    EXPECT_TRUE(key_down("shift"));
    EXPECT_FALSE(key_down("rshift"));
    EXPECT_TRUE(key_pressed("up"));
    EXPECT_TRUE(key_pressed("enter"));
    // The letter comes from the text event alone and the newline from the Return key; the A key
    // adds no second letter.
    EXPECT_EQ(text_take(), "A\n");
    MouseSnapshot m = mouse_state();
    // The button event came last, so its position replaces the 300, 200 of the motion.
    EXPECT_EQ(m.x, 310);
    EXPECT_EQ(m.y, 205);
    // The buttons are a bit mask: right is 2, although SDL numbers that button 3.
    EXPECT_EQ(m.buttons, 2);
    EXPECT_EQ(run_context().input.wheel, -2);

    push_key(SDL_SCANCODE_A, SDLK_a, false);
    push_mouse(SDL_MOUSEBUTTONUP, int(fb.margin_x) + 310, int(fb.margin_y) + 205, SDL_BUTTON_RIGHT);
    present();
    input_frame();
    EXPECT_FALSE(key_down("a"));
    EXPECT_EQ(mouse_state().buttons, 0);

    // The editor's frame-step and view keys, by their scancodes.
    const std::pair<SDL_Scancode, const char*> named[] = {{SDL_SCANCODE_COMMA, "comma"},
                                                          {SDL_SCANCODE_PERIOD, "period"},
                                                          {SDL_SCANCODE_KP_1, "numpad1"},
                                                          {SDL_SCANCODE_KP_3, "numpad3"},
                                                          {SDL_SCANCODE_KP_7, "numpad7"}};
    for (auto [code, name] : named) {
        // The unknown keycode leaves the scancode as the only thing that can identify the key.
        push_key(code, SDLK_UNKNOWN, true);
        present();
        input_frame();
        EXPECT_TRUE(key_pressed(name)) << name;
        push_key(code, SDLK_UNKNOWN, false);
        present();
        input_frame();
        EXPECT_FALSE(key_down(name)) << name;
    }
    host_window_close();
    input_frame();  // the record of the frame after the window closed
    EXPECT_EQ(mouse_state().x, -10000);
}

}  // namespace
#endif
