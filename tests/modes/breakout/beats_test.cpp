// Beat files: the format's edges and the per-track cursor.
#include <map>
#include <optional>
#include <string>

#include "modes/common/rt_beats.h"
#include "runtime/files_card.h"
#include "tests/modes/breakout/brick_fixture.h"

namespace {

using namespace modes;

// A mounted card in memory holding the beat files of a test.
struct BeatCard {
    // Keys have no leading "/". It is static because the card's functions have no object to reach
    // it through, so it outlives a test and has to be cleared. std::less<> lets find and count
    // take a string_view without building a string.
    static inline std::map<std::string, std::string, std::less<>> files;
    static bool mounted() { return true; }
    // Paths come in the file layer's normal form, with or without the leading "/".
    static std::string_view bare(std::string_view p) { return p.starts_with('/') ? p.substr(1) : p; }
    // Knows files only: a folder such as "music" answers none.
    static veskfs::PathKind lookup(std::string_view p) {
        return files.count(bare(p)) ? veskfs::PathKind::file : veskfs::PathKind::none;
    }
    static std::optional<std::vector<uint8_t>> read(std::string_view p) {
        auto it = files.find(bare(p));
        if (it == files.end()) return std::nullopt;
        return std::vector<uint8_t>(it->second.begin(), it->second.end());
    }
    static bool read_dir(std::string_view, std::vector<runtime::CardDirEntry>&) { return false; }
    static bool head(std::string_view, uint64_t&, std::vector<uint8_t>&) { return false; }
    static bool mkdir(std::string_view) { return false; }
    static veskfs::Status write(std::string_view, const uint8_t*, size_t) { return veskfs::Status::refused; }
};
// Filled by position, so the order must follow the fields of CardOps.
const runtime::CardOps beat_card{BeatCard::mounted, BeatCard::lookup, BeatCard::read, BeatCard::read_dir,
                                 BeatCard::head,    BeatCard::mkdir,  BeatCard::write, nullptr, nullptr};

class Beats : public BrickTest {
protected:
    // Clears what the test before left in the shared map, then makes this card the installed one.
    Beats() {
        BeatCard::files.clear();
        runtime::card_ops_install(&beat_card);
    }
    // Takes the card out again, so that later tests do not read from it.
    ~Beats() override { runtime::card_ops_install(nullptr); }

