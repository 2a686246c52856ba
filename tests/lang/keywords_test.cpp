/*
 * Checks the keyword table by its shape, by lexing and by direct lookup. Two tests walk
 * `keyword_forms()`: one counts spellings per kind, the other passes each spelling through
 * `lex_all`. The last gives chosen words to `keyword_lookup` and compares debug text, so a word
 * outside the table shows as `Ident`. A spelling added or removed changes both its own count and
 * the total.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "lang/keywords.h"
#include "lang/lexer.h"

using namespace lang;

namespace {

TEST(Keywords, TableCounts) {
    // Forms per keyword kind, Bind to Where.
    const int per_kind[kKeywordKindCount] = {18, 16, 14, 13, 10, 16, 15, 16, 19, 15, 11, 12, 16,
                                             12, 12, 13, 13, 13, 13, 12, 1,  13, 13, 12, 12, 13,
                                             12, 13, 13, 12, 13, 13, 12, 11, 13, 13, 12, 12, 12, 12};
    std::map<int, int> counts;
    int trues = 0, falses = 0;
    std::set<std::string_view> seen;
    for (const KeywordForm& f : keyword_forms()) {
        EXPECT_TRUE(seen.insert(f.text).second) << "twice: " << f.text;
        // Sizes are in bytes, so a single three-byte character such as 无 is long enough.
        EXPECT_GE(f.text.size(), 2u) << f.text;
        EXPECT_LE(f.text.size(), 33u) << f.text;
        if (f.kind == TokenKind::Bool) {
            (f.value ? trues : falses)++;
        } else {
            ASSERT_TRUE(is_keyword_kind(f.kind)) << f.text;
            counts[static_cast<int>(f.kind)]++;
        }
    }
    // The entries of `per_kind` add up to 516, and the 28 Bool forms below make 544.
    EXPECT_EQ(keyword_forms().size(), 544u);
    EXPECT_EQ(trues, 14);
    EXPECT_EQ(falses, 14);
    for (int k = 0; k < kKeywordKindCount; k++) EXPECT_EQ(counts[k], per_kind[k]) << "kind " << k;
}

// Every form read as source is one token of its own kind, so no form is cut short by the
// identifier rules and each lookup finds it.
TEST(Keywords, EveryFormLexesToItsKind) {
    for (const KeywordForm& f : keyword_forms()) {
        std::vector<Token> tokens = lex_all(f.text);
        // The second token is the closing Eof.
        ASSERT_EQ(tokens.size(), 2u) << f.text;
        EXPECT_EQ(tokens[0].kind, f.kind) << f.text;
        if (f.kind == TokenKind::Bool) {
            EXPECT_EQ(tokens[0].boolean, f.value) << f.text;
        }
    }
}

TEST(Keywords, Lookup) {
    // Matching is exact and case-sensitive. The long alphabet word has 34 bytes, one more than the
    // longest form the table may hold.
    struct {
        const char* text;
        const char* debug;
    } cases[] = {
        {"bind", "Bind"},           {"Bind", "Ident(\"Bind\")"}, {"BIND", "Ident(\"BIND\")"},
        {"bindx", "Ident(\"bindx\")"}, {"true", "Bool(true)"},  {"falso", "Bool(false)"},
        {"真", "Bool(true)"},       {"偽", "Bool(false)"},      {"none", "None"},
        {"nichts", "None"},         {"无", "None"},             {"si", "If"},
        {"se", "If"},               {"para", "For"},            {"tantque", "While"},
        {"tant_que", "While"},      {"func", "Fn"},             {"fonction", "Fn"},
        {"เป็นเจ้าของ", "Own"},       {"asm", "Asm"},             {"abc", "Ident(\"abc\")"},
        {"a", "Ident(\"a\")"},      {"", "Ident(\"\")"},
        {"abcdefghijklmnopqrstuvwxyzabcdefgh", "Ident(\"abcdefghijklmnopqrstuvwxyzabcdefgh\")"},
        // A decomposed accent is another text and so an identifier.
        {"su\xCC\x82r", "Ident(\"su\\u{302}r\")"},  {"sûr", "Sure"},
    };
    for (auto c : cases) EXPECT_EQ(token_debug_fmt(keyword_lookup(c.text)), c.debug) << c.text;
}

}  // namespace
