/*
 * Collects the story of an earlier game's folder as an ordered list of scene ids and a run of
 * dialogue lines. Lines come from two places: ov_read_dialog parses the dialogue text file, while
 * ov_lines_from_module pairs a scene's voice files with texts quoted in its module. Both append
 * through push_line to two state lists that share an index, and neither clears them first, so
 * lines gather across calls. Paths, titles and the scene order depend on the id form that
 * ov_scene_id makes from headers.
 */
#include "editor/import/ov_story.h"

#include <algorithm>

#include "editor/editor_state.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/store.h"
#include "runtime/unicode.h"

using rt::text;

namespace editor {

namespace {

std::string trimmed(std::string_view s) { return rt::display(rt::trim(text(s))); }

// Keeps empty pieces: n separators give n + 1 pieces, and an empty string gives one. Callers rely
// on these positions.
std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        out.emplace_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The first n characters (not bytes) of s.
std::string first_chars(std::string_view s, size_t n) {
    size_t i = 0;
    for (size_t seen = 0; i < s.size() && seen < n; seen++) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character; stepping over them keeps the cut
        // from splitting one.
        i++;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) i++;
    }
    return std::string(s.substr(0, i));
}

void push_line(std::string_view id, std::string_view line) {
    rt::list_push(kOvScene, text(id));
    rt::list_push(kOvLines, text(line));
}

// The quoted texts of one "== 1 {" block worth keeping.
std::vector<std::string> quoted_texts(std::string_view block) {
    std::vector<std::string> pieces = split(block, '"'), out;
    // Splitting at quotes leaves the quoted text at odd positions: a "x" b gives three pieces with
    // x at 1. Length is judged after trimming, but the untrimmed piece is kept.
    for (size_t i = 1; i < pieces.size(); i += 2)
        if (rt::char_count(trimmed(pieces[i])) > 2) out.push_back(pieces[i]);
    return out;
}

}  // namespace

std::vector<OvEntry> ov_list(std::string_view folder) {
    std::vector<OvEntry> out;
    rt::Value listing = rt::plat_list(text(folder));
    auto items = rt::list_items(listing);
    // The listing is flat, three values per entry, of which the third is not used here. The bound
    // skips an incomplete last group.
    for (size_t i = 0; i + 2 < items.size(); i += 3) out.push_back({rt::display(items[i]), rt::is_true(items[i + 1])});
    return out;
}

std::string ov_scene_id(std::string_view header) {
    std::string id;
    for (char c : runtime::uni_to_lower(header))
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) id += c;
    // Example: "Post-Level 1" is reduced to postlevel1 and becomes post_level1; at most four
    // characters after the prefix survive.
    if (id.starts_with("postlevel")) id = "post_level" + id.substr(9, 4);
    return id;
}

std::vector<std::string> ov_insert_scene(const std::vector<std::string>& order, std::string_view id) {
    std::vector<std::string> out = order;
    if (id == "intro") {
        out.insert(out.begin(), std::string(id));
    } else if (id == "post_level1") {
        // Without a chapter1 in the order, find gives the end and the scene is appended.
        auto at = std::find(out.begin(), out.end(), "chapter1");
        out.insert(at, std::string(id));
    } else {
        out.emplace_back(id);
    }
    return out;
}

std::string ov_title(std::string_view id) {
    if (id == "intro") return "Intro - the poem in the snow globe";
    if (id == "bonus") return "Bonus - the leftover note";
    if (id == "post_level1") return "Prelude - the festival of first notes";
    if (id.starts_with("chapter")) return "Chapter " + first_chars(id.substr(7), 3);
    if (id.starts_with("finale")) return "Finale " + first_chars(id.substr(6), 3);
    return std::string(id);
}

std::string ov_role(std::string_view speaker) {
    std::string role = runtime::uni_to_lower(trimmed(speaker));
    std::replace(role.begin(), role.end(), ' ', '_');
    return role;
}

std::string ov_two(double n) {
    std::string s = rt::display(rt::num(n));
    return n < 10 ? "0" + s : s;
}

std::string ov_mesh(std::string_view folder, std::string_view name) {
    return rt::p_join(folder, "game/" + std::string(name) + ".vmesh");
}

std::string ov_music_file(std::string_view folder, std::string_view name) {
    std::string path = rt::p_join(folder, "music/" + std::string(name) + ".wav");
    return file_exists_at(path) ? path : "";
}

