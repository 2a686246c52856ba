#pragma once
// Store access shared by the editor's modules: texts and numbers under plain global
// keys, the file reads the editor makes, and the one empty-list value.
#include <string>
#include <string_view>

#include "rt/store.h"
#include "rt/value.h"
#include "runtime/value.h"

namespace editor {

// The key's display text, or the default when it was never written.
std::string get_text(std::string_view key, std::string_view dflt = "");
void put_text(std::string_view key, std::string_view v);
inline double get_num(std::string_view key, double dflt) { return rt::get(key, dflt); }
inline void put_num(std::string_view key, double v) { rt::put(key, v); }
// A flag as the editor reads its switches: above 0.5.
inline bool get_flag(std::string_view key, double dflt) { return rt::get(key, dflt) > 0.5; }

// The number under prefix followed by the id's display text ("exp:12"), as rt::get
// reads it; a whole-number id's key is built in place, for rows asked every frame.
double get_num_of(std::string_view prefix, const runtime::Value& id, double dflt);

// 1 - value for a 0/1 key read with the default.
void toggle(std::string_view key, double dflt);

// The file builtins the editor reads through (card first, then the image's files).
bool file_exists_at(std::string_view path);
// The whole file as text; "" when it is missing or not text.
std::string read_text(std::string_view path);
// Why a file gives no text to open, for the status line.
enum class TextProblem { none, missing, folder, unreadable, empty, not_utf8 };
TextProblem text_problem(std::string_view path);
// Reads the file once: its text into `text` when the answer is none, else "".
TextProblem read_text_checked(std::string_view path, std::string& text);
// " (the file is empty)" and the like; "" for none and for a missing file, which the
// callers' own words already say.
std::string text_problem_note(TextProblem problem);
bool is_dir(std::string_view path);
std::string cwd();

}  // namespace editor
