#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace desktop {

// The first-boot setup form, drawn straight into the framebuffer and driven by keys.

enum class KeyCode : uint8_t { kChar, kEnter, kBackspace, kTab, kUp, kDown, kRight, kLeft, kEscape };
struct Key {
    KeyCode code;
    char ch;  // for kChar
};

// Waits for the next key from the serial port or the USB keyboard.
Key read_key();

// The answers of one run of the form.
struct SetupAnswers {
    uint8_t language = 0;
    uint8_t time_zone = 0;
    std::string hostname = "veskos";
    std::string root_password;
    std::string username;
    std::string user_password;
    bool ssh = false;
    std::string ssh_port = "22";
};

struct SetupForm {
    SetupAnswers answers;
    uint8_t row = 0;  // 0..7 the fields, 8 the Apply button
};

enum class FormStep : uint8_t { kStay, kReview, kClose };
// One key on the form.
FormStep setup_form_key(SetupForm& form, Key key);

const char* setup_language_name(uint8_t index);
const char* setup_time_zone_name(uint8_t index);

// What the last applied run of the form chose; passwords are not kept, only whether
// one was given. `applied` stays false until a run is applied.
struct SetupRecord {
    bool applied = false;
    uint8_t language = 0;
    uint8_t time_zone = 0;
    std::string hostname;
    std::string username;
    bool root_password_set = false;
    bool user_password_set = false;
    bool ssh = false;
    std::string ssh_port;
};
extern SetupRecord setup_record;

// Runs the form until it is closed (applied or cancelled).
void setup_screen();

// The form and its review screen, drawn whole.
void setup_draw_form(const SetupForm& form);
void setup_draw_review(const SetupAnswers& answers);

void draw_label_row(uint32_t y, bool selected, std::string_view label);
void draw_choice_row(uint32_t y, bool selected, std::string_view label, std::string_view value);

}  // namespace desktop
