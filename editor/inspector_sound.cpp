// The inspector's blocks of the sound nodes: audio and music files, MIDI with a patch.
#include "editor/inspector_rows.h"
#include "editor/prop_fields.h"

namespace editor::insp {

double sound_block(double x, double T, double w, double row, std::string_view kind) {
    double half = half_of(w);
    file_row("File", x, T, w, row, "src", "wav,ogg,mp3,flac", "Sound file");
    prop_num("Vol", x, T + 30, half, row, "a", 0, 1, 0.005, "");
    if (kind == "audio") prop_num("Spread", x + half, T + 30, half, row, "d", 0.1, 50, 0.05, "");
    column_check("insp_loop", x, T + 60, "Loop", row, "b");
    column_check("insp_auto", x + 80, T + 60, "Autoplay", row, "c");
    return T + 86;
}

double midi_block(double x, double T, double w, double row) {
    file_row("File", x, T, w, row, "src", "mid,midi", "MIDI file");
    // The patch is a script of the language, picked into the text column.
    file_row("Patch", x, T + 30, w, row, "txt", "vesk", "Instrument patch (.vesk)");
    column_check("insp_vis_notes", x, T + 60, "Visualise notes", row, "b");
    return T + 86;
}

}  // namespace editor::insp
