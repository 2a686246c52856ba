/*
 * Checks that entering a run context switches the state store, the global table and the current
 * folder together, and that leaving brings the caller's back. Every context here is declared
 * before the scope that enters it, so the scope is destroyed first and the context outlives its
 * time as the current one.
 */
#include "runtime/run_context.h"

#include <gtest/gtest.h>

#include "runtime/paths.h"
#include "runtime/state_store.h"

using namespace runtime;

namespace {

// Nested scopes: each level sees only its own store, globals and folder, one level
// deeper than its caller; leaving puts the caller's back as it was.
TEST(RunContext, NestedScopesSwapTheWholeContext) {
    RunContext& boot = run_context();
    // Declared outside the block so that its depth can still be read after the scope has ended.
    RunContext outer;
    {
        RunContextScope enter_outer(outer);
        state_set("outer", Value::number(1), 0);
        {
            RunContext a;
            a.folder = "home/a";
            RunContextScope enter_a(a);
            EXPECT_EQ(&run_context(), &a);
            EXPECT_EQ(a.depth, outer.depth + 1);
            EXPECT_FALSE(state_lookup("outer"));
            state_set("a", Value::number(2), 0);
            global_set("g", Value::number(3));
            EXPECT_EQ(fs_cwd(), "home/a");
            {
                RunContext b;
                RunContextScope enter_b(b);
                EXPECT_EQ(b.depth, outer.depth + 2);
                EXPECT_FALSE(state_lookup("a"));
                EXPECT_FALSE(global_lookup("g"));
                // b's folder was not set, so there is no current folder; a's "home/a" must not be
                // inherited.
                EXPECT_FALSE(fs_current_folder());
            }
            EXPECT_EQ(&run_context(), &a);
            EXPECT_TRUE(state_lookup("a"));
            EXPECT_TRUE(global_lookup("g"));
            EXPECT_EQ(fs_cwd(), "home/a");
        }
        EXPECT_EQ(&run_context(), &outer);
        EXPECT_TRUE(state_lookup("outer"));
        EXPECT_FALSE(state_lookup("a"));
    }
    EXPECT_EQ(&run_context(), &boot);
    EXPECT_EQ(outer.depth, boot.depth + 1);
}

}  // namespace
