#pragma once
// The writable fake with an editor installation under "ed" (font, two of the agent
// tracks and their credits), and the digest of a built demo project: BLAKE3 over its
// project file and every scene file, each fed as its path, a NUL, its bytes and a NUL,
// in path order. A digest kept in a test is renewed only after the scenes are reviewed.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "crypto/blake3.h"
#include "editor_fixture.h"
#include "tests/crypto/crypto_util.h"

class DemoTest : public FolderEditorTest {
protected:
    DemoTest() {
        editor::put_text("app_root", "ed");
        host_write("ed/assets/font.ttf", "editor font");
        host_write("ed/assets/music/agent/spy_running_theme.wav", "RIFF spy");
        host_write("ed/assets/music/agent/the_quiet_spy.wav", "RIFF quiet");
        host_write("ed/assets/music/agent/CREDITS.txt", "tracks: the demo's composer\n");
    }

    bool host_exists(std::string_view path) { return std::filesystem::exists(folder.host_path(path)); }
    bool host_is_dir(std::string_view path) { return std::filesystem::is_directory(folder.host_path(path)); }

    // The scene files under the project's "scenes" folder, by name.
    std::vector<std::string> scene_files(std::string_view project) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder.host_path(std::string(project) + "/scenes"), ec))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string project_digest(std::string_view project) {
        std::vector<std::string> paths = {"veskdev.toml"};
        for (const std::string& f : scene_files(project)) paths.push_back("scenes/" + f);
        std::sort(paths.begin(), paths.end());
        Blake3Hasher h;
        blake3_init(h);
        const char nul = 0;
        for (const std::string& p : paths) {
            std::string bytes = host_read(std::string(project) + "/" + p);
            blake3_update(h, p.data(), p.size());
            blake3_update(h, &nul, 1);
            blake3_update(h, bytes.data(), bytes.size());
            blake3_update(h, &nul, 1);
        }
        uint8_t out[32];
        blake3_final(h, out);
        return testutil::to_hex(out, 32);
    }
};
