/*
 * Opens and draws the text prompt, the confirmation and the message box. An opener writes its
 * texts into store keys and calls modal_open with the dialog's name; the matching body reads those
 * keys back on each call, draws its widgets at the window origin wx, wy and acts on the answer.
 * The dialogs keep no state outside the store, so opening one again overwrites its previous texts.
 */
#include "editor/dialog_basic.h"

#include <string>

#include "editor/commands.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/text_submit.h"
#include "rt/core.h"
#include "rt/input_source.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/widget_edit.h"

using namespace runtime;

namespace editor {

namespace {

constexpr double kAccent = rt::theme::accent;

double wx() { return rt::get(keys::wx); }
double wy() { return rt::get(keys::wy); }

}  // namespace

// The kind is kept until OK, when text_dialog hands it to text_submit with the entered text; it
// tells that function what the answer is for. The initial text goes both to the stored value and
// to the edit state of the field "text_modal", the id text_dialog draws.
void modal_text(std::string_view title, std::string_view kind, std::string_view initial) {
    put_text(keys::text_title, title);
    put_text(keys::text_kind, kind);
    modal_open("text");
    put_text(keys::text_val, initial);
    put_text(keys::focus, "text_modal");
    rt::edit_take("text_modal", initial);
}

void confirm_open(std::string_view title, std::string_view message, std::string_view command) {
    put_text(keys::confirm_title, title);
    put_text(keys::confirm_msg, message);
    put_text(keys::confirm_act, command);
    modal_open("confirm");
}

void info_open(std::string_view title, std::string_view message) {
    put_text(keys::info_title, title);
    put_text(keys::info_msg, message);
    modal_open("info");
}

void text_dialog() {
    std::string value = rt::u_textfield("text_modal", wx() + 14, wy() + 10, 392, 26, get_text(keys::text_val));
    // Stored on each call, because the next one passes this key to the field as its current text.
    put_text(keys::text_val, value);
    bool ok = rt::u_button("txt_ok", wx() + 14, wy() + 50, 80, 26, "OK", kAccent);
    bool cancel = rt::u_button("txt_cancel", wx() + 100, wy() + 50, 80, 26, "Cancel", 0);
    if (rt::input_source().key_pressed("enter") || ok) {
        // The kind is copied and the dialog closed before the submit, so a dialog that text_submit
        // opens is not closed again here.
        std::string kind = get_text(keys::text_kind);
        modal_close();
        text_submit(kind, value);
    } else if (cancel) {
        modal_close();
    }
}

void confirm_dialog() {
    double x = wx(), y = wy();
    rt::g_text_wrap(x + 16, y + 10, 388, 13, rt::theme::text, get_text(keys::confirm_msg));
    // Yes and Enter in one frame are one answer: the command runs once.
    bool ran = false;
    auto answer_yes = [&] {
        std::string command = get_text(keys::confirm_act);
        modal_close();
        if (!ran) do_action(command);
        ran = true;
    };
    if (rt::u_button("cf_yes", x + 16, y + 66, 110, 26, "Yes", kAccent)) answer_yes();
    if (rt::u_button("cf_no", x + 134, y + 66, 110, 26, "Cancel", 0)) modal_close();
    if (rt::input_source().key_pressed("enter")) answer_yes();
}

void info_dialog() {
    double x = wx(), y = wy() + 10;
    std::string msg = get_text(keys::info_msg);
    for (size_t start = 0;;) {
        // Splits at newlines and keeps empty lines: "a\n\nb" is drawn as "a", "" and "b". On the
        // last line nl is npos, substr takes the rest and the loop ends; an empty message still
        // makes one pass.
        size_t nl = msg.find('\n', start);
        std::string line = msg.substr(start, nl == std::string::npos ? nl : nl - start);
        // Advances by the value g_text_wrap returns, so a wrapped line pushes down those after it.
        // The OK button is placed from wy() because y has moved by then.
        y += rt::g_text_wrap(x + 16, y, 488, 12, rt::theme::text, line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    if (rt::u_button("inf_ok", x + 210, wy() + 144, 100, 26, "OK", 0)) modal_close();
    if (rt::input_source().key_pressed("enter")) modal_close();
}

}  // namespace editor
