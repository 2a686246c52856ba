// The editor's side panels with a large scene and a large project: the hierarchy,
// assets and inspector panels' time per frame with 1,000 nodes and 4,000 indexed
// files, and one rescan of those files on a veskfs disk image.
//   bench_panels        500 frames (after a first one shown apart), 5 rescans
//   bench_panels N S    N frames, S rescans
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "desktop/system_register.h"
#include "editor/app.h"
#include "editor/assets.h"
#include "editor/panels.h"
#include "editor/scene_files.h"
#include "editor/selection.h"
#include "fs/veskfs.h"
#include "host/host_board.h"
#include "host/host_program.h"
#include "host/host_sdcard.h"
#include "rt/core.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/embedded_files.h"
#include "runtime/paths.h"

using namespace board;
using namespace runtime;
using namespace host;

namespace {

using Clock = std::chrono::steady_clock;


// A blank card image with an MBR, attached and mounted.
bool mount_blank_card() {
    char path[] = "/tmp/vesk-bench-panels-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0 || ftruncate(fd, 128 << 20) != 0) return false;
    uint8_t mbr[512] = {};
    mbr[510] = 0x55;
    mbr[511] = 0xAA;
    bool ok = pwrite(fd, mbr, 512, 0) == 512;
    close(fd);
    ok = ok && host_sdcard_attach_file(path);
    unlink(path);
    if (ok) veskfs::storage_mount();
    return ok;
}

// 4,000 asset files in 5 x 25 folders of 32 (a card folder holds at most 32 entries),
// built bottom-up as folder objects and committed once: writing them one by one would
// leave a new version of every folder on the path per file, past the object index.
struct Dir {
    std::vector<std::string> names;
    std::vector<veskfs::Hash> hashes;
    std::vector<uint8_t> types;
};

bool encode(const Dir& d, veskfs::Hash& out) {
    std::vector<veskfs::DirRecord> recs(d.names.size());
    for (size_t i = 0; i < recs.size(); i++) {
        veskfs::NewEntry e = veskfs::new_entry(veskfs::card_volume(), d.types[i], d.hashes[i], d.types[i] ? veskfs::kFolderMode : veskfs::kFileMode);
        recs[i] = {reinterpret_cast<const uint8_t*>(d.names[i].data()), d.names[i].size(), e.hash, e.type, e.mode, {}, {},
                   e.change, false};
        std::memcpy(recs[i].user, e.user, 16);
        std::memcpy(recs[i].user2, e.user2, 16);
    }
    veskfs::ObjectResult r = veskfs::encode_dir(veskfs::card_volume(), recs.data(), recs.size());
    out = r.hash;
    return r.ok();
}

bool write_project() {
    const char* exts[] = {"glb", "png", "ogg", "vesk"};
    const uint8_t body[] = "x";
    veskfs::Volume& card = veskfs::card_volume();
    veskfs::ObjectResult content = veskfs::store_content(card, body, 1);
    if (!content.ok()) return false;
    Dir proj;
    int n = 0;
    char name[32];
    for (int a = 0; a < 5; a++) {
        Dir da;
        for (int b = 0; b < 25; b++) {
            Dir db;
            for (int f = 0; f < 32; f++, n++) {
                std::snprintf(name, sizeof name, "file%04d.%s", n, exts[n % 4]);
                db.names.push_back(name);
                db.hashes.push_back(content.hash);
                db.types.push_back(0);
            }
            veskfs::Hash h;
            if (!encode(db, h)) return false;
            std::snprintf(name, sizeof name, "b%02d", b);
            da.names.push_back(name);
            da.hashes.push_back(h);
            da.types.push_back(1);
        }
        veskfs::Hash h;
        if (!encode(da, h)) return false;
        proj.names.push_back("a" + std::to_string(a));
        proj.hashes.push_back(h);
        proj.types.push_back(1);
    }
    veskfs::Hash h;
    if (!encode(proj, h)) return false;
    return veskfs::update_tree(card, "proj", veskfs::new_entry(card, 1, h, veskfs::kFolderMode), false) ==
           veskfs::Status::ok;
}

// 1,000 nodes: 100 roots with nine children each, every tenth keyed.
void build_scene() {
    editor::new_scene("3d");
    rt::sc_new(rt::text("Big"), rt::text("3d"));
    const char* kinds[] = {"box", "sphere", "light", "model", "empty"};
    for (int r = 0; r < 100; r++) {
        double root = rt::nd_add(rt::text("empty"), rt::text("Group " + std::to_string(r)), 0);
        double rid = rt::to_num(rt::nd_id(root));
        for (int c = 0; c < 9; c++) {
            double row = rt::nd_add(rt::text(kinds[c % 5]), rt::text("Node " + std::to_string(r * 9 + c)), rid);
            if (c == 0) rt::key_add(rt::to_num(rt::nd_id(row)), "py", 0, -1, rt::text("linear"));
        }
    }
    editor::sel_set(rt::nd_id(5));
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    int frames = argc > 1 ? std::atoi(argv[1]) : 500;
    int scans = argc > 2 ? std::atoi(argv[2]) : 5;
    host_console_echo(false);
    host_framebuffer_size(1360, 820);
    quiet_kernel_init();
    embedded_add_builtin_assets();
    fs_set_current_folder(std::string());
    if (!mount_blank_card() || !write_project()) {
        std::fprintf(stderr, "bench_panels: could not make the card image\n");
        return 1;
    }
    host_console_take();

    editor::EditorRun run;
    editor::app_start(run);
    rt::put("proj_root", rt::text("proj"));

    // Rescans of the project on the card.
    double scan_total = 0, scan_worst = 0;
    for (int i = 0; i < scans; i++) {
        auto t = Clock::now();
        editor::assets_scan();
        double ms = ms_since(t);
        scan_total += ms;
        scan_worst = std::max(scan_worst, ms);
    }
    if (scans > 0)
        std::printf("asset rescan on veskfs, %d files: mean %.3f ms, worst %.3f ms\n",
                    static_cast<int>(rt::list_len("as_path")), scan_total / scans, scan_worst);
    else
        editor::assets_scan();

    build_scene();
    // The index stays as scanned: the 8-second rescan is timed above, not per frame.
    rt::put("as_scan_t", 1e12);
    const double T = 86, W = 1360, H = 820 - 22;
    struct Panel {
        const char* name;
        void (*draw)(double, double, double, double);
        double x, y, w, h;
        double total = 0, worst = 0;
    } panels[] = {
        {"hierarchy", editor::hierarchy_panel, 0, T, 260, std::floor((H - T) / 2)},
        {"assets", editor::assets_panel, 0, T + std::floor((H - T) / 2), 260, (H - T) - std::floor((H - T) / 2)},
        {"inspector", editor::inspector_panel, W - 300, T, 300, H - T},
    };
    // The first frame also pays for first touches (framebuffer pages, glyphs): it is
    // shown on its own, the figures after it are the steady state.
    auto draw_frame = [&](bool counted) {
        rt::u_begin();
        double frame = 0;
        for (Panel& p : panels) {
            auto t = Clock::now();
            p.draw(p.x, p.y, p.w, p.h);
            double ms = ms_since(t);
            if (counted) {
                p.total += ms;
                p.worst = std::max(p.worst, ms);
            }
            frame += ms;
        }
        rt::u_end();
        return frame;
    };
    if (frames < 1) return 0;
    std::printf("first frame of the three panels: %.3f ms\n", draw_frame(false));
    double all_total = 0, all_worst = 0;
    for (int i = 0; i < frames; i++) {
        double frame = draw_frame(true);
        all_total += frame;
        all_worst = std::max(all_worst, frame);
    }
    for (const Panel& p : panels)
        std::printf("%-10s panel, %d nodes, %d files: mean %.3f ms, worst %.3f ms\n", p.name,
                    static_cast<int>(rt::nd_count()), static_cast<int>(rt::list_len("as_path")), p.total / frames,
                    p.worst);
    std::printf("three panels, %d frames: mean %.3f ms, worst %.3f ms\n", frames, all_total / frames, all_worst);
    return 0;
}
