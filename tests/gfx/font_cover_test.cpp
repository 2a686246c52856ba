// The built-in CJK face maps every character that the demos, the importer and the
// Orvane mode write (read from their sources' string literals), and the scripts the
// face is there for: simplified and traditional Chinese, Japanese kana, Latin. A
// character the face lacks is drawn as a box.
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "base/utf8.h"
#include "runtime/embedded_files.h"
#include "runtime/files.h"

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The non-ASCII characters inside the double-quoted literals of a C++ source.
void literal_characters(std::string_view src, std::set<uint32_t>& out) {
    bool in_literal = false;
    for (size_t i = 0; i < src.size();) {
        char c = src[i];
        if (c == '\n') in_literal = false;
        if (c == '\\' && in_literal) {
            i += 2;
            continue;
        }
        if (c == '"') in_literal = !in_literal;
        base::Utf8Char u = base::utf8_decode(src, i);
        if (in_literal && u.length > 1) out.insert(u.cp);
        i += u.length ? u.length : 1;
    }
}

class CjkFace : public ::testing::Test {
protected:
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};

    void SetUp() override {
        runtime::embedded_add_builtin_assets();
        bytes = *runtime::read_file("assets/font.ttf");
        ASSERT_TRUE(stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)));
    }
    std::string missing(const std::set<uint32_t>& cps) {
        std::string out;
        for (uint32_t cp : cps)
            if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) base::utf8_append(out, cp);
        return out;
    }
};

TEST_F(CjkFace, MapsEveryCharacterOfTheDemosAndTheImporter) {
    const char* source = std::getenv("VESK_SOURCE");
    ASSERT_TRUE(source) << "run through ctest";
    std::set<uint32_t> used;
    for (const char* dir : {"editor/demos", "editor/import", "modes/orvane"})
        for (const auto& e : fs::directory_iterator(fs::path(source) / dir))
            literal_characters(read_text(e.path()), used);
    // The Orvane portal's question: its middle character was a box before.
    for (uint32_t cp : {0x51FAu, 0x53D1u, 0x5427u, 0xFF01u}) EXPECT_TRUE(used.count(cp)) << std::hex << cp;
    EXPECT_EQ(missing(used), "");
}

TEST_F(CjkFace, MapsEachScript) {
    for (std::string_view sample : {
             "出发吧！霜钟谣标题维",    // simplified Chinese
             "霜鐘謠標題維護後來",      // traditional Chinese
             "ひらがなカタカナー。、",  // Japanese kana and punctuation
             "Vesk Breaker 0-9 éüñ",    // Latin
         }) {
        std::set<uint32_t> cps;
        for (size_t i = 0; i < sample.size();) {
            base::Utf8Char u = base::utf8_decode(sample, i);
            if (u.cp != ' ') cps.insert(u.cp);
            i += u.length;
        }
        EXPECT_EQ(missing(cps), "") << sample;
    }
}

}  // namespace
