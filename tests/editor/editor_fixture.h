#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "editor/app.h"
#include "editor/editor_state.h"
#include "host/host_board.h"
#include "host/host_folder_card.h"
#include "host/plat_fakes.h"
#include "host/rt_doubles.h"
#include "kernel/kernel_init.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/embedded_files.h"
#include "runtime/paths.h"
#include "runtime/run_context.h"
#include "runtime/state_store.h"
#include "runtime/window.h"

// A fresh state store and a clock the test moves; files resolve from the current
// folder "" (no card unless a test installs one).
class EditorTest : public ::testing::Test {
protected:
    host::ScriptedInput input;
    host::UseInput use_input{input};

    EditorTest() {
        kernel::kernel_ensure_init();
        runtime::embedded_add_builtin_assets();
        runtime::state_store().clear();
        runtime::fs_set_current_folder(std::string());
        runtime::run_context().args.clear();
    }
    ~EditorTest() override {
        runtime::state_store().clear();
        runtime::fs_set_current_folder(std::nullopt);
        runtime::run_context().args.clear();
    }

    std::string text(std::string_view key) { return editor::get_text(key, "<absent>"); }
    double num(std::string_view key) { return rt::get(key, -12345); }
    std::vector<std::string> list(std::string_view key) {
        std::vector<std::string> out;
        for (double i = 0; i < rt::list_len(key); i++) out.push_back(rt::display(rt::list_get(key, i)));
        return out;
    }
};

// The writable platform in a temporary folder, which the file layer also reads: what
// the editor writes through plat_write reads back through its file builtins.
class FolderEditorTest : public EditorTest {
protected:
    host::FolderPlatform folder;
    host::UsePlatform use_folder{folder};

    FolderEditorTest() { host::host_folder_card_install(folder.root(), folder.root()); }
    ~FolderEditorTest() override { host::host_folder_card_remove(); }

    std::string host_read(std::string_view path) {
        FILE* f = fopen(folder.host_path(path).c_str(), "rb");
        if (!f) return "<missing>";
        std::string s;
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
        fclose(f);
        return s;
    }
    void host_write(std::string_view path, std::string_view bytes) {
        std::string p = folder.host_path(path);
        for (size_t at = p.find('/', folder.root().size() + 1); at != std::string::npos; at = p.find('/', at + 1))
            mkdir(p.substr(0, at).c_str(), 0755);
        FILE* f = fopen(p.c_str(), "wb");
        ASSERT_TRUE(f);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
};

// One scripted input entry (as --drive gives them): at frame f the pointer is at
// (x, y) with the left button as given.
inline void drive_at(double f, double x, double y, bool down) {
    rt::list_push("dv_f", rt::num(f));
    rt::list_push("dv_x", rt::num(x));
    rt::list_push("dv_y", rt::num(y));
    rt::list_push("dv_d", rt::num(down ? 1 : 0));
}
