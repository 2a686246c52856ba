#pragma once
// Bodies of the file, font and picture builtins over argument arrays, for the window,
// drawing, input, file and system family to call by name.
#include <cstdint>
#include <string>

#include "runtime/value.h"

// A text argument as the family reads it: the display text with every "\" made "/";
// "" when missing.
std::string family_text_arg(const Value* args, uint64_t count, uint64_t i);

Value bi_read_file(const Value* args, uint64_t count);
Value bi_file_exists(const Value* args, uint64_t count);
Value bi_fs_is_dir(const Value* args, uint64_t count);
Value bi_fs_mkdir(const Value* args, uint64_t count);
Value bi_fs_home(const Value* args, uint64_t count);
Value bi_fs_cwd(const Value* args, uint64_t count);
Value bi_fs_join(const Value* args, uint64_t count);
Value bi_fs_parent(const Value* args, uint64_t count);
Value bi_fs_list(const Value* args, uint64_t count);

Value bi_font_load(const Value* args, uint64_t count);
Value bi_px_text(const Value* args, uint64_t count);
Value bi_font_width(const Value* args, uint64_t count);
Value bi_px_fit(const Value* args, uint64_t count);
Value bi_px_image(const Value* args, uint64_t count);
