#include "host/veskdev_args.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "base/path.h"
#include "base/text.h"
#include "editor/cmdline.h"
#include "kernel/frames.h"
#include "runtime/number_text.h"

namespace host {

namespace {

const editor::OptionName* find_option(std::string_view name) {
    for (const editor::OptionName& o : editor::kOptionNames)
        if (o.name == name) return &o;
    return nullptr;
}

// A finite number: inf and nan parse, but no count, time or size can use them.
std::optional<double> number(std::string_view s) {
    double d = 0;
    if (!runtime::parse_decimal(s, d) || !std::isfinite(d)) return std::nullopt;
    return d;
}

bool takes_number(std::string_view option) {
    return option == "--shot" || option == "--tab" || option == "--time" || option == "--seed";
}

// Width and height of a --size value, when it is two numbers joined by "x".
std::optional<std::pair<double, double>> size_parts(std::string_view v) {
    size_t x = v.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    std::optional<double> w = number(v.substr(0, x)), h = number(v.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

std::string number_text(double n) {
    std::string out;
    runtime::number_to_text(out, n);
    return out;
}

// Why a number the option can take is of no use to it ("" when it is): the editor would
// take it, but a frame that is not a whole count from 1, or is past the last frame a run
// reaches, never comes, so the run would never end, and a seed below 0 or a time before
// the start is not one.
std::string number_error(std::string_view option, std::string_view v, double n) {
    std::string said = std::string(option) + " " + std::string(v);
    bool whole = n == std::floor(n);
    if (option == "--shot" && (n < 1 || !whole)) return said + " is not a frame count of 1 or more: the run would never end";
    if (option == "--shot" && n > kLastFrame)
        return said + " is above the last frame a run reaches, " + number_text(kLastFrame) + ": the run would never end";
    if (option == "--seed" && (n < 0 || !whole)) return said + " is not a whole number of 0 or more";
    if (option == "--time" && n < 0) return said + " is before the start of the timeline (0 seconds)";
    return "";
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

// The path with every link followed, or "" when it leads nowhere.
std::string real_path(const std::string& path) {
    char real[PATH_MAX];
    return realpath(path.c_str(), real) ? real : "";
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
        if (!takes_number(a)) continue;
        std::optional<double> n = number(v);
        if (!n) return a + " " + v + " is not a number";
        std::string why = number_error(a, v, *n);
        if (!why.empty()) return why;
    }
    return "";
}

static_assert(kLargestWindow.w * kLargestWindow.h * 4 < double(kernel::kFrameSize << kernel::kFrameMaxOrder),
              "the largest window's pixels fit one heap block");

editor::WindowSize veskdev_window(const std::vector<std::string>& args) {
    editor::WindowSize s = editor::size_pass(args);
    return {std::min(s.w, kLargestWindow.w), std::min(s.h, kLargestWindow.h)};
}

std::vector<std::string> veskdev_notes(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    // The last of each, as the passes take them; the options passed veskdev_option_error.
    editor::WindowSize asked{0, 0};
    double tab = 0;
    bool sized = false;
    for (size_t i = 0; i + 1 < args.size(); i++) {
        if (args[i] == "--size" && size_parts(args[i + 1])) {
            sized = true;
            std::tie(asked.w, asked.h) = *size_parts(args[i + 1]);
        }
        if (args[i] == "--tab") tab = number(args[i + 1]).value_or(0);
    }
    if (sized) {
        editor::WindowSize min = editor::kSmallestWindow, used = veskdev_window(args);
        std::string said = "--size " + number_text(asked.w) + "x" + number_text(asked.h);
        std::string is = "; the window is " + number_text(used.w) + "x" + number_text(used.h);
        std::string why;
        if (asked.w < min.w || asked.h < min.h) why = " is below the smallest window";
        if (asked.w > kLargestWindow.w || asked.h > kLargestWindow.h)
            why += (why.empty() ? " is" : " and") + std::string(" above the largest window, ") +
                   number_text(kLargestWindow.w) + "x" + number_text(kLargestWindow.h);
        if (!why.empty()) out.push_back(said + why + is);
    }
    // The dock draws the console for every value but the other four tabs'.
    if (!(tab >= 0 && tab <= 4 && tab == std::floor(tab)))
        out.push_back("--tab " + number_text(tab) + " is none of the dock's tabs 0 to 4; it shows the console (4)");
    return out;
}

bool veskdev_ends_by_itself(const std::vector<std::string>& args) {
    for (size_t i = 0; i + 1 < args.size(); i++)
        if (args[i] == "--shot") return true;
    return false;
}

VeskdevFolder veskdev_folder(const std::string& here, const std::vector<std::string>& args) {
    VeskdevFolder out{here, here, args, {}};
    std::vector<std::string> real_folders;  // where the named files really are
    struct Named {
        size_t index;
        std::string abs;
        bool folder;       // a project named by its folder
        bool scene_value;  // an absolute --scene value
    };
    std::vector<Named> files;
    std::string project_real;  // the real folder of the last project that opens
    for (size_t i = 0; i < args.size(); i++) {
        std::string_view before = i > 0 ? std::string_view(args[i - 1]) : std::string_view();
        const std::string& a = args[i];
        bool scene_value = before == "--scene";
        // A relative --scene value names a file of the project, which start-up finds.
        if (scene_value && !a.starts_with('/')) continue;
        bool project = before == "--project";
        bool bare = !editor::takes_value(before) && editor::names_start_file(a);
        if (!project && !scene_value && !bare) continue;
        std::string abs = absolute(here, a);
        bool is_project = project || (bare && base::ascii_lower(a).ends_with("veskdev.toml"));
        std::string why = open_error(abs, is_project);
        if (!why.empty()) out.errors.push_back("cannot open " + a + ": " + why);
        struct stat st;
        bool folder = project && stat(abs.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        if (is_project) {
            // A project file that is a link: the project is where the file really is,
            // and its scenes beside it. A bare argument opens only by the file's name.
            std::string file = folder ? abs + "/veskdev.toml" : abs;
            std::string real = real_path(file);
            bool linked = lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && !real.empty();
            if (linked && (project || base::ascii_lower(real).ends_with("veskdev.toml"))) {
                abs = real;
                folder = false;
            }
            if (why.empty()) project_real = real_path(folder ? abs : parent(abs));
        }
        out.base = common_folder(out.base, folder ? abs : parent(abs));
        std::string real = real_path(abs);
        if (!real.empty()) real_folders.push_back(folder ? real : parent(real));
        files.push_back({i, abs, folder, scene_value});
    }
    std::string real_base = real_path(out.base);
    out.visible = real_base.empty() ? out.base : real_base;
    for (const std::string& f : real_folders) out.visible = common_folder(out.visible, f);
    for (const Named& f : files) {
        const std::string& typed = args[f.index];
        std::string card = base::split_path(std::string_view(f.abs).substr(out.base.size()));
        if (f.folder && card.empty()) card = ".";  // "" is no project folder to the editor
        if (f.scene_value) {
            // Inside the open project it is one of its files, named from the project's
            // folder as the project names it; elsewhere a path from the card's root.
            std::string real_dir = real_path(parent(f.abs));
            std::string real = "/" + base::path_child(real_dir, f.abs.substr(f.abs.rfind('/') + 1));
            bool in_project = !project_real.empty() && !real_dir.empty() && inside(project_real, real);
            out.args[f.index] = in_project ? base::split_path(real.substr(project_real.size())) : "/" + card;
            continue;
        }
        // The typed path stays when the file layer, from the card's root, reads it as
        // the same file: a ".." it would stop at the root, a moved root or a followed
        // link give the path from the root instead.
        if (typed.starts_with('/') || base::split_path(typed) != base::split_path(card)) out.args[f.index] = card;
    }
    return out;
}

}  // namespace host
