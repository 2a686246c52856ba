#pragma once
// Helpers of the compiled half that every later module uses: line records (one
// record per line, "|key=value" fields with escaped texts and numbers rounded to four
// decimals), number lists, paths, list values, state lists and configuration text.
#include <span>
#include <vector>
#include <string>
#include <string_view>

#include "rt/value.h"

namespace rt {

// ---- Line records ---------------------------------------------------------------
std::string esc(const Value& v);  // "%" "|" "=" LF escaped, CR dropped
std::string esc(std::string_view text);
std::string unesc(std::string_view text);
// The number form of a field: rounded to four decimals, shortest text, never "-0".
void append_num4(std::string& out, double v);
// Appends "|key=" and the escaped display text of v (a text field).
void fld(std::string& out, std::string_view key, const Value& v);
// Appends "|key=" and v in the number form (v coerced as arithmetic coerces it).
void fldn(std::string& out, std::string_view key, const Value& v);
void fldn(std::string& out, std::string_view key, double v);

std::string_view kv_key(std::string_view token);  // trimmed text before the first "="
std::string kv_val(std::string_view token);       // unescaped text after it, "" without "="

// A record split at every "|": part 0 is the type word.
using RecordParts = std::span<const std::string_view>;
// The first part whose key is `key`, as kv_val gives it (always a text); the default
// when none matches.
Value rec_get(RecordParts parts, std::string_view key, const Value& dflt);
// That part's value as a number; the default when none matches or the value is "".
double rec_num(RecordParts parts, std::string_view key, double dflt);
bool rec_has(RecordParts parts, std::string_view key);

Value nums_parse(std::string_view text);
std::string nums_text(const Value& list);
Value nums_get(const Value& list, double index, const Value& dflt);

// ---- Paths ("\" read as "/") -------------------------------------------------------
std::string p_norm(std::string_view path);
std::string p_base(std::string_view path);
std::string p_dir(std::string_view path);
std::string p_ext(std::string_view path);
std::string p_stem(std::string_view path);
std::string p_join(std::string_view a, std::string_view b);
bool p_is_abs(std::string_view path);
std::string p_rel(std::string_view root, std::string_view path);

// ---- List values (never changed; new lists returned) --------------------------------
// Items compare as the scene model compares: numbers exactly, other values by rt_eq.
bool l_has(const Value& list, const Value& v);
double l_index(const Value& list, const Value& v);
Value l_remove_at(const Value& list, double i);
Value l_set_at(const Value& list, double i, const Value& v);
Value l_insert_at(const Value& list, double i, const Value& v);

// ---- State lists (changed in place under their key) -----------------------------------
void sl_insert(std::string_view key, double i, const Value& v);
void sl_del(std::string_view key, double i);
Value sl_to_list(std::string_view key);
void sl_from_list(std::string_view key, const Value& list);

// ---- Configuration text -----------------------------------------------------------
Value cfg_get(std::string_view text, std::string_view key, const Value& dflt);
Value cfg_all(std::string_view text, std::string_view key);
std::string cfg_unquote(std::string_view text);

bool is_true(const Value& v);    // true or the number 1
bool rt_selected(double id);     // id in the state list "sel_ids"
// The same for many ids: the list read once with rt_selection.
Value rt_selection();
bool rt_selected(const Value& selection, double id);

// Splits at every `sep` byte, empty pieces included (as str_split with a one-byte
// separator gives them); the views point into `text`.
void split_bytes(std::string_view text, char sep, std::vector<std::string_view>& out);

}  // namespace rt
