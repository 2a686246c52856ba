#include "lang/runner.h"

#include <algorithm>

#include "kernel/key_input.h"
#include "lang/compile.h"
#include "lang/interp.h"
#include "lang/interp_ops.h"
#include "lang/loader.h"
#include "runtime/files.h"
#include "runtime/paths.h"
#include "runtime/run_context.h"
#include "runtime/unicode.h"

using namespace base;
using namespace runtime;

namespace lang {

namespace {

// Programs are found and read through the file layer (the card, the image's table, or
// on the host the folder around the program).
bool is_file(const std::string& path) { return file_exists(path) && !fs_is_dir(path); }

// The value of an `entry = "file"` line of a project file, if the line is one.
std::optional<std::string_view> entry_line_value(std::string_view line) {
    line = uni_trim(line);
    if (line.substr(0, 5) != "entry") return std::nullopt;
    std::string_view rest = line.substr(5);
    size_t k = 0;
    while (k < rest.size() && (rest[k] == ' ' || rest[k] == '\t')) k++;
    if (k == rest.size() || rest[k] != '=') return std::nullopt;
    std::string_view value = uni_trim(rest.substr(k + 1));
    while (!value.empty() && value.front() == '"') value.remove_prefix(1);
    while (!value.empty() && value.back() == '"') value.remove_suffix(1);
    return value;
}

std::optional<std::string> project_entry(const std::string& p) {
    std::optional<std::string> toml = read_source(p + "/Vesk.toml");
    if (!toml) return std::nullopt;
    std::string_view text = *toml;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (auto value = entry_line_value(line)) {
            std::string joined = normalize_path(p, *value);
            if (is_file(joined)) return joined;
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return std::nullopt;
}

std::optional<std::string> find_entry(const std::string& p) {
    if (is_file(p)) return p;
    if (auto e = project_entry(p)) return e;
    for (const std::string& c : {p + "/main.vesk", p + "/src/main.vesk", p + ".vesk"}) {
        if (is_file(c)) return c;
    }
    return std::nullopt;
}

std::string folder_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

void run_main(const RunRequest& rq) {
    // A fresh context: no window, state, globals or folder; dropped whole afterwards.
    RunContext run;
    if (!rq.folder.empty()) run.folder = split_path(rq.folder);
    run.args = rq.args;
    // The budget keeps a runaway program from taking the memory the system runs on.
    run.heap_limit = rq.heap_limit != 0 ? std::min(rq.heap_limit, run_heap_limit()) : run_heap_limit();
    {
        RunContextScope scope(run);
        Interpreter in;
        if (rq.step_limit != 0) in.steps_left = rq.step_limit;
        in.out_of_memory = &run.out_of_memory;
        in.builtin_allowed = rq.builtin_allowed;
        in.walk_ir = rq.walk_ir;
        in.interruptible = rq.interruptible;
        if (rq.interruptible) kernel::key_break_arm(true);
        interp_start(in, *rq.program);
        auto main = in.function_index.find("__main__");
        if (main != in.function_index.end()) {
            interp_call(in, main->second, nullptr, 0);
        } else {
            in.pending_error = "no __main__ (nothing to run)";
        }
        if (rq.interruptible) kernel::key_break_arm(false);
        // A refusal after the last loop head or call still ends the run out of memory.
        if (run.out_of_memory) interp_set_error(in, "out of memory");
        *rq.error = std::move(in.pending_error);
    }
}

std::optional<std::string> run_entry(std::string_view path) {
    std::string_view p = path;
    while (p.substr(0, 2) == "./") p.remove_prefix(2);
    while (!p.empty() && p.back() == '/') p.remove_suffix(1);
    if (p.empty()) return std::nullopt;
    return find_entry(std::string(p));
}

std::optional<std::string> run_path(std::string_view path, const std::vector<std::string>& args) {
    std::optional<std::string> entry = run_entry(path);
    if (!entry) return "vesk run: cannot find '" + std::string(path) + "'";
    std::optional<std::string> text = read_source(*entry);
    if (!text) return "vesk run: cannot read '" + *entry + "'";
    // The folder where the entry was found: named relative to the current or home
    // folder, the program still reads and writes beside itself.
    std::string folder = folder_of(resolve_path(*entry));
    CompileResult compiled = compile_program(*text, folder);
    if (!compiled.ok) return *entry + ": " + compiled.error;
    std::vector<std::string> run_args{*entry};
    run_args.insert(run_args.end(), args.begin(), args.end());
    std::optional<std::string> error;
    RunRequest rq{folder, std::move(run_args), &compiled.program, &error};
    rq.interruptible = true;
    run_main(rq);
    if (error) return "vesk run: " + *error;
    return std::nullopt;
}

std::optional<std::string> run_source(std::string_view source) {
    CompileResult compiled = compile_program(source, "");
    if (!compiled.ok) return compiled.error;
    std::optional<std::string> error;
    RunRequest rq{"", {"eval"}, &compiled.program, &error};
    rq.interruptible = true;
    run_main(rq);
    if (error) return "vesk: " + *error;
    return std::nullopt;
}

}  // namespace lang
