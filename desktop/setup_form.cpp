/*
 * Runs a full-screen setup form on the framebuffer and collects its answers from single key
 * presses. The screen loop redraws everything, waits for one key, and passes it to the form's key
 * handler, which edits the answers in place and says whether to stay, review or close. From the
 * review the user either applies or returns to the same form with the answers intact. Applying
 * copies the choices into the global record, with each password reduced to a yes or no. Drawing
 * code indexes the name tables directly, so it relies on the key handler keeping those choices in
 * range.
 */
#include "desktop/setup_form.h"

#include <array>
#include <cstring>

#include "base/theme.h"
#include "board/framebuffer.h"
#include "board/irq.h"
#include "desktop/device_calls.h"
#include "kernel/console.h"
#include "kernel/fb_draw.h"

using namespace base;
using namespace board;
using namespace kernel;

namespace desktop {

SetupRecord setup_record;

namespace {

constexpr uint32_t kBackground = 0x101018;
constexpr uint32_t kAccent = 0xA68CFF;
constexpr uint32_t kDim = 0x707688;
constexpr uint32_t kWhite = 0xFFFFFF;
// Limits typing and the stars on the review. A full field starts at x 310 and ends at 310 + 40 * 8
// = 630, inside the value box that ends at 680.
constexpr size_t kFieldMax = 40;
// One past the last label index, so the cursor has nine stops and row arithmetic wraps modulo 9.
constexpr uint8_t kApplyRow = 8;
// Polls to wait for the rest of an arrow sequence after an escape byte.
constexpr uint32_t kEscapePolls = 300000;

constexpr std::array<const char*, 5> kLanguages{"English", "Chinese", "Korean", "Thai", "Celestial"};
constexpr std::array<const char*, 8> kTimeZones{
    "UTC",         "UTC-8  Pacific",        "UTC-6  Central", "UTC-5  Eastern",
    "UTC+0  GMT/London", "UTC+1  Central Europe", "UTC+8  China",   "UTC+9  Japan/Korea"};
constexpr std::array<const char*, 8> kLabels{"Language",      "Time zone", "Hostname",   "Root password",
                                             "Username",      "User password", "Enable SSH", "SSH port"};

// Row 0 sits at y 104 and row 7 at 104 + 210 = 314, which leaves the Apply button at 356 clear of
// the last row.
uint32_t row_y(uint8_t row) { return 104 + 30u * row; }

int poll_byte() { return poll_key_byte(); }

// Spins without idling, so the limit counts polls rather than time; -1 means no byte came within
// it.
int wait_byte(uint32_t polls) {
    for (uint32_t i = 0; i < polls; i++) {
        int c = poll_byte();
        if (c >= 0) return c;
    }
    return -1;
}

// The text field of a row, or null for rows that are not typed into.
std::string* text_field(SetupAnswers& a, uint8_t row) {
    switch (row) {
        case 2: return &a.hostname;
        case 3: return &a.root_password;
        case 4: return &a.username;
        case 5: return &a.user_password;
        case 7: return &a.ssh_port;
        default: return nullptr;
    }
}
const std::string* text_field(const SetupAnswers& a, uint8_t row) {
    // The cast only lets both overloads share one switch; the result becomes a pointer to const
    // again, so callers cannot write through it.
    return text_field(const_cast<SetupAnswers&>(a), row);
}

bool is_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Filters single characters as they are typed. The password rows land in the default case, which
// takes printable ASCII including the space.
bool row_accepts(uint8_t row, char c) {
    switch (row) {
        case 2: return is_alnum(c) || c == '-';
        case 4: return is_alnum(c) || c == '-' || c == '_';
        case 7: return c >= '0' && c <= '9';
        default: return c >= 32 && c <= 126;
    }
}

bool masked(uint8_t row) { return row == 3 || row == 5; }

void draw_text(uint32_t x, uint32_t y, std::string_view text, uint32_t fg, uint32_t bg) {
    // A scale of 0 counts as 1, so characters still advance by 8 pixels; scale 2 advances by 16.
    uint32_t step = 8 * (glyph_scale > 1 ? glyph_scale : 1);
    for (char c : text) {
        fb_draw_char(x, y, static_cast<uint8_t>(c), fg, bg);
        x += step;
    }
}

void draw_title(std::string_view title) {
    uint32_t w = fb_visible_width();
    // Clears the whole visible screen, so the title has to be drawn before anything else on a
    // page.
    fb_fill_rect(0, 0, w, fb_visible_height(), kBackground);
    fb_fill_rect(0, 0, w, 46, kTitleBarColour);
    glyph_scale = 2;
    draw_text(16, 15, title, kWhite, kTitleBarColour);
    // The scale is shared by all drawing; left at 2, the text after the title would also come out
    // double size.
    glyph_scale = 1;
}

std::string stars(const std::string& s) { return std::string(s.size() < kFieldMax ? s.size() : kFieldMax, '*'); }

}  // namespace

void setup_draw_form(const SetupForm& f) {
    const SetupAnswers& a = f.answers;
    draw_title("VeskOS Setup");
    draw_text(16, 58, "First-boot configuration", kAccent, kBackground);
    draw_text(16, 76, "Up/Down move   Left/Right change   type to edit   Enter next/apply   Esc cancel", kDim,
              kBackground);
    for (uint8_t r = 0; r < 8; r++) {
        uint32_t y = row_y(r);
        bool sel = f.row == r;
        if (r == 0) {
            // No bounds check here: the language must be below 5 and the time zone below 8, which
            // the modulo steps in setup_form_key keep true.
            draw_choice_row(y, sel, kLabels[r], kLanguages[a.language]);
            continue;
        }
        if (r == 1) {
            draw_choice_row(y, sel, kLabels[r], kTimeZones[a.time_zone]);
            continue;
        }
        draw_label_row(y, sel, kLabels[r]);
        fb_fill_rect(300, y - 4, 380, 22, sel ? 0x2B2550 : 0x1C1E2A);
        uint32_t box = sel ? 0x2B2550 : 0x1C1E2A;
        if (r == 6) {
            if (a.ssh) draw_text(308, y, "< On  >", 0x4AD97A, box);
            else draw_text(308, y, "< Off >", kDim, box);
            continue;
        }
        // Never null at this point: rows 0, 1 and 6 have already continued, and the remaining rows
        // below 8 each have a text field.
        const std::string& value = *text_field(a, r);
        draw_text(310, y, masked(r) ? std::string(value.size(), '*') : value, kWhite, box);
        // The cursor block goes right after the last character: "veskos" has 6, so it is drawn at
        // 310 + 48 = 358.
        if (sel) fb_fill_rect(310 + 8 * static_cast<uint32_t>(value.size()), y, 8, 10, kAccent);
    }
    uint32_t w = fb_visible_width();
    // Centres the 180-pixel button, so a width of 1024 gives x 422. The test keeps the unsigned
    // subtraction from wrapping on a narrower screen.
    uint32_t x = w < 180 ? 0 : (w - 180) / 2;
    uint32_t fill = f.row == kApplyRow ? kTitleBarColour : 0x333344;
    fb_fill_rect(x, 356, 180, 30, fill);
    draw_text(x + 70, 366, "Apply", kWhite, fill);
}

void setup_draw_review(const SetupAnswers& a) {
    draw_title("Review");
    struct Line {
        const char* label;
        std::string value;
    };
    Line lines[] = {{"Language", kLanguages[a.language]}, {"Time zone", kTimeZones[a.time_zone]},
                    {"Hostname", a.hostname},             {"Root password", stars(a.root_password)},
                    {"Username", a.username},             {"User password", stars(a.user_password)},
                    {"SSH", a.ssh ? "enabled" : "disabled"}, {"SSH port", a.ssh_port}};
    // The port is the last entry so that a count of 7 hides it while SSH is off.
    size_t count = a.ssh ? 8 : 7;
    for (size_t i = 0; i < count; i++) {
        uint32_t y = 80 + 26 * static_cast<uint32_t>(i);
        draw_text(40, y, lines[i].label, kDim, kBackground);
        draw_text(300, y, lines[i].value, kWhite, kBackground);
    }
    draw_text(40, 314, "Enter: apply      Esc / Left: go back", kAccent, kBackground);
}

namespace {

void draw_complete() {
    draw_title("Setup complete");
    draw_text(40, 90, "Configuration captured.", kWhite, kBackground);
    draw_text(40, 120, "Note: saving to the SD card is pending the Pi storage driver,", kDim, kBackground);
    draw_text(40, 138, "so these settings live in memory for now.", kDim, kBackground);
    draw_text(40, 176, "Press any key to return to the console.", kAccent, kBackground);
}

void wipe(std::string& s) {
    // The overwrite has to come first: clear() sets the size to 0, after which there would be no
    // length left to overwrite.
    if (!s.empty()) memset(s.data(), 0, s.size());
    s.clear();
}

void apply(SetupAnswers& a) {
    console_write("\nsetup: applied configuration\n");
    console_write("  hostname: ");
    console_write(a.hostname.data(), a.hostname.size());
    console_write("\n  ssh: ");
    console_write(a.ssh ? "enabled\n" : "disabled\n");
    // Keep what the closing screen says is kept; passwords only as "was one given".
    setup_record = SetupRecord{true,           a.language,
                               a.time_zone,    a.hostname,
                               a.username,     !a.root_password.empty(),
                               !a.user_password.empty(), a.ssh,
                               a.ssh_port};
}

}  // namespace

// The modulo makes any index valid: 7 becomes 2, "Korean". The time zone lookup wraps in the same
// way at 8.
const char* setup_language_name(uint8_t index) { return kLanguages[index % kLanguages.size()]; }
const char* setup_time_zone_name(uint8_t index) { return kTimeZones[index % kTimeZones.size()]; }

Key read_key() {
    for (;;) {
        int c = poll_byte();
        if (c < 0) {
            // Nothing is waiting, so the processor idles between polls instead of spinning.
            board_idle();
            continue;
        }
        if (c >= 32 && c <= 126) return {KeyCode::kChar, static_cast<char>(c)};
        if (c == 13 || c == 10) return {KeyCode::kEnter, 0};
        if (c == 8 || c == 127) return {KeyCode::kBackspace, 0};
        if (c == 9) return {KeyCode::kTab, 0};
        // Other control bytes and bytes above 127 are dropped, and the wait goes on.
        if (c != 27) continue;
        int b = wait_byte(kEscapePolls);
        // Terminals send arrows as escape, then '[' or 'O', then a letter. A lone Escape press
        // times out with -1 and is reported as the Escape key.
        if (b != '[' && b != 'O') return {KeyCode::kEscape, 0};
        switch (wait_byte(kEscapePolls)) {
            case 'A': return {KeyCode::kUp, 0};
            case 'B': return {KeyCode::kDown, 0};
            case 'C': return {KeyCode::kRight, 0};
            case 'D': return {KeyCode::kLeft, 0};
            default: return {KeyCode::kEscape, 0};
        }
    }
}

FormStep setup_form_key(SetupForm& f, Key key) {
    SetupAnswers& a = f.answers;
    // Null on the two choice rows, the SSH row and the Apply row, where typing and Backspace
    // therefore do nothing.
    std::string* field = text_field(a, f.row);
    switch (key.code) {
        case KeyCode::kChar:
            if (field && field->size() < kFieldMax && row_accepts(f.row, key.ch)) field->push_back(key.ch);
            break;
        case KeyCode::kBackspace:
            if (field && !field->empty()) field->pop_back();
            break;
        case KeyCode::kEnter:
            // Enter on the SSH row only toggles it; the cursor leaves that row by Tab, Up or Down.
            if (f.row == 6) a.ssh = !a.ssh;
            else if (f.row == kApplyRow) return FormStep::kReview;
            else f.row = static_cast<uint8_t>((f.row + 1) % 9);
            break;
        case KeyCode::kTab:
        case KeyCode::kDown:
            f.row = f.row == kApplyRow ? 0 : static_cast<uint8_t>(f.row + 1);
            break;
        case KeyCode::kUp:
            // Adding 8 modulo 9 steps back by one without going negative: row 0 goes to 8, the
            // Apply button.
            f.row = static_cast<uint8_t>((f.row + 8) % 9);
            break;
        case KeyCode::kLeft:
        case KeyCode::kRight: {
            bool right = key.code == KeyCode::kRight;
            // Adding 4 modulo 5 is one step left: from 0 it wraps to 4, "Celestial". The time
            // zones do the same with 7 modulo 8.
            if (f.row == 0) a.language = static_cast<uint8_t>((a.language + (right ? 1 : 4)) % 5);
            else if (f.row == 1) a.time_zone = static_cast<uint8_t>((a.time_zone + (right ? 1 : 7)) % 8);
            else if (f.row == 6) a.ssh = !a.ssh;
            break;
        }
        case KeyCode::kEscape:
            return FormStep::kClose;
    }
    return FormStep::kStay;
}

void draw_label_row(uint32_t y, bool selected, std::string_view label) {
    uint32_t w = fb_visible_width();
    // Leaves a 20-pixel margin on both sides; below 40 pixels the unsigned subtraction would wrap
    // to a huge width.
    uint32_t bw = w < 40 ? 0 : w - 40;
    fb_fill_rect(20, y - 5, bw, 26, selected ? 0x1A1730 : kBackground);
    if (selected) {
        draw_text(26, y, ">", kAccent, 0x1A1730);
        draw_text(40, y, label, kWhite, 0x1A1730);
    } else {
        draw_text(40, y, label, 0xC8D0E0, kBackground);
    }
}

void draw_choice_row(uint32_t y, bool selected, std::string_view label, std::string_view value) {
    // Must come first, because its strip runs across the area where the value box is painted next.
    draw_label_row(y, selected, label);
    uint32_t box = selected ? 0x2B2550 : 0x1C1E2A;
    fb_fill_rect(300, y - 4, 380, 22, box);
    draw_text(308, y, "<", kAccent, box);
    draw_text(664, y, ">", kAccent, box);
    draw_text(330, y, value, kWhite, box);
}

void setup_screen() {
    if (!framebuffer_info.present) {
        console_write("setup: no framebuffer available\n");
        return;
    }
    // Each run starts from the default answers, not from the last applied record.
    SetupForm form;
    bool applied = false;
    for (;;) {
        setup_draw_form(form);
        FormStep step = setup_form_key(form, read_key());
        if (step == FormStep::kClose) break;
        if (step != FormStep::kReview) continue;
        bool back = false;
        // Keys other than Enter, Left and Escape just redraw the review.
        while (!back && !applied) {
            setup_draw_review(form.answers);
            Key k = read_key();
            if (k.code == KeyCode::kEnter) applied = true;
            else if (k.code == KeyCode::kLeft || k.code == KeyCode::kEscape) back = true;
        }
        if (applied) break;
    }
    if (applied) {
        // Has to run before the wipe below, since it records whether each password is empty.
        apply(form.answers);
        draw_complete();
        read_key();
    }
    // Reached after cancelling as well as after applying, so both ways out clear the passwords.
    wipe(form.answers.root_password);
    wipe(form.answers.user_password);
    fb_fill_rect(0, 0, fb_visible_width(), fb_visible_height(), kBackground);
    console_write("\nsetup closed.\n");
}

}  // namespace desktop
