/*
 * Carries out the window, input, drawing, font, file and sleep calls that a program makes by name.
 * builtin_gfx_find turns a name into an id, and builtin_gfx_run gives the id to call, which
 * answers part of them itself and passes reading and folder work to files and the shapes to draw.
 * They share the canvas in the current run context, with its surface and its pen of colour, clip
 * and theme. Shapes appear only once a window exists, so open_window comes first. Paths pass
 * through arg_string or path_text, which settle on forward slashes.
 */
#include "runtime/builtins_window.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "base/f64_int.h"
#include "base/text.h"
#include "board/cpu.h"
#include "board/irq.h"
#include "board/timer.h"
#include "gfx/font.h"
#include "gfx/picture.h"
#include "gfx/raster.h"
#include "kernel/console.h"
#include "kernel/key_input.h"
#include "net/dhcp.h"
#include "runtime/builtin_args.h"
#include "runtime/builtins.h"
#include "runtime/files.h"
#include "runtime/paths.h"
#include "runtime/rt_table.h"
#include "runtime/run_context.h"
#include "runtime/unicode.h"
#include "runtime/window.h"

using namespace base;
using namespace board;
using namespace kernel;
using namespace gfx;

namespace runtime {

namespace {

// Count of present calls made through the family; lives for the whole boot.
uint64_t frame_count = 0;

// Zero and Nothing serve names that are accepted but do no work: the first answers 0, the second
// none. An operation added here without a case in call ends up in draw, whose default does
// nothing, so a forgotten case shows only as a none result.
enum class Op : uint8_t {
    OpenWindow, CloseWindow, WindowIsOpen, Present, GetWidth, GetHeight, FrameCount,
    MouseX, MouseY, MouseDown, MouseDownRight, MouseDownMiddle, MouseScroll, Zero,
    KeyDown, KeyPressed, TextGet, Nothing,
    SetColor, SetColorHsl, PxClip, PxUnclip, PxTheme,
    Fill, Pixel, Line, DrawCircle, DrawDisc, Triangle, DrawPoly,
    PxRect, PxOutline, PxHline, PxVline, PxLine, PxDisc, PxRing, PxRrect, PxRrectOutline,
    PxText8, PxText, PxFit, FontLoad, FontWidth, PxImage,
    ReadFile, WriteFile, FileExists, FsIsDir, FsMkdir, FsHome, FsCwd, FsJoin, FsParent, FsList,
    Sleep, OsUptime, OsCursor,
};

// clang-format off
// The window family's names, then its aliases in Chinese, Japanese, Korean and Thai.
// The desktop's dialog and os_ names are registered from desktop/.
constexpr auto kNames = sorted_names<Op>(std::array<NameEntry<Op>, 79 + 29>{{
    {"open_window", Op::OpenWindow}, {"close_window", Op::CloseWindow}, {"quit", Op::CloseWindow},
    {"window_is_open", Op::WindowIsOpen}, {"present", Op::Present}, {"show", Op::Present},
    {"gfx_present", Op::Present}, {"get_width", Op::GetWidth}, {"get_height", Op::GetHeight},
    {"frame_count", Op::FrameCount},
    {"mouse_x", Op::MouseX}, {"mouse_y", Op::MouseY}, {"mouse_down", Op::MouseDown},
    {"mouse_down_right", Op::MouseDownRight}, {"mouse_down_middle", Op::MouseDownMiddle},
    {"mouse_scroll", Op::MouseScroll}, {"mouse_scroll_x", Op::Zero}, {"key_down", Op::KeyDown},
    {"key_pressed", Op::KeyPressed}, {"text_get", Op::TextGet}, {"text_poll", Op::TextGet},
    {"text_set", Op::Nothing},
    {"set_color", Op::SetColor}, {"color", Op::SetColor}, {"gfx_color", Op::SetColor},
    {"set_color_hsl", Op::SetColorHsl}, {"px_clip", Op::PxClip}, {"px_unclip", Op::PxUnclip},
    {"px_theme", Op::PxTheme}, {"px_flat", Op::Nothing}, {"px_color", Op::Nothing},
    {"ui_theme", Op::Nothing},
    {"fill", Op::Fill}, {"clear", Op::Fill}, {"gfx_fill", Op::Fill}, {"pixel", Op::Pixel},
    {"draw_pixel", Op::Pixel}, {"line", Op::Line}, {"draw_line", Op::Line},
    {"draw_circle", Op::DrawCircle}, {"draw_disc", Op::DrawDisc},
    {"draw_filled_circle", Op::DrawDisc}, {"triangle", Op::Triangle},
    {"draw_triangle", Op::Triangle}, {"draw_poly", Op::DrawPoly},
    {"px_rect", Op::PxRect}, {"px_outline", Op::PxOutline}, {"px_hline", Op::PxHline},
    {"px_vline", Op::PxVline}, {"px_line", Op::PxLine}, {"px_disc", Op::PxDisc},
    {"px_ring", Op::PxRing}, {"px_rrect", Op::PxRrect}, {"px_rrect_outline", Op::PxRrectOutline},
    {"px_text8", Op::PxText8}, {"px_text", Op::PxText}, {"px_fit", Op::PxFit},
    {"font_load", Op::FontLoad}, {"font_width", Op::FontWidth}, {"px_image", Op::PxImage},
    {"read_file", Op::ReadFile}, {"write_file", Op::WriteFile}, {"file_exists", Op::FileExists},
    {"fs_is_dir", Op::FsIsDir}, {"fs_mkdir", Op::FsMkdir}, {"fs_home", Op::FsHome},
    {"fs_cwd", Op::FsCwd}, {"fs_join", Op::FsJoin}, {"fs_parent", Op::FsParent},
    {"fs_list", Op::FsList}, {"fs_copy", Op::Zero}, {"fs_delete", Op::Zero},
    {"fs_reveal", Op::Zero}, {"file_modified", Op::Zero},
    {"sleep", Op::Sleep}, {"sleep_ms", Op::Sleep}, {"os_uptime", Op::OsUptime},
    {"os_cursor", Op::OsCursor}, {"screenshot", Op::Nothing},

    {"填", Op::Fill}, {"清", Op::Fill}, {"显", Op::Present}, {"设色", Op::SetColor},
    {"色相", Op::SetColorHsl}, {"HSL色", Op::SetColorHsl}, {"呈现", Op::Present},
    {"表示", Op::Present}, {"표시", Op::Present}, {"睡眠", Op::Sleep}, {"眠る", Op::Sleep},
    {"色設定", Op::SetColor}, {"색설정", Op::SetColor}, {"颜色HSL", Op::SetColorHsl},
    {"채우기", Op::Fill}, {"นอน", Op::Sleep}, {"잠자기", Op::Sleep},
    {"HSL색설정", Op::SetColorHsl}, {"เติม", Op::Fill}, {"塗り潰し", Op::Fill},
    {"แสดง", Op::Present}, {"หยุด", Op::Sleep}, {"スリープ", Op::Sleep},
    {"สีHSLวาด", Op::SetColorHsl}, {"วาดจุด", Op::Pixel}, {"แสดงผล", Op::Present},
    {"สีดินสอ", Op::SetColor}, {"วาดเส้น", Op::Line}, {"วาดสามเหลี่ยม", Op::Triangle},
}});
// clang-format on

// A colour channel argument as a byte: NaN 0, limited to 0..255, truncated.
uint32_t channel_byte(double v) {
    // Written as "not above zero" so that NaN, which fails each comparison, leaves here too; the
    // cast below has no defined result for it. A value of 254.9 gives 254.
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : static_cast<uint32_t>(v);
}

// Packs red, green and blue into one word, red highest: 16, 32, 48 gives 0x102030. Each missing
// channel takes the default on its own, so a lone 255 gives pure red with a default of 0 and white
// with 255.
uint32_t rgb_args(const Value* args, uint64_t count, double dflt) {
    return channel_byte(arg_number(args, count, 0, dflt)) << 16 |
           channel_byte(arg_number(args, count, 1, dflt)) << 8 | channel_byte(arg_number(args, count, 2, dflt));
}


void sleep_ms(double ms) {
    uint64_t start = uptime_ms();
    uint64_t wait = f64_to_int<uint64_t>(ms);  // NaN and negative give 0
    // The wait is held as a point in time, so time lost inside the loops does not add up. A wait
    // of 25 begun at 100 aims at 125: the first loop idles while the clock is below 115, the
    // second covers the rest.
    uint64_t target = start + wait;
    // A sum smaller than its start has wrapped round; the target then becomes the largest time
    // there is, and not one already past.
    if (target < start) target = UINT64_MAX;
    // A sleep of 0 ends here, without idling or yielding.
    if (uptime_ms() >= target) return;
    // Asleep through whole ticks (10 ms), then the rest counted closely. Ctrl-C ends
    // the sleep, and the run after it.
    while (uptime_ms() + 10 < target) {
        // Asked before each idle tick, so a break pressed during one tick ends the sleep at the
        // next turn.
        if (key_break_in_wait()) return;
        board_idle();
        net::dhcp_keep_idle();  // a sleeping program keeps its lease
    }
    while (uptime_ms() < target) board_yield();
}

Value none() { return Value::none(); }
Value num(double d) { return Value::number(d); }

// The drawing builtins need a window; without one they give none and draw nothing.
Value draw(const Value* a, uint64_t n, Op op) {
    WindowCanvas& c = run_context().window;
    if (!c.exists) return none();
    // Reads argument i as a number, whatever it stands for, not only x coordinates. A missing one
    // is d, or 0 if no default is named.
    auto x = [&](uint64_t i, double d = 0) { return arg_number(a, n, i, d); };
    switch (op) {
        // The program gives a corner and a size, while the pen keeps two edges. Rounding the low
        // edge down and the high edge up keeps partly covered pixels inside: x 1.5 with width 2.2
        // becomes 1 to 4.
        case Op::PxClip: {
            c.pen.clip_on = 1;
            c.pen.clip_x0 = f64_to_int<int32_t>(std::floor(x(0)));
            c.pen.clip_y0 = f64_to_int<int32_t>(std::floor(x(1)));
            c.pen.clip_x1 = f64_to_int<int32_t>(std::ceil(x(0) + x(2)));
            c.pen.clip_y1 = f64_to_int<int32_t>(std::ceil(x(1) + x(3)));
            break;
        }
        // Only the flag is cleared; the old edges stay in the pen until the next px_clip sets them
        // again.
        case Op::PxUnclip: c.pen.clip_on = 0; break;
        case Op::PxTheme: pen_theme(x(0) > 0.5); break;
        case Op::Fill: {
            // The colour comes from the arguments, black if there are none, and not from the pen.
            // The loop writes straight to the surface, so the clip does not limit a fill.
            uint32_t word = rgb_args(a, n, 0);
            for (uint64_t i = 0; i < c.surface.pixels.size(); i++) c.surface.pixels.data()[i] = word;
            break;
        }
        case Op::Pixel: draw_pixel(c.surface, c.pen, x(0), x(1)); break;
        case Op::Line: draw_line(c.surface, c.pen, x(0), x(1), x(2), x(3)); break;
        // The third argument is the radius, 10 if left out; the same holds for the disc.
        case Op::DrawCircle: draw_circle(c.surface, c.pen, x(0), x(1), x(2, 10)); break;
        case Op::DrawDisc: draw_filled_circle(c.surface, c.pen, x(0), x(1), x(2, 10)); break;
        case Op::Triangle: {
            PointD p[3] = {{x(0), x(1)}, {x(2), x(3)}, {x(4), x(5)}};
            draw_poly_fill(c.surface, c.pen, p, 3, c.pen.colour);
            break;
        }
        // The points come as one flat list of x, y, x, y. A last number without a partner is
        // dropped, so five items make two points. A first argument that is not a list draws
        // nothing.
        case Op::DrawPoly: {
            if (n == 0 || !a[0].is_list()) break;
            auto items = list_items(a[0]);
            std::vector<PointD> points;
            points.reserve(items.size() / 2);
            for (size_t i = 0; i + 1 < items.size(); i += 2)
                points.push_back({value_to_f64(items[i]), value_to_f64(items[i + 1])});
            draw_poly_fill(c.surface, c.pen, points.data(), points.size(), c.pen.colour);
            break;
        }
        // The px_ shapes end in an argument that counts as 1 when left out. Its index depends on
        // the shape: 4 for the straight hline and vline and for disc and ring, 5 for rect, outline
        // and line, 6 for the rounded ones.
        case Op::PxRect: px_rect(c.surface, c.pen, x(0), x(1), x(2), x(3), x(4), x(5, 1)); break;
        case Op::PxOutline: px_outline(c.surface, c.pen, x(0), x(1), x(2), x(3), x(4), x(5, 1)); break;
        case Op::PxHline: px_hline(c.surface, c.pen, x(0), x(1), x(2), x(3), x(4, 1)); break;
        case Op::PxVline: px_vline(c.surface, c.pen, x(0), x(1), x(2), x(3), x(4, 1)); break;
        case Op::PxLine: px_line(c.surface, c.pen, x(0), x(1), x(2), x(3), x(4), x(5, 1)); break;
        case Op::PxDisc: px_disc(c.surface, c.pen, x(0), x(1), x(2), x(3), x(4, 1)); break;
        case Op::PxRing: px_ring(c.surface, c.pen, x(0), x(1), x(2), x(3), x(4, 1)); break;
        case Op::PxRrect: px_rrect(c.surface, c.pen, x(0), x(1), x(2), x(3), x(4), x(5), x(6, 1)); break;
        case Op::PxRrectOutline: px_rrect_outline(c.surface, c.pen, x(0), x(1), x(2), x(3), x(4), x(5), x(6, 1)); break;
        case Op::PxText8: {
            // The text is the fourth argument, and without it there is nothing to draw. The number
            // after it is optional.
            if (n < 4) break;
            TextArg text(a, n, 3);
            px_text8(c.surface, c.pen, x(0), x(1), x(2), text.text(), x(4, 1));
            break;
        }
        default: break;
    }
    return none();
}

Value string_value(const std::string& s) { return make_string(s); }

// A file builtin that found damage where it looked says so on the console: the program
// gets its usual empty answer, the user learns the card is damaged, not the file gone.
void say_if_damaged(const std::string& path) {
    // Silent unless damage is found, so callers can ask after any failure without testing first.
    if (!file_damaged(path)) return;
    std::string line = "damaged: " + path + "\n";
    console_write(line.data(), line.size());
}

// With no card mounted, a file builtin that found no file or wrote none says why, once
// a run: a program that reads or saves a file every frame would fill the console.
void say_no_card(std::string_view builtin) {
    RunContext& run = run_context();
    // The flag belongs to the run context, so a new run can say it once again.
    if (run.no_card_said) return;
    std::string line = no_card_line(builtin);
    // An empty line means there is nothing to report. Returning before the flag is set keeps the
    // one message for a later call that does have a reason.
    if (line.empty()) return;
    run.no_card_said = true;
    console_write(line.data(), line.size());
}

// A write the card refused says why (read-only after damage, full, too large); damage
// on the way names the damaged folder instead.
void say_not_written(const std::string& path, veskfs::Status status) {
    // Goes through say_no_card, so a program that fails both to read and to write for want of a
    // card gets one line in the run, not two.
    if (status == veskfs::Status::not_mounted) return say_no_card("write_file");
    if (status == veskfs::Status::damaged) return say_if_damaged(fs_parent(path));
    const char* why = veskfs::status_text(status);
    // A status without a text of its own prints nothing.
    if (!*why) return;
    std::string line = "not written: " + path + " -- " + why + "\n";
    console_write(line.data(), line.size());
}

// Handles the calls that need only paths. Note the kinds of answer: file_exists gives a boolean,
// while fs_is_dir and fs_mkdir give the numbers 1 and 0. Writing is kept in call, since it also
// needs the content and the run's memory flag.
Value files(const Value* a, uint64_t n, Op op) {
    switch (op) {
        case Op::ReadFile: return read_file_text(arg_string(a, n, 0));
        case Op::FileExists: return Value::boolean(file_exists(arg_string(a, n, 0)));
        case Op::FsIsDir: return num(fs_is_dir(arg_string(a, n, 0)) ? 1 : 0);
        case Op::FsMkdir: return num(fs_mkdir(arg_string(a, n, 0)) ? 1 : 0);
        case Op::FsHome: return string_value(fs_home());
        case Op::FsCwd: return string_value(fs_cwd());
        case Op::FsJoin: return string_value(fs_join(arg_string(a, n, 0), arg_string(a, n, 1)));
        case Op::FsParent: return string_value(fs_parent(arg_string(a, n, 0)));
        case Op::FsList: return listing_value(fs_list(arg_string(a, n, 0)));
        // Not reached from call, which passes on only the nine operations with a case above.
        default: return none();
    }
}

// Operations that have no case here go to files or, by default, to draw. The ones answered here
// run whether or not a window exists, so a case that uses the surface has to test c.exists itself.
Value call(Op op, const Value* a, uint64_t n) {
    RunContext& run = run_context();
    WindowCanvas& c = run.window;
    switch (op) {
        case Op::OpenWindow: open_window(arg_number(a, n, 0, 800), arg_number(a, n, 1, 600)); return none();
        case Op::CloseWindow: window_close(); return none();
        case Op::WindowIsOpen: return Value::boolean(window_is_open());
        // The finished picture goes out first, and then input_frame is called, so input is moved
        // on once for each present. The count rises even if there is no window to show.
        case Op::Present:
            present();
            input_frame();
            frame_count++;
            return none();
        // Without a window the width and height are 0, not the size of an earlier or default one.
        case Op::GetWidth: return num(c.exists ? static_cast<double>(c.surface.width) : 0);
        case Op::GetHeight: return num(c.exists ? static_cast<double>(c.surface.height) : 0);
        case Op::FrameCount: return num(static_cast<double>(frame_count));
        case Op::MouseX: return num(mouse_state().x);
        case Op::MouseY: return num(mouse_state().y);
        // Each button is one bit: 1 for mouse_down, 2 for the right, 4 for the middle. The others
        // do not disturb the answer when several are held.
        case Op::MouseDown: return Value::boolean(mouse_state().buttons & 1);
        case Op::MouseDownRight: return Value::boolean(mouse_state().buttons & 2);
        case Op::MouseDownMiddle: return Value::boolean(mouse_state().buttons & 4);
        case Op::MouseScroll: return num(run.input.wheel);
        case Op::Zero: return num(0);
        case Op::KeyDown: return Value::boolean(key_down(arg_string(a, n, 0)));
        case Op::KeyPressed: return Value::boolean(key_pressed(arg_string(a, n, 0)));
        case Op::TextGet: return make_string(text_take());
        case Op::Nothing: return none();
        // The pen takes the colour even before a window exists. Missing channels are 255, so a
        // call without arguments gives white.
        case Op::SetColor: c.pen.colour = rgb_args(a, n, 255); return none();
        case Op::SetColorHsl:
            set_color_hsl(c.pen, arg_number(a, n, 0, 0), arg_number(a, n, 1, 70), arg_number(a, n, 2, 50));
            return none();
        case Op::PxText: {
            // Five numbers come before the text, so fewer than six arguments means no text, and
            // nothing is drawn.
            if (n < 6) return none();
            TextArg text(a, n, 5);
            px_text(c, arg_number(a, n, 0, 0), arg_number(a, n, 1, 0), arg_number(a, n, 2, 0), arg_number(a, n, 3, 0),
                    arg_number(a, n, 4, 0), text.text());
            return none();
        }
        case Op::PxFit: {
            TextArg text(a, n, 3);
            return make_string(
                px_fit(arg_number(a, n, 0, 0), arg_number(a, n, 1, 0), arg_number(a, n, 2, 0), text.text()));
        }
        case Op::FontLoad: return num(font_load_path(arg_string(a, n, 0)));
        // The text is the third argument. A missing first one is passed as -1 and a missing second
        // one as 16.
        case Op::FontWidth: {
            TextArg text(a, n, 2);
            return num(font_width(arg_number(a, n, 0, -1), arg_number(a, n, 1, 16), text.text()));
        }
        case Op::PxImage:
            return Value::boolean(px_image(c, arg_string(a, n, 0), arg_number(a, n, 1, 0), arg_number(a, n, 2, 0),
                                           arg_number(a, n, 3, 0), arg_number(a, n, 4, 0)));
        case Op::WriteFile: {
            // Both arguments are read before the memory flag is tested, because reading them can
            // itself run into the budget. Testing earlier could let an empty or cut text replace
            // the file.
            TextArg content(a, n, 1);
            std::string path = arg_string(a, n, 0);
            // Content the budget refused is not the program's text: the file stays.
            if (run.out_of_memory) return Value::boolean(false);
            veskfs::Status written = file_write(path, content.text());
            if (written != veskfs::Status::ok) say_not_written(path, written);
            // True only for a write that fully succeeded; the reason for any other outcome goes to
            // the console, not to the program.
            return Value::boolean(written == veskfs::Status::ok);
        }
        case Op::Sleep: sleep_ms(arg_number(a, n, 0, 0)); return none();
        // The clock counts milliseconds and the program gets seconds with a fraction: 1500 gives
        // 1.5.
        case Op::OsUptime: return num(static_cast<double>(uptime_ms()) / 1000);
        // Any text other than "dot", a missing one included, switches the dot off.
        case Op::OsCursor: run.pointer_dot = arg_string(a, n, 0) == "dot"; return none();
        case Op::ReadFile: case Op::FileExists: case Op::FsIsDir: case Op::FsMkdir: case Op::FsHome:
        case Op::FsCwd: case Op::FsJoin: case Op::FsParent: case Op::FsList:
            return files(a, n, op);
        default: return draw(a, n, op);
    }
}

}  // namespace

// Returns a string of its own, so the result stays good after the TextArg is gone.
std::string arg_string(const Value* args, uint64_t count, uint64_t i) {
    TextArg t(args, count, i);
    return path_text(t.text());
}

// Changes backslashes to slashes and nothing else: dots, doubled slashes and letter case stay.
// Going byte by byte is right for UTF-8, where a backslash byte does not occur inside a longer
// character.
std::string path_text(std::string_view text) {
    std::string s(text);
    for (char& ch : s)
        if (ch == '\\') ch = '/';
    return s;
}

FolderListing fs_list(std::string_view path) {
    std::string p = path_text(path);
    FolderListing listing = list_dir(p);
    // An empty listing can be an empty folder or one that could not be read, so only then is
    // damage looked for.
    if (listing.empty()) say_if_damaged(p);
    return listing;
}

// The list is flat, with three items for each entry: name, 1 for a folder or 0, and size. Entry k
// starts at item 3 * k, so two entries make six items. Programs index by this layout, so a fourth
// field would shift them.
Value listing_value(const FolderListing& listing) {
    std::vector<Value> items;
    items.reserve(listing.size() * 3);
    for (const ListingEntry& e : listing) {
        items.push_back(make_string(e.name));
        items.push_back(num(e.is_folder ? 1 : 0));
        items.push_back(num(static_cast<double>(e.size)));
    }
    return list_value_new(items.data(), items.size());
}

// Gives an empty text for a file that could not be read and also for one whose bytes are not valid
// UTF-8. The program cannot tell these from an empty file; only the first case can put a line on
// the console.
Value read_file_text(std::string_view path) {
    std::string p = path_text(path);
    auto bytes = read_file(p);
    if (!bytes) {
        // Both are called without a test, as each stays quiet when its own reason does not hold.
        say_if_damaged(p);
        say_no_card("read_file");
        return make_string("");
    }
    // A view into bytes, so the string has to be made before this function returns and bytes goes
    // away.
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return make_string(utf8_valid(text) ? text : std::string_view());
}

// Two flags are needed because closing clears only open: the canvas still exists afterwards.
bool window_is_open() {
    const WindowCanvas& c = run_context().window;
    return c.exists && c.open;
}

void window_close() {
    WindowCanvas& c = run_context().window;
    // The surface stays, so drawing after close_window still has somewhere to go, while
    // window_is_open answers false and lets the program end its loop.
    if (c.exists) c.open = 0;
}

void pen_theme(bool on) {
    WindowCanvas& c = run_context().window;
    // Does nothing without a window, unlike the colour calls, which set the pen either way.
    if (c.exists) c.pen.theme = on;
}

double font_load_path(std::string_view path) { return font_load(path_text(path)); }

// Reads the second argument, at index 1, as names parted by commas. Each is trimmed, loses its
// leading dots and gets lower case for its ASCII letters, so " .PNG, jpg,," gives "png" and "jpg".
// A missing argument gives an empty list.
std::vector<std::string> arg_string_list(const Value* args, uint64_t count) {
    std::string all = arg_string(args, count, 1);
    std::vector<std::string> out;
    size_t pos = 0;
    // Position equal to the size is still allowed, for the piece after a closing comma. The step
    // below then moves past the size, which ends the loop.
    while (pos <= all.size()) {
        size_t comma = all.find(',', pos);
        if (comma == std::string::npos) comma = all.size();
        std::string_view piece = uni_trim(std::string_view(all).substr(pos, comma - pos));
        while (!piece.empty() && piece[0] == '.') piece.remove_prefix(1);
        // Pieces with nothing left, such as those between two commas or a lone dot, are dropped.
        if (!piece.empty()) {
            out.push_back(ascii_lower(piece));
        }
        pos = comma + 1;
    }
    return out;
}

// Gives -1 for a name outside the family; 0 is a real id, that of open_window.
int builtin_gfx_find(const char* name, uint64_t len) {
    const NameEntry<Op>* e = find_name(kNames, name, len);
    return e ? static_cast<int>(e->id) : -1;
}

// Trusts its id: the cast does not check it, so it has to come from builtin_gfx_find.
Value builtin_gfx_run(int id, const Value* args, uint64_t count) { return call(static_cast<Op>(id), args, count); }

// Finds and runs in one step. The first field tells whether the name belongs here; without it, an
// unknown name would look like a builtin that answered none.
BuiltinFamilyResult builtin_gfx_family(const char* name, uint64_t len, const Value* args,
                                       uint64_t count) {
    int id = builtin_gfx_find(name, len);
    if (id < 0) return {false, Value::none()};
    return {true, builtin_gfx_run(id, args, count)};
}

}  // namespace runtime
