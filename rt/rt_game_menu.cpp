// Keyboard work of a menu scene: up and down move the selection through the buttons
// that can be seen, with wrap-around; Enter or Space asks the HUD to fire it; Escape
// goes back outside the editor.
#include <span>

#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_hud.h"
#include "rt/rt_hud_keys.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

namespace {

bool pressed(std::string_view a, std::string_view b) { return game_key_pressed(a) || game_key_pressed(b); }

}  // namespace

double game_menu_keys() {
    // Ids of the buttons the keys can reach, in row order.
    Value list = hud_button_find();
    std::span<const Value> buttons = list_items(list);
    if (buttons.empty()) return 0;
    Value selected = get_value(keys::menu_sel.name, num(keys::menu_sel.dflt));
    double found = -1;
    for (size_t i = 0; i < buttons.size(); i++)
        if (eq(buttons[i], selected)) {
            found = static_cast<double>(i);
            break;
        }
    double l = found;
    bool moved = false;
    if (pressed("down", "s")) {
        l += 1;
        moved = true;
    }
    if (pressed("up", "w")) {
        l -= 1;
        moved = true;
    }
    double n = static_cast<double>(buttons.size());
    if (l < 0) l = moved ? n - 1 : 0;
    if (l >= n) l = 0;
    if (moved || found < 0) put(keys::menu_sel.name, buttons[static_cast<size_t>(l)]);
    if (pressed("enter", "space")) put(keys::hud_key_fire, 1.0);
    if (game_key_pressed("escape") && get(keys::game_embedded) < 0.5) game_action("back", -1);
    return 0;
}

}  // namespace rt
