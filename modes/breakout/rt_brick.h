#pragma once
// The breakout mode's rules (module rt_brick): the shared tables and sounds, the stage
// start, balls and their physics, bricks with their hits, blasts and drops, power-ups,
// lasers, score and effects, debris and the camera. The per-frame update, the HUD and
// the drawing hooks call these. All state lives in the store (rt_brick_keys.h).
//
// The field is the x-z plane: x across between the walls, z from the paddle toward the
// bricks and the far wall; y is vertical with negative y above the floor.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "modes/common/rt_beats.h"
#include "rt/value.h"

namespace modes {

using rt::Value;

// ---- Tables, colours and sounds -------------------------------------------------------
enum class BrickKind { normal = 0, tough = 1, steel = 2, bomb = 3, crystal = 4, gold = 5 };
enum class PowerUp { expand = 0, multiball, laser, slow, fireball, catch_, shield, extra_life, shrink };

bool brick_on();
double bk_row_col(double row);            // the eight-colour palette, rows repeating every 8
double bk_type_code(const Value& name);   // exact text; anything unlisted is normal (0)
double bk_type_code(std::string_view name);
Value bk_pu_letters();
Value bk_pu_names();
double bk_pu_col(double k);               // k clamped into 0..8
double bk_bright(double colour, double f);  // toward white by f
double bk_dark(double colour, double f);    // every channel times f
Value bk_sfx_names();
// Plays the named sample when the platform has sound and the sample was loaded.
void bk_sfx(std::string_view name, double volume, double pitch);
// The pentatonic combo chime at the pitch of the step plus the combo.
void bk_chime(double step, double volume);
// The pitch bk_chime plays for a step at the current key, scale and combo.
double bk_chime_pitch(double step);

// ---- Stage start and stop ---------------------------------------------------------------
void brick_enter();
void brick_leave();

// ---- The frame and the stage end ---------------------------------------------------------
// Once a frame while the mode is on: pause, pulses, timers, paddle, fire, stage state.
void brick_update(double dt);
// Fire is the left button or Space: pressed only in the frame it goes down (called once
// a frame, it keeps bk_fire_was), held while down.
bool bk_fire_pressed();
bool bk_fire_held();
bool bk_any_flying();  // some ball is not held on the paddle
// The high score: bk_hi, the results gs_hi and gs_newhi, and "hiscore.txt".
void bk_save_hi();
// Results, high score, mode off, then the scene "next" (or the victory scene).
void bk_next_stage();
// Results, high score, run and mode off, then the game-over scene.
void bk_game_over();
// Q on the pause screen: the same results, the run ended, the game-over scene.
void bk_quit_run();

// ---- HUD ------------------------------------------------------------------------------------
// The overlay over the play rectangle; nothing while the mode is off.
void brick_hud(double x, double y, double w, double h);
// Thousands separators: 1234567 is "1,234,567"; numbers are floored first.
std::string bk_fmt(const Value& n);
std::string bk_fmt(double n);
// Text centred on x that fades toward the dark backdrop by colour; a shadow when opaque.
void g_text_a_c(double x, double y, double size, double colour, std::string_view text, double alpha);

// ---- World drawing and scenery (the native 3-D pass) -------------------------------------
// A light over each of the first three balls.
void brick_lights();
// The scenery, then bricks, paddle, shield, balls, shots, capsules, debris, particles.
void brick_world_native();
// plat_color, then one "box" plat_shape (half extents, three rotations).
void bk_box(double colour, double x, double y, double z, double sx, double sy, double sz, double rx, double ry,
            double rz);
// Appends 140 stars to the star lists (six rand draws each).
void bk_stars_fill();
// Grid, rails, stars (made when there are none), nebulae and the ringed planet. Bounds
// that are not finite draw no grid.
void bk_deco(double t, double kick, double snare, double xmin, double xmax, double zmax);
// The scenery behind a "brick" scene while the mode is off.
void brick_deco_native();

// ---- Balls --------------------------------------------------------------------------------
inline constexpr double kMaxBalls = 8;
void bk_new_ball_on_paddle();
void bk_add_ball(double x, double z, double vx, double vz);
void bk_ball_del(double i);
double bk_ball_speed();

// ---- Ball physics -----------------------------------------------------------------------
// At most this many sub-steps per ball and frame, whatever the speed.
inline constexpr double kMaxSubSteps = 1000;
void bk_balls_step(double dt, double px, double pz, double hw, bool launch);
void bk_launch_ball(double i);
void bk_wall_fx(double x, double z);
// New x, z, vx, vz after touching the first (lowest index) standing brick; none without
// contact.
std::optional<std::array<double, 4>> bk_ball_bricks(double x, double z, double vx, double vz, double r,
                                                     bool fire);

// ---- Losing a ball ----------------------------------------------------------------------
void bk_lose_life(double x, double z);

// ---- Bricks, blasts, debris, camera -------------------------------------------------------
void bk_bricks_step(double dt);
void bk_debris_step(double dt);
void bk_camera(double dt);

// ---- Lasers -----------------------------------------------------------------------------
void bk_lasers_step(double dt);

// ---- Score and effects ------------------------------------------------------------------
void bk_add_score(double points, double x, double z, double colour);
void bk_popup(double x, double z, const Value& text, double colour);
void bk_message(const Value& text);
void bk_message(std::string_view text);
void bk_debris(double x, double z, double colour, double count);
void bk_firework(double x, double z, double colour, double big);

// ---- Brick hits and drops -----------------------------------------------------------------
void bk_hit_brick(double i, double hx, double hz, double fire);
double bk_points(double t);
double bk_random_pu();
void bk_spawn_pu(double x, double z, double k);
double bk_breakable_left();

// ---- Power-ups ----------------------------------------------------------------------------
void bk_powerups_step(double dt, double px, double pz, double hw);
void bk_apply_pu(double k);

}  // namespace modes
