#include "runtime/files_builtins.h"

#include <algorithm>

#include "runtime/builtin_args.h"
#include "runtime/files.h"
#include "runtime/paths.h"
#include "runtime/unicode.h"

std::string family_text_arg(const Value* args, uint64_t count, uint64_t i) {
    TextArg text(args, count, i);
    std::string out(text.text());
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

Value bi_read_file(const Value* args, uint64_t count) {
    auto bytes = read_file(family_text_arg(args, count, 0));
    if (!bytes) return make_string("");
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return make_string(utf8_valid(text) ? text : std::string_view());
}

Value bi_file_exists(const Value* args, uint64_t count) {
    return Value::boolean(file_exists(family_text_arg(args, count, 0)));
}

Value bi_fs_is_dir(const Value* args, uint64_t count) {
    return Value::number(fs_is_dir(family_text_arg(args, count, 0)) ? 1 : 0);
}

Value bi_fs_mkdir(const Value* args, uint64_t count) {
    return Value::number(fs_mkdir(family_text_arg(args, count, 0)) ? 1 : 0);
}

Value bi_fs_home(const Value*, uint64_t) { return make_string(fs_home()); }

Value bi_fs_cwd(const Value*, uint64_t) { return make_string(fs_cwd()); }

Value bi_fs_join(const Value* args, uint64_t count) {
    return make_string(fs_join(family_text_arg(args, count, 0), family_text_arg(args, count, 1)));
}

Value bi_fs_parent(const Value* args, uint64_t count) {
    return make_string(fs_parent(family_text_arg(args, count, 0)));
}

Value bi_fs_list(const Value* args, uint64_t count) {
    FolderListing listing = list_dir(family_text_arg(args, count, 0));
    std::vector<Value> items;
    items.reserve(listing.size() * 3);
    for (const ListingEntry& e : listing) {
        items.push_back(make_string(e.name));
        items.push_back(Value::number(e.is_folder ? 1 : 0));
        items.push_back(Value::number(static_cast<double>(e.size)));
    }
    return list_value_new(items.data(), items.size());
}
