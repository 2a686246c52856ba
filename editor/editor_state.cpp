/*
 * Reads and writes the editor's stored values and loads text files for it. Store reads fall back
 * to the caller's default when a key was never written, and nothing is cached here, so each call
 * sees the store's present state. File reads accept only valid UTF-8. read_text reduces failures
 * to an empty string, while read_text_checked reports a reason that text_problem_note turns into
 * words for the status line.
 */
#include "editor/editor_state.h"

#include <algorithm>
#include <vector>

#include "base/utf8.h"
#include "runtime/builtins.h"
#include "runtime/files.h"
#include "runtime/number_text.h"
#include "runtime/paths.h"

using namespace base;
using namespace runtime;

namespace editor {

double get_num_of(std::string_view prefix, const runtime::Value& id, double dflt) {
    constexpr size_t kPrefixMax = 16;
    // Room for the longest prefix allowed below plus the longest whole-number text, so the key
    // fits without a heap allocation.
    char key[kPrefixMax + runtime::kWholeTextMax];
    if (prefix.size() <= kPrefixMax && id.is_number()) {
        std::copy(prefix.begin(), prefix.end(), key);
        // A length of 0 means the id has no whole-number text here; control then drops to the
        // slower lookup below. Both routes must spell a key alike, as "exp:" with 12 gives
        // "exp:12".
        if (size_t n = runtime::whole_number_text(key + prefix.size(), id.as_number()))
            return rt::get(std::string_view(key, prefix.size() + n), dflt);
    }
    return rt::get(std::string(prefix) + rt::display(id), dflt);
}

std::string get_text(std::string_view key, std::string_view dflt) {
    Value v = rt::get_value(key, Value::none());
    // Only a missing value takes the default; a stored empty text comes back as empty.
    if (v.is_none()) return std::string(dflt);
    return rt::display(v);
}

void put_text(std::string_view key, std::string_view v) { rt::put(key, rt::text(v)); }

// The default should match the one the key's readers use: an unwritten switch with default 1
// becomes 0 on its first toggle.
void toggle(std::string_view key, double dflt) { rt::put(key, 1 - rt::get(key, dflt)); }

bool file_exists_at(std::string_view path) { return file_exists(path); }

std::string read_text(std::string_view path) {
    if (!file_exists(path)) return "";
    std::optional<std::vector<uint8_t>> bytes = read_file(path);
    if (!bytes) return "";
    std::string s(bytes->begin(), bytes->end());
    return utf8_valid(s) ? s : "";
}

TextProblem read_text_checked(std::string_view path, std::string& text) {
    // Cleared first, so that no failing return leaves the caller's old text behind.
    text.clear();
    if (!file_exists(path)) return fs_is_dir(path) ? TextProblem::folder : TextProblem::missing;
    std::optional<std::vector<uint8_t>> bytes = read_file(path);
    // The folder test is repeated for a path that passed the existence check but could not be
    // read.
    if (!bytes) return fs_is_dir(path) ? TextProblem::folder : TextProblem::unreadable;
    if (bytes->empty()) return TextProblem::empty;
    // The bytes are checked in place and copied only once they prove valid.
    std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!utf8_valid(view)) return TextProblem::not_utf8;
    text.assign(view);
    return TextProblem::none;
}

// Reads the whole file just to find the reason; a caller that also wants the text saves a second
// read with read_text_checked.
TextProblem text_problem(std::string_view path) {
    std::string ignored;
    return read_text_checked(path, ignored);
}

std::string text_problem_note(TextProblem problem) {
    switch (problem) {
        case TextProblem::folder: return " (a folder, not a file)";
        case TextProblem::unreadable: return " (the file could not be read)";
        case TextProblem::empty: return " (the file is empty)";
        case TextProblem::not_utf8: return " (not UTF-8 text)";
        case TextProblem::none:
        case TextProblem::missing: break;
    }
    return "";
}

bool is_dir(std::string_view path) { return fs_is_dir(path); }

std::string cwd() { return fs_cwd(); }

}  // namespace editor
