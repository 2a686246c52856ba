/*
 * Normalises paths in one pass over the text, keeping the parts as views into the input and
 * copying them only when the result is joined. The child and absolute forms are built on that
 * pass. Splitting into components is separate: it cuts at "/" alone and resolves no dots.
 */
#include "base/path.h"

#include <vector>

namespace base {

std::string split_path(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Runs one step past the end so that the last part is closed too.
    for (size_t i = 0; i <= path.size(); i++) {
        if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
        std::string_view part = path.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // With "a/../../b" the first ".." removes "a", the second finds nothing, and "b"
            // results.
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); i++) {
        if (i) out.push_back('/');
        out.append(parts[i]);
    }
    return out;
}

std::string path_child(std::string_view folder, std::string_view name) {
    if (folder.empty()) return split_path(name);
    if (name.empty()) return split_path(folder);
    std::string joined(folder);
    joined.push_back('/');
    joined.append(name);
    return split_path(joined);
}

std::string path_absolute(std::string_view path) {
    std::string out = "/";
    out += split_path(path);
    return out;
}

bool split_components(std::string_view path, std::string_view* out, size_t max, size_t& count) {
    count = 0;
    size_t at = 0;
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string_view::npos) end = path.size();
        if (end > at) {
            // Tested only when another part turns up, so exactly max parts still succeed.
            if (count == max) return false;
            out[count++] = path.substr(at, end - at);
        }
        at = end + 1;
    }
    return true;
}

}  // namespace base
