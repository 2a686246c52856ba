/*
 * Calls the file, font and picture builtins directly, passing arguments as an array and a count,
 * and checks what comes back for good, mistyped, missing and unusable ones. The test's own files
 * are added under bi/ before they are read. The font and picture test also draws on the shared
 * window_canvas, which it sets up as 40 x 40 and replaces with a fresh one at the end.
 */
#include <gtest/gtest.h>

#include "gfx/canvas.h"
#include "runtime/embedded_files.h"
#include "runtime/files_builtins.h"
#include "tests/media/picture_fixtures.h"

namespace {

std::string text_of(const Value& v) { return std::string(string_text(v)); }

TEST(MediaBuiltins, FileBuiltinsReadTheirArgumentsAsTheFamilyDoes) {
    Value ab[] = {make_string("a\\b"), make_string("c")};
    EXPECT_EQ(text_of(bi_fs_join(ab, 2)), "a/b/c");
    Value missing[] = {make_string("nowhere/x.txt")};
    EXPECT_EQ(text_of(bi_read_file(missing, 1)), "");
    embedded_add_owned("bi/bad.txt", {'o', 'k', 0xFF});
    embedded_add_owned("bi/good.txt", {'o', 'k'});
    Value bad[] = {make_string("bi\\bad.txt")}, good[] = {make_string("bi\\good.txt")};
    EXPECT_EQ(text_of(bi_read_file(bad, 1)), "");  // not UTF-8
    EXPECT_EQ(text_of(bi_read_file(good, 1)), "ok");
    EXPECT_TRUE(value_truthy(bi_file_exists(good, 1)));
    Value folder[] = {make_string("bi")};
    EXPECT_EQ(value_to_f64(bi_fs_is_dir(folder, 1)), 1);
    EXPECT_EQ(value_to_f64(bi_fs_is_dir(good, 1)), 0);
    EXPECT_EQ(value_to_f64(bi_fs_mkdir(folder, 1)), 0);  // no card
    EXPECT_EQ(value_to_text(bi_fs_list(folder, 1)), value_to_text(bi_fs_list(folder, 1)));
    Value listing = bi_fs_list(folder, 1);
    auto items = list_items(listing);
    // One flat list with three values a file: the name, 0 for these plain files, and the size in
    // bytes. Two files give 6, and bad.txt shows 3. Another file put under bi/ before this listing
    // would change the count.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(text_of(items[0]), "bad.txt");
    EXPECT_EQ(value_to_f64(items[1]), 0);
    EXPECT_EQ(value_to_f64(items[2]), 3);
    EXPECT_EQ(text_of(items[3]), "good.txt");
    EXPECT_EQ(text_of(bi_fs_home(nullptr, 0)), "home/vesk");
    // The count of 1 hides the second value, so only "a\b" is read.
    EXPECT_EQ(text_of(bi_fs_parent(ab, 1)), "a");
}

TEST(MediaBuiltins, FontAndPictureDefaults) {
    embedded_add_builtin_assets();
    Value path[] = {make_string("assets/fonts/Daemon.otf")};
    double h = value_to_f64(bi_font_load(path, 1));
    ASSERT_GE(h, 0);
    EXPECT_EQ(value_to_f64(bi_font_width(nullptr, 0)), 0);  // handle -1
    // The size comes as text and the text as a number; both are converted, so the width must equal
    // that of the properly typed call.
    Value measure[] = {Value::number(h), make_string("16"), Value::number(12345)};
    Value at16[] = {Value::number(h), Value::number(16), make_string("12345")};
    EXPECT_EQ(value_to_f64(bi_font_width(measure, 3)), value_to_f64(bi_font_width(at16, 3)));
    Value sized[] = {Value::number(h), Value::number(16)};
    double missing_text = value_to_f64(bi_font_width(sized, 2));
    EXPECT_EQ(missing_text, 0);
    // At a width of 0 not even the first letter fits.
    Value fit[] = {Value::number(h), Value::number(16), Value::number(0), make_string("abc")};
    EXPECT_EQ(text_of(bi_px_fit(fit, 4)), "");

    window_canvas = WindowCanvas{};
    window_canvas.exists = true;
    window_canvas.width = window_canvas.height = 40;
    ASSERT_TRUE(window_canvas.pixels.allocate(1600));
    Value five[] = {Value::number(h), Value::number(0), Value::number(0), Value::number(30), Value::number(0xFFFFFF)};
    bi_px_text(five, 5);  // the text argument is required
    for (uint64_t i = 0; i < 1600; i++) ASSERT_EQ(window_canvas.pixels.data()[i], 0u);

    // 50 rows of 100 pixels: fitting the width into 1 gives the scale 0.01.
    std::vector<std::vector<uint32_t>> rows(50, std::vector<uint32_t>(100, 0xABCDEF));
    embedded_add_owned("bi/wide.bmp", make_bmp(rows, 50));
    Value wide[] = {make_string("bi\\wide.bmp"), Value::number(3), Value::number(4)};
    // Still true with nothing drawn, unlike the missing file below.
    EXPECT_TRUE(value_truthy(bi_px_image(wide, 3)));  // a 1 x 1 box: 50 x 0.01 rounds to nothing
    for (uint64_t i = 0; i < 1600; i++) ASSERT_EQ(window_canvas.pixels.data()[i], 0u);
    Value nothing[] = {make_string("bi/none.png")};
    EXPECT_FALSE(value_truthy(bi_px_image(nothing, 1)));
    window_canvas = WindowCanvas{};
}

}  // namespace
