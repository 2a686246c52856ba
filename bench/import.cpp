// Both imports of a generated game folder on the writable fake: 20 story scenes with
// 600 dialogue lines and voice files, about 4,000 files in all. Prints the time of each
// import (no frame is drawn meanwhile).
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/bench.h"
#include "desktop/system_register.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/import/import.h"
#include "rt/store.h"
#include "runtime/state_store.h"

namespace {

// Game folder "game" under root: returns the number of files written.
int generate(const std::string& root) {
    int files = 0;
    std::string dialog;
    for (int s = 0; s < 20; s++) {
        std::string id = "chapter" + std::to_string(s + 1);
        dialog += "Chapter " + std::to_string(s + 1) + "\n";
        // The list opened here is closed by the write after the inner loop. Taking s modulo 5
        // shares five themes among twenty scenes, so scenes 0, 5, 10 and 15 all name theme0, one
        // of the music files written below.
        std::string module = "let m = \"theme" + std::to_string(s % 5) + "\"\nx == 1 { [";
        for (int n = 0; n < 30; n++) {
            std::string role = n % 3 == 0 ? "king" : n % 3 == 1 ? "queen" : "narrator";
            // The std::string in the middle is needed because the conditional yields a plain char
            // pointer, which cannot be added to a literal.
            dialog += (n % 3 == 0 ? "King" : n % 3 == 1 ? "Queen" : "Narrator") + std::string(": line ") +
                      std::to_string(n) + " of the story, spoken slowly.\n";
            char nn[8];
            std::snprintf(nn, sizeof nn, "%02d", n);
            bench_write_file(root + "/game/voice/" + id + "/" + nn + "_" + role + "_en.wav", "RIFF");
            module += "\"text " + std::to_string(n) + "\", ";
            files++;
        }
        bench_write_file(root + "/game/scenes/" + id + ".vesk", module + "] }\n");
        files++;
    }
    bench_write_file(root + "/cutscenes_dialog.txt", dialog);
    for (int m = 0; m < 5; m++) bench_write_file(root + "/music/theme" + std::to_string(m) + ".wav", "RIFF");
    bench_write_file(root + "/main.vesk", "fn main() {}\n");
    // One dialogue file, five music files and main.vesk.
    files += 7;
    // Filler starts from 20 * 31 + 7 = 627 files, so i runs from 0 to 3372 and the total ends at
    // exactly 4000.
    for (int i = 0; files < 4000; i++, files++)
        bench_write_file(root + "/assets/set" + std::to_string(i / 100) + "/item" + std::to_string(i) +
                       (i % 4 == 0 ? ".glb" : i % 4 == 1 ? ".png" : i % 4 == 2 ? ".vesk" : ".wav"),
                   "x");
    return files;
}

double time_ms(void (*import)(std::string_view), std::string_view folder) {
    auto start = std::chrono::steady_clock::now();
    import(folder);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    desktop::system_register();
    FolderBench folder;
    int files = generate(folder.root() + "/game");
    // Each import starts from a cleared store with its own app root, set after the clear.
    runtime::state_store().clear();
    rt::put(editor::keys::app_root, rt::text("ed"));
    double orvane = time_ms(editor::import_orvane, "game");
    runtime::state_store().clear();
    rt::put(editor::keys::app_root, rt::text("ed2"));
    double generic = time_ms(editor::import_generic, "game");
    // The status is read after the second import, so it does not report on the first.
    std::printf("import of %d files, 20 story scenes, 600 lines: orvane %.1f ms, generic %.1f ms (%s)\n", files,
                orvane, generic, editor::get_text("status").c_str());
    return 0;
}
