#include "host/veskdev_args.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/path.h"
#include "base/text.h"
#include "editor/cmdline.h"
#include "runtime/number_text.h"

namespace host {

namespace {

const editor::OptionName* find_option(std::string_view name) {
    for (const editor::OptionName& o : editor::kOptionNames)
        if (o.name == name) return &o;
    return nullptr;
}

bool is_number(std::string_view s) {
    double d = 0;
    return runtime::parse_decimal(s, d);
}

bool takes_number(std::string_view option) {
    return option == "--shot" || option == "--tab" || option == "--time" || option == "--seed";
}

// Width and height of a --size value, when it is two numbers joined by "x".
std::optional<std::pair<double, double>> size_parts(std::string_view v) {
    size_t x = v.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    double w = 0, h = 0;
    if (!runtime::parse_decimal(v.substr(0, x), w) || !runtime::parse_decimal(v.substr(x + 1), h)) return std::nullopt;
    return std::pair{w, h};
}

std::string number_text(double n) {
    std::string out;
    runtime::number_to_text(out, n);
    return out;
}

// "/" followed by the normal form: ".." and "." taken away by the text alone, as the
// file layer does.
std::string absolute(const std::string& here, const std::string& typed) {
    return "/" + base::split_path(typed.starts_with('/') ? typed : here + "/" + typed);
}

std::string parent(const std::string& abs) {
    size_t slash = abs.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : abs.substr(0, slash);
}

bool inside(const std::string& folder, const std::string& abs) {
    return folder == "/" || abs == folder || abs.starts_with(folder + "/");
}

std::string common_folder(std::string a, const std::string& b) {
    while (!inside(a, b)) a = parent(a);
    return a;
}

// Why the file will not open for reading, or "" when it opens.
std::string open_error(const std::string& abs, bool project) {
    struct stat st;
    std::string file = abs;
    if (project && stat(abs.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) file += "/veskdev.toml";
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    bool is_dir = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    close(fd);
    return is_dir ? std::strerror(EISDIR) : "";
}

}  // namespace

std::string veskdev_option_error(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& a = args[i];
        if (!a.starts_with('-')) continue;
        const editor::OptionName* o = find_option(a);
        if (!o) return "unknown option " + a;
        if (!o->takes_value) continue;
        if (i + 1 == args.size() || find_option(args[i + 1])) return a + " needs a value";
        const std::string& v = args[++i];
        if (a == "--size" && !size_parts(v)) return "--size " + v + " is not WIDTHxHEIGHT";
        if (takes_number(a) && !is_number(v)) return a + " " + v + " is not a number";
    }
    return "";
}

std::string veskdev_size_note(const std::vector<std::string>& args) {
    std::optional<std::pair<double, double>> asked;
    for (size_t i = 0; i + 1 < args.size(); i++)
        if (args[i] == "--size") asked = size_parts(args[i + 1]);
    if (!asked) return "";
    editor::WindowSize min = editor::kSmallestWindow;
    if (asked->first >= min.w && asked->second >= min.h) return "";
    editor::WindowSize used = editor::size_pass(args);
    return "--size " + number_text(asked->first) + "x" + number_text(asked->second) +
           " is below the smallest window; the window is " + number_text(used.w) + "x" + number_text(used.h);
}

VeskdevFolder veskdev_folder(const std::string& here, const std::vector<std::string>& args) {
    VeskdevFolder out{here, args, {}};
    struct Named {
        size_t index;
        std::string abs;
        bool keep_slash;  // an absolute --scene value stays absolute
    };
    std::vector<Named> files;
    for (size_t i = 0; i < args.size(); i++) {
        std::string_view before = i > 0 ? std::string_view(args[i - 1]) : std::string_view();
        const std::string& a = args[i];
        bool scene_value = before == "--scene";
        // A relative --scene value names a file of the project, which start-up finds.
        if (scene_value && !a.starts_with('/')) continue;
        bool project = before == "--project";
        if (!project && !scene_value && !editor::names_start_file(a)) continue;
        std::string abs = absolute(here, a);
        bool is_project = project || base::ascii_lower(a).ends_with("veskdev.toml");
        std::string why = open_error(abs, is_project);
        if (!why.empty()) out.errors.push_back("cannot open " + a + ": " + why);
        struct stat st;
        bool folder = project && stat(abs.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        out.base = common_folder(out.base, folder ? abs : parent(abs));
        files.push_back({i, abs, scene_value});
    }
    bool moved = out.base != here;
    for (const Named& f : files) {
        if (!moved && !args[f.index].starts_with('/')) continue;
        std::string card = base::split_path(std::string_view(f.abs).substr(out.base.size()));
        out.args[f.index] = f.keep_slash ? "/" + card : card;
    }
    return out;
}

}  // namespace host
