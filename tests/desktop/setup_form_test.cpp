/*
 * Checks the setup form from single keys up to the whole screen. Some tests apply keys to a
 * SetupForm with setup_form_key, taking them from serial bytes through read_key; others draw a
 * form and read the text back from the framebuffer; the last ones run setup_screen on a complete
 * script. Applied answers land in the global setup_record, which os_info reads and which lasts
 * from test to test.
 */
#include <string>

#include "desk_fixture.h"
#include "desktop/setup_form.h"
#include "kernel/fb_draw.h"

using namespace board;
using namespace kernel;
using namespace desktop;

namespace {

using SetupTest = DeskTest;

constexpr const char* kUp = "\x1b[A";
constexpr const char* kDown = "\x1b[B";
constexpr const char* kRight = "\x1b[C";
// Left is sent in the ESC O form and the others in the ESC [ form, so the tests cover both ways a
// terminal sends arrows.
constexpr const char* kLeft = "\x1bOD";

// Feeds keys as serial bytes and applies them to a form.
SetupForm type_keys(SetupForm form, const std::string& bytes, size_t keys) {
    // The count is in keys, not bytes: an arrow is three bytes but one key. A count too high would
    // leave read_key waiting until the script throws.
    ScriptedKeys script(bytes);
    for (size_t i = 0; i < keys; i++) setup_form_key(form, read_key());
    return form;
}

SetupForm at_row(uint8_t row) {
    SetupForm f;
    f.row = row;
    return f;
}

TEST_F(SetupTest, RowsTakeOnlyTheCharactersTheirRuleAllows) {
    // Typed characters are added to the row's default: "veskos" plus "a-Z9" for the host name,
    // "22" plus "80" for the port. Refused characters are skipped without stopping the rest, and
    // passwords take spaces and signs too.
    struct Case {
        uint8_t row;
        const char* typed;
        std::string SetupAnswers::*field;
        const char* value;
    } cases[] = {
        {2, " _a-Z9", &SetupAnswers::hostname, "veskosa-Z9"},
        {4, "ann_b-2 .", &SetupAnswers::username, "ann_b-2"},
        {7, "8a0x", &SetupAnswers::ssh_port, "2280"},
        {3, "p w!~", &SetupAnswers::root_password, "p w!~"},
        {5, "x", &SetupAnswers::user_password, "x"},
    };
    for (const Case& c : cases) {
        std::string typed = c.typed;
        SetupForm f = type_keys(at_row(c.row), typed, typed.size());
        EXPECT_EQ(f.answers.*c.field, c.value) << "row " << int(c.row);
    }
    // A value never grows past 40 characters; backspace removes the last one.
    SetupForm f = type_keys(at_row(7), std::string(45, '1') + "\b", 46);
    // The default "22" leaves room for 38 of the 45 ones; the backspace takes one away, so 37
    // remain.
    EXPECT_EQ(f.answers.ssh_port, "22" + std::string(37, '1'));
    SetupForm other = type_keys(at_row(0), "abc\b", 4);  // not a text row
    EXPECT_EQ(other.answers.hostname, "veskos");
}

TEST_F(SetupTest, ArrowsMoveAndCycle) {
    // The nine rows, 0 to 8, form a ring: up from the first reaches the last, and down or Tab from
    // the last reaches the first.
    EXPECT_EQ(type_keys(at_row(0), kUp, 1).row, 8);
    EXPECT_EQ(type_keys(at_row(8), kDown, 1).row, 0);
    EXPECT_EQ(type_keys(at_row(8), "\t", 1).row, 0);
    EXPECT_EQ(type_keys(at_row(3), "\r", 1).row, 4);
    EXPECT_EQ(type_keys(at_row(0), kLeft, 1).answers.language, 4);  // English -> Celestial
    EXPECT_STREQ(setup_language_name(4), "Celestial");
    SetupForm tz = at_row(1);
    tz.answers.time_zone = 7;
    EXPECT_EQ(type_keys(tz, kRight, 1).answers.time_zone, 0);  // Japan/Korea -> UTC
    EXPECT_EQ(type_keys(at_row(1), kLeft, 1).answers.time_zone, 7);
    EXPECT_TRUE(type_keys(at_row(6), "\r", 1).answers.ssh);
    // Both arrows flip the switch, so left and then right end where they began.
    EXPECT_FALSE(type_keys(at_row(6), std::string(kLeft) + kRight, 2).answers.ssh);
    EXPECT_EQ(type_keys(at_row(6), "\r", 1).row, 6);
    SetupForm review = at_row(8);
    // On the last row Enter changes nothing in the form itself; the returned step tells the caller
    // to show the review.
    EXPECT_EQ(setup_form_key(review, {KeyCode::kEnter, 0}), FormStep::kReview);
}

TEST_F(SetupTest, EscapeAloneOrBrokenSequencesCloseAndArrowsDoNot) {
    struct Case {
        const char* bytes;
        KeyCode code;
        char next;  // the character key read after it
    } cases[] = {
        {"\x1b" "[Aq", KeyCode::kUp, 'q'},
        {"\x1bOCq", KeyCode::kRight, 'q'},
        {"\x1b" "[xq", KeyCode::kEscape, 'q'},  // the broken sequence is consumed
        {"\x1bzq", KeyCode::kEscape, 'q'},
        {"\x01\x1bq", KeyCode::kEscape, 0},  // other bytes are skipped; ESC then q
    };
    for (const Case& c : cases) {
        ScriptedKeys script(c.bytes);
        EXPECT_EQ(read_key().code, c.code) << c.bytes;
        // Zero means that no character is left to read: in the last case the q after ESC is used
        // up as a broken sequence.
        if (c.next) {
            Key k = read_key();
            EXPECT_EQ(k.code, KeyCode::kChar);
            EXPECT_EQ(k.ch, c.next);
        }
    }
    ScriptedKeys script("\x1b");  // nothing follows within the wait
    EXPECT_EQ(read_key().code, KeyCode::kEscape);
}

TEST_F(SetupTest, FormAndReviewAreDrawnWithTheirLabels) {
    SetupForm f = at_row(2);
    f.answers.root_password = "abc";
    setup_draw_form(f);
    EXPECT_EQ(screen_text(16, 15, 12, 0xFFFFFF, 2), "VeskOS Setup");
    // Rows are 30 pixels apart from y = 104, so row 2 is at 164 and the SSH row, 6, at 284.
    EXPECT_EQ(screen_text(40, 104, 8, 0xC8D0E0), "Language");
    EXPECT_EQ(screen_text(40, 164, 8, 0xFFFFFF), "Hostname");  // selected
    EXPECT_EQ(screen_text(26, 164, 1, 0xA68CFF), ">");
    EXPECT_EQ(screen_text(310, 164, 6, 0xFFFFFF), "veskos");
    // The block comes right after the six letters of the value, at x = 310 + 48 = 358.
    EXPECT_EQ(screen_px(310 + 8 * 6, 164), 0xA68CFFu);  // the cursor block
    EXPECT_EQ(screen_text(310, 194, 3, 0xFFFFFF), "***");
    EXPECT_EQ(screen_text(308, 284, 7, 0x707688), "< Off >");
    EXPECT_EQ(screen_text(330, 134, 3, 0xFFFFFF), "UTC");
    // The button is 180 wide and centred. Its five letters take 40 pixels, so the label starts
    // (180 - 40) / 2 = 70 in.
    uint32_t apply_x = (fb_visible_width() - 180) / 2;
    EXPECT_EQ(screen_px(apply_x, 356), 0x333344u);
    EXPECT_EQ(screen_text(apply_x + 70, 366, 5, 0xFFFFFF), "Apply");
    host_framebuffer_png(artifact_path("setup_form.png"));

    setup_draw_review(f.answers);
    EXPECT_EQ(screen_text(16, 15, 6, 0xFFFFFF, 2), "Review");
    EXPECT_EQ(screen_text(300, 158, 3, 0xFFFFFF), "***");
    EXPECT_EQ(screen_text(300, 236, 8, 0xFFFFFF), "disabled");
    EXPECT_EQ(screen_text(40, 262, 8, 0x707688), "        ");  // no port line with SSH off
    // Blank cells above would also result from text in another colour, so the background is
    // checked as well.
    EXPECT_EQ(screen_px(40, 262), 0x101018u);
    f.answers.ssh = true;
    setup_draw_review(f.answers);
    EXPECT_EQ(screen_text(40, 262, 8, 0x707688), "SSH port");
    EXPECT_EQ(screen_text(300, 262, 2, 0xFFFFFF), "22");
}

TEST_F(SetupTest, ApplyingKeepsTheAnswersWithoutThePasswords) {
    // Two downs reach the host name, where six backspaces clear "veskos". The user password row is
    // passed without typing, Enter on row 6 turns SSH on, and two backspaces clear "22" before the
    // new port.
    std::string keys = std::string(kDown) + kDown + "\b\b\b\b\b\bpi-box" + kDown + "s3cret" + kDown + "ann_b" +
                       kDown + kDown + "\r" + kDown + "\b\b2222" + kDown + "\r" + kLeft + "\r" + "\r" + "x";
    {
        ScriptedKeys script(keys);
        setup_screen();
    }
    EXPECT_EQ(console_text(),
              "\nsetup: applied configuration\n  hostname: pi-box\n  ssh: enabled\n\nsetup closed.\n");
    EXPECT_TRUE(setup_record.applied);
    // The record tells whether a password was given; asking os_info for it yields nothing.
    EXPECT_TRUE(setup_record.root_password_set);
    EXPECT_FALSE(setup_record.user_password_set);
    struct {
        const char* key;
        const char* value;
    } info[] = {{"hostname", "pi-box"}, {"username", "ann_b"},   {"ssh", "enabled"},
                {"ssh_port", "2222"},   {"language", "English"}, {"timezone", "UTC"},
                {"root_password", ""},  {"user", "vesk"}};
    // The applied user name appears under "username", while "user" stays "vesk".
    for (auto& i : info) EXPECT_EQ(os_info(i.key), i.value) << i.key;
    EXPECT_EQ(screen_px(100, 100), 0x101018u);  // closed: the area is cleared
}

TEST_F(SetupTest, EscapeClosesWithoutApplying) {
    // An earlier test in the same process may have applied answers, which would make the checks
    // below fail.
    setup_record = {};
    {
        // One down leads to the time zone, which is not a text row, so the letters do nothing; the
        // lone Escape then closes the form.
        ScriptedKeys script(std::string(kDown) + "zz" + "\x1b");
        setup_screen();
    }
    EXPECT_EQ(console_text(), "\nsetup closed.\n");
    EXPECT_FALSE(setup_record.applied);
    EXPECT_EQ(os_info("hostname"), "");
}

TEST_F(SetupTest, WithoutAFramebufferTheFormDoesNotOpen) {
    FramebufferInfo saved = framebuffer_info;
    framebuffer_info.present = false;
    // The call returns before it reads a key, so no script is needed.
    setup_screen();
    // Restored before the check, since later tests draw on the same framebuffer.
    framebuffer_info = saved;
    EXPECT_EQ(console_text(), "setup: no framebuffer available\n");
}

}  // namespace
