#pragma once
// State keys of the cutscene player. They live in the global store, never under the
// scene prefix: the overlay and the game shell read them whichever scene is selected.
#include <string_view>

#include "rt/store.h"

namespace rt::keys {

// Screen effects, 0 to 1.
inline constexpr NumKey cut_fade{"cut_fade", 0}, cut_box{"cut_box", 0}, cut_flash{"cut_flash", 0},
    cut_shake{"cut_shake", 0};
// The dialog line; the kind and progress keep the last active clip's values.
inline constexpr TextKey cut_speaker{"cut_speaker"}, cut_text{"cut_text"};
inline constexpr TextKey cut_dialog_kind{"cut_dialog_kind"};  // read with "say"
inline constexpr NumKey cut_dialog_u{"cut_dialog_u", 0};
// The event that fired in the latest tick ("" for none) and its argument.
inline constexpr TextKey cut_event{"cut_event"}, cut_event_arg{"cut_event_arg"};
// The player's memory of one-shot effects: the latest t and the fired clip rows.
inline constexpr NumKey cut_last_t{"cut_last_t", -1};
inline constexpr ListKey cut_fired{"cut_fired"};
inline constexpr NumKey cut_music{"cut_music", -1};
// "cutfrom_" + row: where a "moveto" clip started its node, a list [x, y, z].
inline constexpr std::string_view cutfrom = "cutfrom_";

}  // namespace rt::keys
