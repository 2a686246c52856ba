#include "editor/editor_state.h"

#include <vector>

#include "base/utf8.h"
#include "runtime/builtins.h"
#include "runtime/files.h"
#include "runtime/paths.h"

using namespace base;
using namespace runtime;

namespace editor {

std::string get_text(std::string_view key, std::string_view dflt) {
    Value v = rt::get_value(key, Value::none());
    if (v.is_none()) return std::string(dflt);
    return rt::display(v);
}

void put_text(std::string_view key, std::string_view v) { rt::put(key, rt::text(v)); }

void toggle(std::string_view key, double dflt) { rt::put(key, 1 - rt::get(key, dflt)); }

Value call_builtin(std::string_view name, std::initializer_list<Value> args) {
    std::vector<Value> a(args);
    return builtin_call(name.data(), name.size(), a.data(), a.size());
}

bool file_exists_at(std::string_view path) { return file_exists(path); }

std::string read_text(std::string_view path) {
    if (!file_exists(path)) return "";
    std::optional<std::vector<uint8_t>> bytes = read_file(path);
    if (!bytes) return "";
    std::string s(bytes->begin(), bytes->end());
    return utf8_valid(s) ? s : "";
}

bool is_dir(std::string_view path) { return fs_is_dir(path); }

std::string cwd() { return fs_cwd(); }

}  // namespace editor
