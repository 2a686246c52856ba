#include "kernel/board.h"
#include "kernel/boot_args.h"
#include "kernel/device_tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace kernel;

namespace {

// A flattened device tree: a root with one property, then a child node with one
// property, as a firmware lays it out.
struct Tree {
    std::vector<uint8_t> s, strings;
    void be32(uint32_t v) {
        for (int i = 3; i >= 0; i--) s.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void text(const std::string& t) {
        s.insert(s.end(), t.begin(), t.end());
        s.push_back(0);
        while (s.size() % 4) s.push_back(0);
    }
    void begin(const std::string& name) { be32(1), text(name); }
    void end() { be32(2); }
    // A property of raw bytes (a "reg" of big-endian cells).
    void raw(const std::string& name, const std::vector<uint8_t>& value) {
        be32(3), be32(static_cast<uint32_t>(value.size())), be32(static_cast<uint32_t>(strings.size()));
        strings.insert(strings.end(), name.begin(), name.end());
        strings.push_back(0);
        s.insert(s.end(), value.begin(), value.end());
        while (s.size() % 4) s.push_back(0);
    }
    void prop(const std::string& name, const std::string& value) {
        be32(3), be32(static_cast<uint32_t>(value.size() + 1)), be32(static_cast<uint32_t>(strings.size()));
        strings.insert(strings.end(), name.begin(), name.end());
        strings.push_back(0);
        text(value);
    }
    std::vector<uint8_t> blob() {
        be32(9);
        std::vector<uint8_t> out;
        auto put = [&](uint32_t v) {
            for (int i = 3; i >= 0; i--) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        uint32_t off_struct = 56, off_strings = off_struct + static_cast<uint32_t>(s.size());
        uint32_t total = off_strings + static_cast<uint32_t>(strings.size());
        for (uint32_t v : {0xD00DFEEDu, total, off_struct, off_strings, 40u, 17u, 16u, 0u,
                           static_cast<uint32_t>(strings.size()), static_cast<uint32_t>(s.size())})
            put(v);
        out.resize(56, 0);
        out.insert(out.end(), s.begin(), s.end());
        out.insert(out.end(), strings.begin(), strings.end());
        return out;
    }
};

std::vector<uint8_t> tree_with(const std::string& chosen_node, const std::string& args) {
    Tree t;
    t.begin("");
    t.prop("model", "Raspberry Pi 3 Model B");
    t.begin("cpus");
    t.prop("bootargs", "not these");
    t.end();
    t.begin(chosen_node);
    t.prop("stdout-path", "serial0");
    t.prop("bootargs", args);
    t.end();
    t.end();
    return t.blob();
}

std::string args_of(const std::vector<uint8_t>& blob) {
    return std::string(fdt_bootargs(blob.data(), blob.size()));
}

TEST(BootArgsTest, ReadsTheBootargsOfChosenOnly) {
    EXPECT_EQ(args_of(tree_with("chosen", "vesk.selftests quiet")), "vesk.selftests quiet");
    EXPECT_EQ(args_of(tree_with("chosenx", "vesk.selftests")), "");
    EXPECT_EQ(args_of(tree_with("chosen", "")), "");
}

TEST(BootArgsTest, RefusesBrokenTreesWithoutReadingPastThem) {
    std::vector<uint8_t> good = tree_with("chosen", "a b");
    std::vector<uint8_t> bad_magic = good;
    bad_magic[0] = 0;
    std::vector<uint8_t> cut(good.begin(), good.end() - 30);  // header says longer
    std::vector<uint8_t> long_prop = good;
    // The first property's length (after the root's BEGIN_NODE and name) points far out.
    long_prop[56 + 8 + 4] = 0x7F;
    for (const auto& blob : {bad_magic, cut, long_prop}) EXPECT_EQ(args_of(blob), "");
    EXPECT_EQ(fdt_bootargs(nullptr, 100), "");
    EXPECT_EQ(fdt_bootargs(good.data(), 39), "");
}

TEST(BootArgsTest, WordsMatchWhole) {
    boot_args_set("  quiet  vesk.selftests  x=1 ");
    EXPECT_TRUE(boot_arg("vesk.selftests"));
    EXPECT_TRUE(boot_arg("x=1"));
    EXPECT_FALSE(boot_arg("vesk.selftest"));
    EXPECT_FALSE(boot_arg("selftests"));
    EXPECT_FALSE(boot_arg(""));
    boot_args_set("");
    EXPECT_FALSE(boot_arg("quiet"));
}

// A board's tree: the root's compatible list, a cpu node with a compatible of its own,
// and a memory node with its unit address.
std::vector<uint8_t> board_tree(const std::string& compatible, const std::vector<uint8_t>& reg) {
    Tree t;
    t.begin("");
    t.prop("compatible", compatible);
    t.begin("cpus");
    t.begin("cpu@0");
    t.prop("compatible", "xlnx-versal-virt");
    t.end();
    t.end();
    t.begin("memory@0");
    t.raw("reg", reg);
    t.end();
    t.end();
    return t.blob();
}

std::vector<uint8_t> cells(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out;
    for (uint32_t w : words)
        for (int i = 3; i >= 0; i--) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return out;
}

// Board detection from a tree handed over as the image's boot does, then back to the
// host's own board.
struct Detected {
    uint8_t kind;
    bool interrupts;
    bool has_memory;
    uint64_t base, size;
};
Detected detect_with(const std::vector<uint8_t>& blob) {
    std::vector<uint64_t> aligned((blob.size() + 7) / 8);
    std::memcpy(aligned.data(), blob.data(), blob.size());
    board_tree_capture(reinterpret_cast<uint64_t>(aligned.data()));
    board_detect();
    Detected d{board_kind, board_has_interrupts(), false, 0, 0};
    d.has_memory = board_tree_memory(d.base, d.size);
    board_tree_capture(0);
    board_detect();
    return d;
}

TEST(BootTreeTest, RootCompatibleChoosesTheTestBoardAndMemoryComesFromTheTree) {
    struct Case {
        std::string compatible;
        std::vector<uint8_t> reg;
        uint8_t kind;
        uint64_t size;
    } cases[] = {
        {"xlnx-versal-virt", cells({0, 0, 0, 0x40000000}), kBoardVersalVirt, 1ull << 30},
        {std::string("vendor,board\0xlnx-versal-virt", 29), cells({0, 0, 1, 0}), kBoardVersalVirt, 1ull << 32},
        // One address and one size cell.
        {"xlnx-versal-virt", cells({0, 0x8000000}), kBoardVersalVirt, 0x8000000},
        // Only whole entries count, and only the root's: the cpu's list names it too.
        {"xlnx-versal-virt-2", cells({0, 0, 0, 0x40000000}), kBoardPi3, 1ull << 30},
        {"raspberrypi,3-model-b", cells({0, 0, 0, 0x3b400000}), kBoardPi3, 0x3b400000},
    };
    for (const Case& c : cases) {
        Detected d = detect_with(board_tree(c.compatible, c.reg));
        EXPECT_EQ(d.kind, c.kind) << c.compatible;
        EXPECT_EQ(d.interrupts, c.kind != kBoardVersalVirt) << c.compatible;
        EXPECT_TRUE(d.has_memory);
        EXPECT_EQ(d.base, 0u);
        EXPECT_EQ(d.size, c.size) << c.compatible;
    }
    EXPECT_EQ(board_kind, kBoardPi3);
    EXPECT_EQ(peri_base, 0x3F000000u);
}

TEST(BootTreeTest, NoTreeMeansNoMemoryAndQemusDefaultRam) {
    Detected d = detect_with({1, 2, 3, 4});
    EXPECT_FALSE(d.has_memory);
    EXPECT_EQ(versal_ram_end(), 0x8000000u);
    // 1280 x 720 x 4 bytes below the end of 1 GiB, on a 2 MiB boundary.
    EXPECT_EQ(versal_framebuffer_address(1ull << 30), 0x3FC00000u);
}

}  // namespace
