#include "kernel/boot_args.h"

#include <gtest/gtest.h>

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

}  // namespace
