#pragma once
// State keys of the game shell and the defaults their readers pass. A running game has
// no state object: these entries of the store are the contract between the shell, the
// editor's play mode, the game modes and the scripts of an exported game.
#include <string_view>

#include "rt/store.h"

namespace rt::keys {

// ---- Keys the set-up resets (in this order, see kGameResets) ------------------------
inline constexpr TextKey game_music_cur{"game_music_cur"};  // music playing, "" for none
inline constexpr NumKey game_quit{"game_quit", 0};           // flag: leave the game
inline constexpr NumKey game_t{"game_t", 0};                 // game clock, seconds
inline constexpr NumKey game_now{"game_now", 0};             // uptime at the previous frame
inline constexpr NumKey game_scene_t{"game_scene_t", 0};     // seconds since scene start
inline constexpr TextKey game_title{"game_title"};
inline constexpr NumKey game_say_until{"game_say_until", 0};  // game_t the subtitle ends
inline constexpr TextKey game_say_text{"game_say_text"};
inline constexpr TextKey game_msg{"game_msg"};                // message line
inline constexpr ListKey game_stack{"game_stack"};    // back stack, newest last
inline constexpr TextKey game_cut_return{"game_cut_return"};  // scene after the cutscene
inline constexpr TextKey game_hud{"game_hud"};                // overlay path (namespace "h")
inline constexpr TextKey game_bg{"game_bg"};                  // backdrop path (namespace "b")
inline constexpr NumKey game_frames{"game_frames", 0};        // reset only outside the editor

// What a reset writes.
enum class GameReset : unsigned char { EmptyText, Zero, Now, Title, EmptyList };
struct GameResetRow {
    std::string_view key;
    GameReset value;
};
// The reset of every game run, in its order; game_frames follows outside the editor.
inline constexpr GameResetRow kGameResets[] = {
    {game_music_cur.name, GameReset::EmptyText}, {game_quit.name, GameReset::Zero},
    {game_t.name, GameReset::Zero},              {game_now.name, GameReset::Now},
    {game_scene_t.name, GameReset::Zero},        {game_title.name, GameReset::Title},
    {game_say_until.name, GameReset::Zero},      {game_say_text.name, GameReset::EmptyText},
    {game_msg.name, GameReset::EmptyText},       {game_stack.name, GameReset::EmptyList},
    {game_cut_return.name, GameReset::EmptyText}, {game_hud.name, GameReset::EmptyText},
    {game_bg.name, GameReset::EmptyText},
};

// ---- Keys the set-up leaves alone -----------------------------------------------------
inline constexpr TextKey game_say_speaker{"game_say_speaker"};
inline constexpr NumKey game_dt{"game_dt", 0.016};           // the frame's step, 0 to 0.05
inline constexpr TextKey game_scene{"game_scene"};           // running scene as asked for
inline constexpr NumKey game_scene_t0{"game_scene_t0", 0};   // game_t at scene start
inline constexpr NumKey game_tl_t{"game_tl_t", 0};           // timeline time of the scene
inline constexpr NumKey game_nav_back{"game_nav_back", 0};   // flag: next switch pushes nothing
inline constexpr NumKey game_wait{"game_wait", 0};           // flag: a cutscene "wait" fired
inline constexpr NumKey game_embedded{"game_embedded", 0};   // flag: the editor's play mode
inline constexpr TextKey game_start_override{"game_start_override"};  // "--scene"
inline constexpr NumKey game_autoplay{"game_autoplay", 0};   // flag: "--autoplay"
inline constexpr NumKey game_shot_at{"game_shot_at", 0};     // "--shot": on above 0.5
inline constexpr TextKey game_shots{"game_shots"};           // "--shots": frames by ","

// ---- Keys of other owners that the game state holds --------------------------------------
// (The menu selection keys and the "gv_"/"gs_" prefixes are the HUD's: rt/rt_hud_keys.h.)
inline constexpr TextKey proj_root{"proj_root"};      // game paths resolve against it
inline constexpr NumKey pl_vy{"pl_vy", 0};             // player's vertical speed
inline constexpr NumKey pl_ground{"pl_ground", 0};     // flag: player on the ground
inline constexpr ListKey trig_done{"trig_done"};     // ids of fired once-triggers
inline constexpr std::string_view trig_in_ = "trig_in_";    // + trigger id: inside flag
inline constexpr NumKey cam_follow_yaw{"cam_follow_yaw", 0};
inline constexpr std::string_view midi_ = "midi_";      // + node id: MIDI handle
inline constexpr std::string_view midin_ = "midin_";    // + node id: note list
inline constexpr NumKey net_on{"net_on", 0};
// The shooter's pause and death flags, which decide its triggers and weapon view.
inline constexpr NumKey fp_paused{"fp_paused", 0}, fp_dead{"fp_dead", 0};
inline constexpr NumKey gv_volume{"gv_volume", 0.8};  // the "volume" action's level

}  // namespace rt::keys
