#include "host/veskdev_args.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/path.h"
#include "base/text.h"
#include "editor/cmdline.h"

namespace host {

namespace {

const editor::OptionName* find_option(std::string_view name) {
    for (const editor::OptionName& o : editor::kOptionNames)
        if (o.name == name) return &o;
    return nullptr;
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

std::optional<std::string> veskdev_unknown_option(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); i++) {
        if (!args[i].starts_with('-')) continue;
        const editor::OptionName* o = find_option(args[i]);
        if (!o) return args[i];
        if (o->takes_value) i++;
    }
    return std::nullopt;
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
