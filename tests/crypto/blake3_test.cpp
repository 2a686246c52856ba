#include "crypto/blake3.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

std::string hex(const uint8_t* p, size_t n) {
    std::string s;
    char b[3];
    for (size_t i = 0; i < n; i++) {
        snprintf(b, sizeof b, "%02x", p[i]);
        s += b;
    }
    return s;
}

std::string digest_hex(const std::vector<uint8_t>& in) {
    uint8_t out[32];
    blake3_hash(in.data(), in.size(), out);
    return hex(out, 32);
}

std::vector<uint8_t> pattern(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++) v[i] = static_cast<uint8_t>(i % 251);
    return v;
}

// The first 32 bytes of the published vectors (input: bytes 0, 1, ..., 250 repeating).
TEST(Blake3, PublishedVectors) {
    struct Case {
        size_t len;
        const char* hash;
    } cases[] = {
        {0, "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262"},
        {1, "2d3adedff11b61f14c886e35afa036736dcd87a74d27b5c1510225d0f592e213"},
        {1023, "10108970eeda3eb932baac1428c7a2163b0e924c9a9e25b35bba72b28f70bd11"},
        {1024, "42214739f095a406f3fc83deb889744ac00df831c10daa55189b5d121c855af7"},
        {1025, "d00278ae47eb27b34faecf67b4fe263f82d5412916c1ffd97c8cb7fb814b8444"},
        {2048, "e776b6028c7cd22a4d0ba182a8bf62205d2ef576467e838ed6f2529b85fba24a"},
        {2049, "5f4d72f40d7a5f82b15ca2b2e44b1de3c2ef86c426c95c1af0b6879522563030"},
        {3072, "b98cb0ff3623be03326b373de6b9095218513e64f1ee2edd2525c7ad1e5cffd2"},
        {3073, "7124b49501012f81cc7f11ca069ec9226cecb8a2c850cfe644e327d22d3e1cd3"},
        {4096, "015094013f57a5277b59d8475c0501042c0b642e531b0a1c8f58d2163229e969"},
        {4097, "9b4052b38f1c5fc8b1f9ff7ac7b27cd242487b3d890d15c96a1c25b8aa0fb995"},
        {5121, "628bd2cb2004694adaab7bbd778a25df25c47b9d4155a55f8fbd79f2fe154cff"},
        {7169, "a003fc7a51754a9b3c7fae0367ab3d782dccf28855a03d435f8cfe74605e7817"},
        {8193, "bab6c09cb8ce8cf459261398d2e7aef35700bf488116ceb94a36d0f5f1b7bc3b"},
        {16384, "f875d6646de28985646f34ee13be9a576fd515f76b5b0a26bb324735041ddde4"},
        {31744, "62b6960e1a44bcc1eb1a611a8d6235b6b4b78f32e7abc4fb4c6cdcce94895c47"},
        {102400, "bc3e3d41a1146b069abffad3c0d44860cf664390afce4d9661f7902e7943e085"},
    };
    for (const Case& c : cases) EXPECT_EQ(digest_hex(pattern(c.len)), c.hash) << c.len;
}

// Feeding the input in uneven pieces gives the one-shot digest.
TEST(Blake3, IncrementalMatchesOneShot) {
    std::vector<uint8_t> in = pattern(9000);
    for (size_t step : {1u, 63u, 64u, 65u, 1000u, 1024u, 4097u}) {
        Blake3Hasher h;
        blake3_init(h);
        for (size_t at = 0; at < in.size(); at += step) blake3_update(h, in.data() + at, std::min(step, in.size() - at));
        uint8_t out[32];
        blake3_final(h, out);
        EXPECT_EQ(hex(out, 32), digest_hex(in)) << step;
    }
}

std::string bytewise_hex(const std::vector<uint8_t>& in, size_t first_piece) {
    Blake3Hasher h;
    blake3_init(h);
    size_t at = std::min(first_piece, in.size());
    blake3_update(h, in.data(), at);
    for (; at < in.size(); at++) blake3_update(h, in.data() + at, 1);
    uint8_t out[32];
    blake3_final(h, out);
    return hex(out, 32);
}

// Long inputs hash several chunks side by side; a byte at a time never does. Sizes
// around every chunk and batch boundary (4 and 8 chunks, and counters past them) must
// agree, also when the batches start after a partial first chunk or a whole one.
TEST(Blake3, BatchedChunksMatchOneAtATime) {
    std::vector<uint8_t> big = pattern(34 * 1024 + 1);
    for (size_t chunks = 0; chunks <= 34; chunks++) {
        for (int delta : {-1, 0, 1}) {
            if (chunks == 0 && delta < 0) continue;
            std::vector<uint8_t> in(big.begin(), big.begin() + chunks * 1024 + delta);
            std::string want = bytewise_hex(in, 0);
            EXPECT_EQ(digest_hex(in), want) << in.size();
            for (size_t first : {3u, 1024u, 3072u}) {
                Blake3Hasher h;
                blake3_init(h);
                size_t split = std::min(first, in.size());
                blake3_update(h, in.data(), split);
                blake3_update(h, in.data() + split, in.size() - split);
                uint8_t out[32];
                blake3_final(h, out);
                EXPECT_EQ(hex(out, 32), want) << in.size() << " after " << first;
            }
        }
    }
}

// Differential check against the b3sum tool on random inputs of many sizes.
TEST(Blake3, MatchesB3sum) {
    if (system("command -v b3sum >/dev/null 2>&1") != 0) FAIL() << "b3sum is missing: run scripts/setup.sh";
    std::mt19937 rng(1234);
    // A file of this run's own: other test runs may hash at the same time.
    std::string path = testing::TempDir() + "/b3in-XXXXXX";
    int fd = mkstemp(path.data());
    ASSERT_GE(fd, 0);
    close(fd);
    std::vector<size_t> sizes = {0, 1, 2, 63, 64, 65, 127, 128, 1023, 1024, 1025, 2047, 2048, 2049, 4095, 4096, 4097,
                                 5121, 8191, 8192, 8193, 9217, 16385, 33793};
    for (int i = 0; i < 40; i++) sizes.push_back(rng() % 300000);
    for (size_t n : sizes) {
        std::vector<uint8_t> in(n);
        for (auto& b : in) b = static_cast<uint8_t>(rng());
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        fwrite(in.data(), 1, n, f);
        fclose(f);
        FILE* p = popen(("b3sum --no-names " + path).c_str(), "r");
        ASSERT_TRUE(p);
        char line[128] = {};
        ASSERT_TRUE(fgets(line, sizeof line, p));
        pclose(p);
        EXPECT_EQ(digest_hex(in), std::string(line).substr(0, 64)) << n;
    }
    unlink(path.c_str());
}

}  // namespace
