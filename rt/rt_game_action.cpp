// The action command language of buttons, triggers and menu keys: "verb:argument",
// several joined by ";". Every command takes effect inside the call.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_cam.h"
#include "rt/rt_data.h"
#include "rt/rt_game.h"
#include "rt/rt_game_coop.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_hud_keys.h"
#include "rt/rt_mode.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/unicode.h"

using namespace runtime;

namespace rt {

namespace {

// Used by host without an argument and by join without a port part; the host message spells the
// same number as text.
constexpr double kDefaultPort = 7777;
constexpr std::string_view kLanguages[6] = {"English", "Daemon", "Thai", "Korean", "Japanese", "Chinese"};

std::string joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out += p;
    return out;
}

void say(std::string_view line, double seconds) { game_say(empty_text(), text(line), seconds); }

// "name=value" split at every "="; nothing without one.
bool name_value(std::string_view arg, std::vector<std::string_view>& parts) {
    split_bytes(arg, '=', parts);
    return parts.size() >= 2;
}

// The language the index names: its whole part wrapped into the six, so a stored
// index below 0 or with a fraction still names one.
std::string_view language(double i) {
    // Infinity or NaN would come out of fmod as NaN, and casting that to an int is undefined.
    if (!std::isfinite(i)) return kLanguages[0];
    // The floor comes before the wrap: -0.5 becomes -1, then 5, and names Chinese, while 2.7
    // becomes 2 and names Thai.
    double k = std::fmod(std::floor(i), 6);
    if (k < 0) k += 6;
    return kLanguages[static_cast<int>(k)];
}

// Tries three ways out in order: the scene recorded for a cutscene's return, the newest entry of
// the back stack, then quitting, which is skipped in the editor's play mode.
void back() {
    std::string ret = display(get_value(keys::game_cut_return));
    if (!ret.empty()) {
        // Cleared before the switch, so the next back falls through to the stack.
        put(keys::game_cut_return, empty_text());
        put(keys::game_nav_back, 1.0);
        game_goto(ret);
        return;
    }
    double n = list_len(keys::game_stack);
    if (n >= 1) {
        std::string last = display(list_get(keys::game_stack, n - 1));
        // Removed before the switch, and game_nav_back keeps the scene being left from being
        // pushed, so repeated backs walk down the stack instead of bouncing between two scenes.
        list_del(keys::game_stack, n - 1);
        put(keys::game_nav_back, 1.0);
        game_goto(last);
        return;
    }
    if (get(keys::game_embedded) < 0.5) put(keys::game_quit, 1.0);
}

// Splits at the first colon only, so join:host:7778 keeps host:7778 as its argument. An unknown
// verb matches no branch and does nothing.
void run_one(std::string_view cmd) {
    std::string_view verb = cmd, arg;
    if (size_t colon = cmd.find(':'); colon != std::string_view::npos) {
        verb = cmd.substr(0, colon);
        arg = cmd.substr(colon + 1);
    }
    std::vector<std::string_view> parts;
    if (verb == "goto") {
        std::string target(arg);
        // goto:@next takes its target from the entry that store:next=... writes; an empty entry
        // leaves the scene running.
        if (arg.starts_with('@')) target = display(get_value(joined({keys::game_str_prefix, arg.substr(1)}), empty_text()));
        if (!target.empty()) game_goto(target);
    } else if (verb == "store") {
        // Only the first = separates here, so store:a=b=c puts b=c under a. A missing name is
        // ignored, but an empty value is stored.
        size_t eq_at = arg.find('=');
        if (eq_at != std::string_view::npos && eq_at >= 1)
            put(joined({keys::game_str_prefix, arg.substr(0, eq_at)}), text(arg.substr(eq_at + 1)));
    } else if (verb == "exit") {
        if (!mode_on(Mode::fps) || get(keys::fp_dead) > 0.5) return;
        if (mode_ready_to_exit(Mode::fps))
            mode_complete(Mode::fps);
        else
            mode_message(Mode::fps, text("Objectives incomplete"));
    } else if (verb == "cutscene") {
        if (arg.empty()) return;
        // Read before the switch, while game_scene still names the scene to return to.
        put(keys::game_cut_return, get_value(keys::game_scene));
        game_goto(arg);
    } else if (verb == "say") {
        put(keys::game_say_speaker, empty_text());
        put(keys::game_say_text, text(arg));
        put(keys::game_say_until, get(keys::game_t) + 3);
    } else if (verb == "sound") {
        game_sound(text(arg), cam_x(), cam_y(), cam_z());
    } else if (verb == "music") {
        if (!truth(plat_has_audio())) return;
        Value handle = plat_music_load(game_path(arg));
        // A failed load returns before game_music_cur changes, so that entry keeps its earlier
        // value.
        if (to_num(handle) < 0) return;
        plat_music_play(handle);
        put(keys::game_music_cur, text(arg));
    } else if (verb == "call") {
        game_scripts_call(text("trigger"), 0, text(arg));
    } else if (verb == "hud") {
        game_push_hud(arg);
    } else if (verb == "quit") {
        put(keys::game_quit, 1.0);
    } else if (verb == "set") {
        // name_value cuts at every =, so unlike store, set:a=1=2 uses just the 1.
        if (name_value(arg, parts)) game_set(parts[0], num(to_number(text(parts[1]))));
    } else if (verb == "add") {
        if (name_value(arg, parts)) game_set(parts[0], add(game_var(parts[0]), num(to_number(text(parts[1])))));
    } else if (verb == "back") {
        back();
    } else if (verb == "host") {
        net_host_game(arg.empty() ? kDefaultPort : to_number(text(arg)));
        std::string_view port = arg.empty() ? "7777" : arg;
        say(joined({"Hosting on port ", port, " - a friend can Join with your IP"}), 4);
    } else if (verb == "join") {
        split_bytes(arg, ':', parts);
        net_join_game(text(parts[0]), parts.size() >= 2 ? to_number(text(parts[1])) : kDefaultPort);
        say(joined({"Joining ", arg}), 3);
    } else if (verb == "vol") {
        // The argument is a step, not a level: vol:0.5 at 0.8 clamps to 1 and shows 100%. The
        // level is stored even without audio.
        double v = clampf(get(keys::gv_volume) + to_number(text(arg)), 0, 1);
        game_set("volume", num(v));
        if (truth(plat_has_audio())) {
            plat_volume(v);
            plat_music_volume(v);
        }
        say(joined({"Volume ", display(num(std::round(v * 100))), "%"}), 1.5);
    } else if (verb == "toggle") {
        // Swaps 0 and 1; other values mirror around 0.5, so 0.2 turns into 0.8 and is reported as
        // on.
        double v = 1 - to_num(game_var(arg));
        game_set(arg, num(v));
        say(joined({arg, v > 0.5 ? " on" : " off"}), 1.5);
    } else if (verb == "lang") {
        double i = std::fmod(to_num(game_var("lang")) + 1, 6);
        game_set("lang", num(i));
        say(joined({"Language: ", language(i), " (the VeskDev edition speaks English)"}), 2.5);
    }
}

}  // namespace

// A joined command is cut at every semicolon and each trimmed piece comes back through here, so an
// argument cannot contain one. Pieces run in order, also those after a goto, and empty ones do
// nothing. The result is 0 in every case.
double game_action(std::string_view command, double node) {
    // Our own copy: a switch may replace the scene whose column the command came from.
    std::string cmd(command);
    if (cmd.empty()) return 0;
    if (cmd.find(';') != std::string::npos) {
        std::vector<std::string_view> pieces;
        split_bytes(cmd, ';', pieces);
        std::vector<std::string> trimmed;
        for (std::string_view p : pieces) trimmed.emplace_back(uni_trim(p));
        for (const std::string& p : trimmed) game_action(p, node);
        return 0;
    }
    run_one(cmd);
    return 0;
}

}  // namespace rt