std::vector<std::string> ov_music_stems(std::string_view folder) {
    std::vector<std::string> stems;
    for (const OvEntry& e : ov_list(rt::p_join(folder, "music")))
        if (!e.is_folder && rt::p_ext(e.name) == "wav") stems.push_back(rt::p_stem(e.name));
    return stems;
}

std::string ov_scene_music(std::string_view folder, std::string_view id, const std::vector<std::string>& stems) {
    std::string module = read_text(rt::p_join(folder, "game/scenes/" + std::string(id) + ".vesk"));
    if (module.empty()) return "";
    std::string best;
    size_t best_pos = 999999999;
    for (const std::string& stem : stems) {
        // The earliest mention in the module wins, and a tie keeps the stem listed first. The
        // search has no closing quote, so a longer name that begins with the stem matches too; the
        // _data form is tried only when the quoted form is absent.
        size_t pos = module.find("\"" + stem);
        if (pos == std::string::npos) pos = module.find(stem + "_data");
        if (pos != std::string::npos && pos < best_pos) {
            best = stem;
            best_pos = pos;
        }
    }
    return best.empty() ? "" : rt::p_join(folder, "music/" + best + ".wav");
}

double ov_lines_from_module(std::string_view folder, std::string_view id) {
    std::string sid(id);
    std::string module = read_text(rt::p_join(folder, "game/scenes/" + sid + ".vesk"));
    std::vector<std::string> roles;
    for (const OvEntry& e : ov_list(rt::p_join(folder, "game/voice/" + sid))) {
        if (!ends_with(e.name, "_en.wav")) continue;
        // Example: 03_old_man_en.wav splits into 03, old, man and en.wav; the first and last parts
        // are dropped, leaving old_man. Fewer than three parts hold no role.
        std::vector<std::string> parts = split(e.name, '_');
        if (parts.size() < 3) continue;
        std::string role = parts[1];
        for (size_t k = 2; k + 1 < parts.size(); k++) role += "_" + parts[k];
        roles.push_back(role);
    }
    if (roles.empty()) return 0;
    std::vector<std::string> best;
    constexpr std::string_view kBlock = "== 1 {";
    size_t pos = module.find(kBlock);
    // Only the first 12 blocks are looked at, however long the module.
    for (int blocks = 0; pos != std::string::npos && blocks <= 11; blocks++) {
        std::string_view rest = std::string_view(module).substr(pos);
        size_t close = rest.find(']');
        std::string_view block = close != std::string_view::npos && close > 0 ? rest.substr(0, close) : "";
        std::vector<std::string> quoted = quoted_texts(block);
        // The block with the most texts wins, up to two more than there are voices: with 5 voices,
        // 6 texts beat 4 while 8 are refused. A tie keeps the earlier block.
        if (quoted.size() > best.size() && quoted.size() <= roles.size() + 2) best = quoted;
        pos = module.find(kBlock, pos + kBlock.size());
    }
    // Voice k takes text k, so the listing order decides the pairing. A voice without a text still
    // gets a line, such as "Old man: ", and surplus texts are ignored.
    for (size_t k = 0; k < roles.size(); k++) {
        std::string head = first_chars(roles[k], 1);
        std::string tail = roles[k].substr(head.size());
        std::replace(tail.begin(), tail.end(), '_', ' ');
        std::string speaker = runtime::uni_to_upper(head) + tail;
        push_line(sid, speaker + ": " + (k < best.size() ? best[k] : std::string()));
    }
    return static_cast<double>(roles.size());
}

std::vector<std::string> ov_read_dialog(std::string_view folder) {
    std::string all = read_text(rt::p_join(folder, "cutscenes_dialog.txt"));
    all.erase(std::remove(all.begin(), all.end(), '\r'), all.end());
    std::vector<std::string> order;
    std::string current;
    for (const std::string& raw : split(all, '\n')) {
        std::string line = trimmed(raw);
        if (line.empty()) continue;
        // A line without a colon is a scene header; one with a colon is dialogue for the current
        // scene, and is dropped when there is none.
        if (line.find(':') == std::string::npos) {
            std::string id = ov_scene_id(line);
            // Lines under a refused header are dropped with it.
            current.clear();
            // A scene is accepted only if its voice folder exists. A header repeated in the file
            // enters the order again.
            if (!id.empty() && is_dir(rt::p_join(folder, "game/voice/" + id))) {
                order.push_back(id);
                current = id;
            }
        } else if (!current.empty()) {
            push_line(current, line);
        }
    }
    return order;
}

}  // namespace editor
