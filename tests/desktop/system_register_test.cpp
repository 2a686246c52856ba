// The start-up list registers every part of the system once; the test binaries' main
// has already called it, as every host program's main does.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "desktop/system_register.h"
#include "gfx/file_source.h"
#include "kernel/selftest.h"
#include "rt/rt_draw.h"
#include "rt/rt_mode.h"
#include "runtime/builtins.h"
#include "runtime/embedded_files.h"

namespace {

bool has_body(std::string_view name) {
    runtime::BuiltinTarget target;
    return runtime::builtin_resolve(name.data(), name.size(), target) && target.body != nullptr;
}

TEST(SystemRegister, EveryModeRowBuiltinTableAndHookIsFilled) {
    for (rt::Mode m : rt::kModes) {
        const rt::ModeHooks& row = rt::mode_row(m);
        EXPECT_NE(row.enter, nullptr) << int(m);
        EXPECT_NE(row.update, nullptr) << int(m);
        EXPECT_NE(row.draws_node, nullptr) << int(m);
    }
    EXPECT_NE(rt::native_hooks().fx_lights_apply, nullptr);
    EXPECT_TRUE(has_body("os_info"));
    EXPECT_TRUE(has_body("dlg_open"));
    EXPECT_TRUE(has_body("daw_new"));
    EXPECT_TRUE(has_body("daw_project_name"));
    runtime::embedded_add_builtin_assets();
    EXPECT_TRUE(gfx::gfx_read_file("assets/font.ttf").has_value());
}

// The host has every self-test but the image's own (kernel and drivers), each once,
// in the list's order.
TEST(SystemRegister, RegistersTheHostsSelfTests) {
    const std::vector<std::string_view> expected = {
        "sd", "sdwrite", "tls-vectors", "builtins", "media", "gfxkeys", "values", "gfx",
        "vesk-demo", "draw-game", "draw-edit", "scene", "widgets", "orva-title", "play", "edit"};
    EXPECT_EQ(kernel::selftest_names(), expected);
}

TEST(SystemRegister, ASecondCallRegistersNothing) {
    runtime::BuiltinTarget before;
    ASSERT_TRUE(runtime::builtin_resolve("daw_new", 7, before));
    EXPECT_FALSE(desktop::system_register());
    EXPECT_FALSE(desktop::system_register());
    runtime::BuiltinTarget after;
    ASSERT_TRUE(runtime::builtin_resolve("daw_new", 7, after));
    EXPECT_EQ(after.body, before.body);
    EXPECT_EQ(kernel::selftest_names().size(), 16u);
}

}  // namespace
