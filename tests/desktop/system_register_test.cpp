// The start-up list registers every part of the system once; the test binaries' main
// has already called it, as every host program's main does.
#include <gtest/gtest.h>

#include <string_view>

#include "desktop/system_register.h"
#include "gfx/file_source.h"
#include "kernel/top_level.h"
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
    EXPECT_NE(kernel::kernel_top_level(), nullptr);
    runtime::embedded_add_builtin_assets();
    EXPECT_TRUE(gfx::gfx_read_file("assets/font.ttf").has_value());
}

TEST(SystemRegister, ASecondCallRegistersNothing) {
    runtime::BuiltinTarget before;
    ASSERT_TRUE(runtime::builtin_resolve("daw_new", 7, before));
    EXPECT_FALSE(desktop::system_register());
    EXPECT_FALSE(desktop::system_register());
    runtime::BuiltinTarget after;
    ASSERT_TRUE(runtime::builtin_resolve("daw_new", 7, after));
    EXPECT_EQ(after.body, before.body);
}

}  // namespace