    // Loads the text as the file "/music/t.beats".
    static void load(std::string text) {
        // Stored without the leading "/" but loaded with it; bare() makes the two meet.
        BeatCard::files["music/t.beats"] = std::move(text);
        bk_beats_load("/music/t.beats");
    }
    // bk_beat_hits at pos, storing pos as the caller does.
    static double hits(std::string_view kind, double pos) {
        // The position is stored only after the call, which needs the previous one to tell how far
        // the music jumped back.
        double n = bk_beat_hits(kind, pos);
        rt::put(keys::bk_last_pos, pos);
        return n;
    }
};

TEST_F(Beats, LinesTracksAndKeys) {
    rt::put("bk_bpm", 99);
    load("# drums for stage 1\r\n"
         "  kick 0.5  1.0\r\n"
         "kick 2\n"
         "snare 0.25 x 1e1\n"
         "key 3\n"
         "bass\n"
         "\n"
         "Kick 7\n"
         "hat 1 2 3");
    // Two kick lines add up to one track. The double space leaves an empty word that reads as 0,
    // and "Kick 7" adds nothing because names are case-sensitive.
    EXPECT_EQ(nums("bt_kick"), (std::vector<double>{0.5, 0, 1, 2}));
    // A word that is no number reads as 0, while 1e1 is accepted as 10.
    EXPECT_EQ(nums("bt_snare"), (std::vector<double>{0.25, 0, 10}));
    EXPECT_EQ(nums("bt_hat"), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(rt::list_len("bt_bass"), 0);
    EXPECT_EQ(rt::get("bk_key", -1), 3);
    EXPECT_EQ(rt::get("bk_minor", -1), 1);  // a key line without scale keeps minor
    EXPECT_EQ(rt::get("bk_bpm", 0), 99);    // only a bpm line writes the tempo

    struct Case {
        const char* line;
        double minor;
    };
    // With a scale word given, only the exact "minor" sets 1. The last case follows one that left
    // 0, so its 1 also shows that each load resets the scale.
    const Case scales[] = {{"key 2 major", 0}, {"key 2 minor", 1}, {"key 2 Minor", 0}, {"key 2", 1}};
    for (const Case& c : scales) {
        load(std::string("bpm 128\n") + c.line);
        EXPECT_EQ(rt::get("bk_minor", -1), c.minor) << c.line;
        EXPECT_EQ(rt::get("bk_key", -1), 2) << c.line;
        EXPECT_EQ(rt::get("bk_bpm", 0), 128);
    }
}

TEST_F(Beats, EveryLoadResetsAndBadFilesLeaveTheReset) {
    load("kick 1 2\nkey 4 major");
    // Moves the cursor off 0, so that the check after the empty load can see it reset.
    EXPECT_EQ(bk_beat_hits("kick", 1), 1);
    bk_beats_load("");
    EXPECT_EQ(rt::list_len("bt_kick"), 0);
    EXPECT_EQ(rt::get("bt_i_kick", -1), 0);
    EXPECT_EQ(rt::get("bk_key", -1), 0);
    EXPECT_EQ(rt::get("bk_minor", -1), 1);
    load("kick 1 2\nkey 4 major");
    bk_beats_load("/music/missing.beats");
    EXPECT_EQ(rt::list_len("bt_kick"), 0);
    // One bad byte rejects the whole file: neither the good time before it nor the key line after
    // it is taken.
    load("kick 1 \xff\nkey 4 major");  // not UTF-8
    EXPECT_EQ(rt::list_len("bt_kick"), 0);
    EXPECT_EQ(rt::get("bk_key", -1), 0);
}

TEST_F(Beats, CursorCountsHitsJustBeforeThePosition) {
    load("kick 0.5 1.0 1.5");
    struct Step {
        double pos, hits;
    };
    // Each step counts the beats passed since the one before: 0.6 passes 0.5, 1.2 passes 1.0 and
    // 1.6 passes 1.5. Going back to 1.0 is a jump of 0.6, so the cursor stays at 3 and nothing
    // counts twice.
    const Step walk[] = {{0.4, 0}, {0.6, 1}, {1.2, 1}, {1.6, 1}, {1.0, 0}};
    for (const Step& s : walk) EXPECT_EQ(hits("kick", s.pos), s.hits) << s.pos;
    EXPECT_EQ(rt::get("bt_i_kick", -1), 3);  // back by less than a second: kept
    // The last step left 1.0 here, from which 0.4 would be only 0.6 back. From 1.6 it is 1.2 back,
    // enough to restart the cursor.
    rt::put(keys::bk_last_pos, 1.6);
    EXPECT_EQ(hits("kick", 0.4), 0);  // back by more: restarted
    EXPECT_EQ(hits("kick", 0.6), 1);
    EXPECT_EQ(rt::get("bt_i_kick", -1), 1);
    EXPECT_EQ(hits("snare", 5), 0);  // an empty track

    std::string late = "hat";
    // Writes 0.5 to 9.9 in steps of 0.1, 95 times in all. Three characters hold each one, as
    // "0.500000" becomes "0.5"; 10.0 would be cut to "10.".
    for (int k = 5; k <= 99; k++) late += " " + std::to_string(k / 10.0).substr(0, 3);
    load(late);
    EXPECT_EQ(hits("hat", 10), 2);  // only 9.8 and 9.9 fall after 9.75
    // The cursor moves past all 95 beats, also the 93 that were too old to count, so they cannot
    // turn up as hits later.
    EXPECT_EQ(rt::get("bt_i_hat", -1), 95);
}

}  // namespace
