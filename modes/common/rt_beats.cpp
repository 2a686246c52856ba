// Beat files: the loader and the per-track hit cursor.
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "modes/common/rt_beats.h"
#include "modes/common/rt_lists.h"
#include "rt/rt_data.h"
#include "rt/rt_game.h"
#include "runtime/files.h"
#include "runtime/number_text.h"
#include "runtime/unicode.h"

namespace modes {

namespace {

// Loads beat files into one store list of hit times per track and counts the hits as the music
// passes them. bk_beats_load clears the lists and cursors first, then read_line appends what each
// line holds. bk_beat_hits moves a stored cursor forward through a list, so each call resumes
// where the last one stopped. That relies on the times of a track being in ascending order in the
// file.
constexpr std::string_view kTrackPrefix = "bt_", kCursorPrefix = "bt_i_";
// Hits further back than this before the position are passed without counting.
constexpr double kHitWindow = 0.25;
// The music jumped back (a loop, a restart) when it is this far behind the last frame.
constexpr double kJumpBack = 1;

void read_line(std::string_view line, std::vector<std::string_view>& fields) {
    rt::split_bytes(runtime::uni_trim(line), ' ', fields);
    if (fields.size() < 2) return;
    std::string_view word = fields[0];
    if (word == "key") {
        rt::put(keys::bk_key, runtime::text_to_f64(fields[1]));
        // Without a scale word the value from the reset stays, which is minor; any word other than
        // "minor" gives 0.
        if (fields.size() > 2) rt::put(keys::bk_minor, fields[2] == "minor" ? 1 : 0);
        return;
    }
    for (std::string_view kind : keys::beat_kinds) {
        if (word != kind) continue;
        lists::JoinedKey list(kTrackPrefix, kind);
        // Values are appended, so several lines of the same kind build one longer track.
        for (size_t f = 1; f < fields.size(); f++) lists::push(list, runtime::text_to_f64(fields[f]));
        return;
    }
    if (word == "bpm") rt::put(keys::bk_bpm, runtime::text_to_f64(fields[1]));
}

}  // namespace

void bk_beats_load(std::string_view path) {
    for (std::string_view kind : keys::beat_kinds) {
        rt::list_clear(lists::JoinedKey(kTrackPrefix, kind));
        rt::put(lists::JoinedKey(kCursorPrefix, kind), 0);
    }
    // These defaults hold whenever the load returns early. The tempo is not part of the reset.
    rt::put(keys::bk_key, 0);
    rt::put(keys::bk_minor, 1);
    if (path.empty()) return;
    std::string file = rt::game_path(path);
    if (!runtime::file_exists(file)) return;
    auto bytes = runtime::read_file(file);
    if (!bytes || bytes->empty()) return;
    // The text, lines and fields are all views into bytes, which must therefore outlive the loop
    // below.
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!base::utf8_valid(text)) return;
    std::vector<std::string_view> lines, fields;
    rt::split_bytes(text, '\n', lines);
    for (std::string_view line : lines) read_line(line, fields);
}

void bk_beats_load(const rt::Value& path) { bk_beats_load(rt::display(path)); }

double bk_beat_hits(std::string_view kind, double pos) {
    lists::JoinedKey list(kTrackPrefix, kind), cursor(kCursorPrefix, kind);
    double n = rt::list_len(list);
    double i = rt::get(cursor, 0);
    // bk_last_pos must still hold the previous frame's position here, so callers store the new one
    // after asking for every track. A step back from 30 to 28.5 restarts the cursor; one to 29.5
    // keeps it, so passed hits are not counted twice.
    if (pos < rt::get(keys::bk_last_pos) - kJumpBack) i = 0;
    double count = 0;
    while (i < n) {
        double t = lists::item(list, i);
        if (!(t <= pos)) break;
        // With pos 10.1 and hits at 9.7, 9.9, 10.0 and 10.2, the first is passed uncounted, the
        // next two count and the last stops the loop for a later call.
        if (t > pos - kHitWindow) count++;
        i++;
    }
    rt::put(cursor, i);
    return count;
}

}  // namespace modes
