#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/canvas.h"

namespace desktop {

// The modal file picker over the program's window: open (0), save (1), folder (2).

enum DialogMode : int { kDialogOpen = 0, kDialogSave = 1, kDialogFolder = 2 };

struct DialogEntry {
    std::string name;
    bool is_folder;
};

// Blocks until the dialog closes; the chosen path, or empty on cancel.
std::string file_dialog(int mode, std::string_view title, std::span<const std::string> filters,
                        std::string_view start_folder, std::string_view default_name);

std::vector<DialogEntry> dialog_list_folder(std::string_view folder, int mode,
                                            std::span<const std::string> filters);
std::string elide_name(std::string_view text, size_t n, bool keep_end);
void canvas_text8(int64_t x, int64_t y, uint32_t colour, std::string_view text);

// The dialog's state between frames, and the input of one frame: the blocking loop
// fills the input from the window; tests script it.
struct DialogState {
    int mode = kDialogOpen;
    std::string title;
    std::vector<std::string> filters;
    std::optional<std::string> default_ext;
    std::string folder;
    std::vector<DialogEntry> entries;
    int64_t selected = 0;
    int64_t first = 0;
    std::string name;
    std::string status;
    std::optional<int64_t> last_click_row;
    uint64_t last_click_ms = 0;
    bool left_was_down = false;
    // Panel geometry for the canvas size.
    int64_t x = 0, y = 0, dw = 0, dh = 0;
    int64_t rows = 0;   // visible list rows
    int64_t chars = 0;  // text width limit in characters
};

struct DialogInput {
    bool escape = false, down = false, up = false, page_down = false, page_up = false;
    bool enter = false, backspace = false, space = false;
    int32_t wheel = 0;
    std::string typed;
    bool mouse = false;  // a USB mouse is attached
    int32_t mouse_x = 0, mouse_y = 0;
    bool left_down = false;
    uint64_t now_ms = 0;
};

DialogState dialog_open_state(int mode, std::string_view title, std::span<const std::string> filters,
                              std::string_view start_folder, std::string_view default_name,
                              uint64_t canvas_w, uint64_t canvas_h);
// One frame's input; the result when the dialog closes ("" on cancel).
std::optional<std::string> dialog_step(DialogState& s, const DialogInput& in);
// Draws the panel over the canvas (the caller has restored the saved pixels).
void dialog_draw(DialogState& s, gfx::Surface& surface, const gfx::Pen& pen);

}  // namespace desktop
