#pragma once
// Platform doubles for tests: one that logs every operation and answers what the test
// set (else this system's fixed answer), and one that writes files for real inside a
// temporary folder of its own.
//
// The recording one also stands in for a platform that draws 3-D natively, a pass this
// system never takes: with draw_natively() the scene drawing takes its native pass and
// every plat_color, plat_shape, plat_light, ... lands in the log, so a mode's world
// hooks are tested as tables of calls:
//   RecordingPlatform plat;
//   plat.draw_natively();
//   UsePlatform use(plat);
//   brick_world_native();
//   EXPECT_EQ(plat.lines("plat_shape"), (std::vector<std::string>{"plat_shape box 0 1 2 ..."}));
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rt/plat_os.h"

namespace host {

class RecordingPlatform : public rt::Platform {
public:
    struct Call {
        rt::PlatOp op;
        std::string name;
        std::vector<runtime::Value> args;
    };
    std::vector<Call> calls;
    std::map<rt::PlatOp, runtime::Value> answers;

    // plat_has_3d answers true (or false again).
    void draw_natively(bool on = true);
    // The logged calls whose name holds `part`, each as "name arg arg ..." with the
    // arguments' display texts, in call order.
    std::vector<std::string> lines(std::string_view part = "") const;

    runtime::Value call(rt::PlatOp op, std::span<const runtime::Value> args) override;
};

// Counts the calls and answers this system's fixed answers (the benchmarks' double).
class CountingPlatform : public rt::Platform {
public:
    uint64_t calls = 0;
    runtime::Value call(rt::PlatOp op, std::span<const runtime::Value> args) override {
        calls++;
        return rt::plat_fixed(op, args);
    }
};

// File operations happen under `root()`, a fresh temporary folder removed with the
// object (or a given folder, which is kept); a path is taken relative to the root (a leading "/" is dropped) and a path
// that climbs out of it is refused. Nothing is written through a link below the root:
// a file is replaced by a new one, a link where a folder is made becomes that folder,
// and a write under a link fails. Reads and listings fall back to the system's
// files when the root does not hold the path, so built-in assets can be copied in.
class FolderPlatform : public rt::Platform {
public:
    FolderPlatform();
    // Writes under `root` (an existing folder), which outlives the object.
    explicit FolderPlatform(std::string root) : root_(std::move(root)), keep_(true) {}
    ~FolderPlatform() override;
    FolderPlatform(const FolderPlatform&) = delete;
    FolderPlatform& operator=(const FolderPlatform&) = delete;

    const std::string& root() const { return root_; }
    // The host path of a platform path, or "" when it leaves the root.
    std::string host_path(std::string_view path) const;

    runtime::Value call(rt::PlatOp op, std::span<const runtime::Value> args) override;

    // The first file or folder that a write, copy or mkdir could not make ("PATH: why"),
    // for callers that carry on past a failed save; the caller clears it.
    std::string failed_write;

private:
    // ok as it is; a failure is noted in failed_write when it is the first.
    bool made(bool ok, const std::string& path);

    std::string root_;
    bool keep_ = false;
};

class UsePlatform {
public:
    explicit UsePlatform(rt::Platform& p) { rt::set_platform(&p); }
    ~UsePlatform() { rt::set_platform(nullptr); }
};

}  // namespace host
