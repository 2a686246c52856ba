// The hero's controls: keyboard, mouse and gamepad become one HeroInput a step, with
// press edges kept in the store; under autoplay a small bot makes the choices.
#include <cmath>
#include <string_view>

#include "modes/common/rt_lists.h"
#include "modes/platformer/rt_story.h"
#include "modes/platformer/rt_story_keys.h"
#include "rt/input_source.h"
#include "rt/plat_os.h"
#include "rt/rt_game_keys.h"
#include "rt/store.h"

namespace modes {

namespace {

namespace k = keys;
using lists::item;

// The bot's schedule in seconds within a repeating cycle: jump is held from the start to 0.9, then
// come a short throw window and a short pound window.
constexpr double kBotCycle = 2.6, kBotJumpUntil = 0.9;
constexpr double kBotThrowFrom = 1.2, kBotThrowTo = 1.25, kBotPoundFrom = 2.3, kBotPoundTo = 2.35;
constexpr double kBotLickAhead = 2.8, kBotLickLevel = 1.2;
constexpr double kStick = 0.6, kStickDeadZone = 0.2;
constexpr double kSpiky = 2;

bool any_key(std::initializer_list<std::string_view> names) {
    rt::InputSource& in = rt::input_source();
    for (std::string_view n : names)
        if (in.key_down(n)) return true;
    return false;
}

bool pad_button(double n) { return rt::truth(rt::plat_gamepad_button(n)); }

// A live, lickable enemy just ahead of the hero at about its height.
bool bot_sees_enemy() {
    double px = rt::get(k::sy_px), py = rt::get(k::sy_py), face = rt::get(k::sy_face);
    for (double i = 0; i < rt::list_len(k::en_x); i++) {
        if (!(item(k::en_on, i) > 0.5) || item(k::en_k, i) == kSpiky) continue;
        // Multiplying by the facing makes ahead positive in either direction: with the hero at 10
        // facing -1, an enemy at 8 gives (8 - 10) * -1 = 2, which is within reach.
        double ahead = (item(k::en_x, i) - px) * face;
        if (ahead > 0 && ahead < kBotLickAhead && std::fabs(item(k::en_y, i) - py) < kBotLickLevel) return true;
    }
    return false;
}

}  // namespace

// Reports a press once, on the change from up to down, and stores the new state. Call it once per
// name and step: a second call with the same state returns false.
bool sy_edge(std::string_view name, bool down) {
    lists::JoinedKey key(k::sy_in_prefix, name);
    bool was = rt::get(key, 0) > 0.5;
    rt::put(key, down ? 1 : 0);
    return down && !was;
}

HeroInput sy_read_controls() {
    rt::InputSource& in = rt::input_source();
    double ly = rt::to_num(rt::plat_gamepad_ly());
    // The stick's x is read against its dead zone but steers nothing yet.
    [[maybe_unused]] bool stick_x = std::fabs(rt::to_num(rt::plat_gamepad_lx())) > kStickDeadZone;
    bool left = any_key({"a", "left"}), right = any_key({"d", "right"});
    // W and the up arrow feed both jump and up.
    bool jump = any_key({"space", "w", "up"});
    bool down = any_key({"s", "down"}) || ly > kStick;
    bool up = any_key({"w", "up"}) || ly < -kStick;
    bool run = any_key({"lshift", "rshift"}) || pad_button(2);
    bool lick = any_key({"j", "x"}) || in.mouse_down(0) || pad_button(1);
    bool toss = any_key({"k", "c"}) || in.mouse_down(1) || pad_button(3);
    // Holding left and right together cancels to 0.
    double move = (left ? -1 : 0) + (right ? 1 : 0);

    // Autoplay replaces jump, lick, throw, down and move; up and run still come from the devices.
    if (rt::get(rt::keys::game_autoplay) > 0.5) {
        double t = rt::get(rt::keys::game_t);
        // The remainder of t within the cycle: at t = 6 two cycles have passed, 6 - 5.2 leaves
        // 0.8, and jump is still held.
        double phase = t - std::floor(t / kBotCycle) * kBotCycle;
        jump = phase < kBotJumpUntil;
        lick = bot_sees_enemy();
        toss = phase > kBotThrowFrom && phase < kBotThrowTo;
        // The pound is asked for only while the hero is off the ground.
        down = phase > kBotPoundFrom && phase < kBotPoundTo && rt::get(k::sy_ground) < 0.5;
        move = 1;
    }

    HeroInput out;
    out.move = move;
    out.jump_held = jump;
    out.up_held = up;
    out.run_held = run;
    // The edges are taken after the autoplay choices, so the bot's held states become presses just
    // as a player's do. All four calls run every step, which keeps each stored state current even
    // when nothing is pressed.
    out.jump_pressed = sy_edge("jump", jump);
    out.lick_pressed = sy_edge("lick", lick);
    out.throw_pressed = sy_edge("throw", toss);
    out.down_pressed = sy_edge("down", down);
    return out;
}

}  // namespace modes
