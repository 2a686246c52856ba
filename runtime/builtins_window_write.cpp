// Kept apart: the card writer's headers and the file layer's name the same types.
#include "fs/fs_write.h"
#include "runtime/builtin_args.h"
#include "runtime/builtins_window.h"

Value write_file_builtin(const Value* args, uint64_t count) {
    TextArg content(args, count, 1);
    std::string_view bytes = content.text();
    return Value::boolean(
        write_file(arg_string(args, count, 0), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}
