// The font builtins over argument arrays (declared with the file builtins).
#include "gfx/font.h"
#include "gfx/picture.h"
#include "runtime/builtin_args.h"
#include "runtime/files_builtins.h"

// A font that cannot be loaded comes back as the number -1, which font_handle_valid later refuses.
Value bi_font_load(const Value* args, uint64_t count) {
    return Value::number(font_load(family_text_arg(args, count, 0)));
}

Value bi_px_text(const Value* args, uint64_t count) {
    // Draws nothing unless all six arguments are given, the text being the last.
    if (count < 6) return Value::none();
    TextArg text(args, count, 5);
    px_text(arg_number(args, count, 0, 0), arg_number(args, count, 1, 0), arg_number(args, count, 2, 0),
            arg_number(args, count, 3, 0), arg_number(args, count, 4, 0), text);
    return Value::none();
}

// The handle falls back to -1, not 0, so a call without one measures 0 instead of using the first
// font.
Value bi_font_width(const Value* args, uint64_t count) {
    TextArg text(args, count, 2);
    return Value::number(font_width(arg_number(args, count, 0, -1), arg_number(args, count, 1, 16), text));
}

// An invalid handle returns the text uncut; a valid one may give an empty string when nothing fits
// beside the dots.
Value bi_px_fit(const Value* args, uint64_t count) {
    TextArg text(args, count, 3);
    return make_string(px_fit(arg_number(args, count, 0, 0), arg_number(args, count, 1, 0),
                              arg_number(args, count, 2, 0), text));
}

// The last two numbers fall back to 1, the two before them to 0.
Value bi_px_image(const Value* args, uint64_t count) {
    return Value::boolean(px_image(family_text_arg(args, count, 0), arg_number(args, count, 1, 0),
                                   arg_number(args, count, 2, 0), arg_number(args, count, 3, 1),
                                   arg_number(args, count, 4, 1)));
}
