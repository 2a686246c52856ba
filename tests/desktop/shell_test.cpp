/*
 * Checks the shell's commands and the serial console loop by comparing what they print, mostly to
 * the exact byte. Single commands go through run(), which hands one line to shell_exec without
 * prompt or echo; console_session() types keys into console_loop and so covers editing, echo and
 * leaving the loop too. The mounted volume, the attached host card, the clock and the console text
 * are global, so card tests attach a card, mount it and finish by detaching and forgetting it.
 * Expected texts are part of the contract: a changed message in the shell needs the same change
 * here.
 */
#include <string>
#include <vector>

#include <unistd.h>

#include "desk_fixture.h"
#include "desktop/console_loop.h"
#include "desktop/shell.h"
#include "fs/commit_journal.h"
#include "fs/veskfs.h"
#include "host/host_sdcard.h"
#include "kernel/boot_args.h"
#include "kernel/kernel_init.h"
#include "kernel/console.h"
#include "kernel/fb_draw.h"
#include "lang/runner.h"
#include "runtime/embedded_files.h"

using namespace board;
using namespace kernel;
using namespace runtime;
using namespace lang;
using namespace desktop;

namespace {

// Each test starts with no card looked for yet, as the image does before any `sd`.
class ShellTest : public DeskTest {
protected:
    // The mount state is global and outlives a fixture. Were it not forgotten here, a card tried
    // by an earlier test would change the hints that the next test expects.
    void SetUp() override {
        DeskTest::SetUp();
        veskfs::storage_forget();
    }
};

// Begins with a colon because the shell puts the name of the command or builtin in front, as in
// "ls" or "write_file". It holds until sd has been tried; after an sd that mounted nothing the
// wording changes and no longer suggests sd.
constexpr char kNotYet[] = ": no SD card is mounted -- `sd` mounts it; until then only the image's own files are here\n";
// Unlike kNotYet, this text is the same before any sd and after one that mounted nothing, since
// installing needs a mounted card either way.
constexpr char kSdFirst[] =
    "veskfu: storage first -- `sd` mounts the card (`sd format` makes a new, empty veskfs, erasing what the card holds)\n";

// The first console_text() call throws away what was printed before, so the result holds the
// output of this line alone.
std::string run(std::string_view line) {
    console_text();
    shell_exec(line);
    return console_text();
}

// Expected for a bare vesk as well as for vesk help, with or without extra blanks.
constexpr const char* kLangHelp =
    "vesk run <file.vesk> [args]   run a program (`vesk list` shows the built-in ones)\n"
    "vesk eval <source>            run one line of Vesk\n"
    "vesk demo                     a built-in test program\n"
    "vesk list                     the .vesk files in this image\n";

// The line is trimmed at both ends before it is matched, and commands that take text match with
// their blank included. So "echo  two  words " loses its last blank, then the prefix "echo ", and
// keeps the second blank in front of "two"; a bare echo or cat matches nothing and is unknown.
TEST_F(ShellTest, CommandsAnswerWithTheirExactTexts) {
    const std::string help =
        "commands: help, apps, <app name>, setup, uptime, board, usb, wifi, net, dhcp, curl <url>, "
        "veskfu install <name>, sd [format], ls [path], cat <file>, hdmiaudio [0|1], "
        "vesk run <file> [args] | eval <src> | demo | list, echo <text>\n";
    // Paths are tried below home/vesk too, so "ls Scripts" lists home/vesk/Scripts. The listing
    // gives hello.vesk 159 bytes, and cat prints 160: the file's own text, which already ends in a
    // newline, plus one newline that cat adds.
    struct Case {
        const char* line;
        std::string out;
    } cases[] = {
        {"help", help},
        {" \thelp \r", help},
        {"HELP", "unknown command: HELP\n"},
        {"", ""},
        {"   ", ""},
        {"apps", "built-in apps:\n"},
        {"echo  two  words ", " two  words\n"},
        {"echo", "unknown command: echo\n"},
        {"cat", "unknown command: cat\n"},
        {"curl", "unknown command: curl\n"},
        {"exit", "unknown command: exit\n"},
        {"hdmiaudio 2", "unknown command: hdmiaudio 2\n"},
        {"hdmiaudio 0 1", "unknown command: hdmiaudio 0 1\n"},
        {"lsx", "unknown command: lsx\n"},
        {"board", "Raspberry Pi 3 (BCM2837, Cortex-A53)\n"},
        {"vesk", kLangHelp},
        {"vesk help", kLangHelp},
        {"vesk  help  ", kLangHelp},
        {"vesk frobnicate", "vesk: unknown subcommand (vesk help)\n"},
        {"vesk run", "usage: vesk run <file.vesk> [args]\n"},
        {"vesk run    ", "usage: vesk run <file.vesk> [args]\n"},
        {"veskfu", "veskfu install <name> | veskfu list [query] | veskfu sync\n"},
        {"veskfu install", "veskfu install <name> | veskfu list [query] | veskfu sync\n"},
        {"veskfu remove x", "veskfu install <name> | veskfu list [query] | veskfu sync\n"},
        {"veskfu install tetris", kSdFirst},
        {"cat nothing/here.txt", std::string("cat: no such file\ncat") + kNotYet},
        {"ls no/such/folder", std::string("(empty or no such folder)\nls") + kNotYet},
        {"ls home/vesk/Music", std::string("(empty or no such folder)\nls") + kNotYet},  // only its hidden .keep
        {"ls Scripts", "fib.vesk  474\nhello.vesk  159\n"},
        {"cat Scripts/hello.vesk",
         "// A Vesk script -- open it from Files, or `vesk run` it from the console.\n"
         "bind main = do {\n    println(\"Hello from VeskOS!\")\n    println(\"2 + 2 = \", 2 + 2)\n}\n\n"},
        {"vesk list",
         "home/vesk/Scripts/fib.vesk\nhome/vesk/Graphics/spiral.vesk\nhome/vesk/Graphics/gfx.vesk\n"
         "home/vesk/Scripts/hello.vesk\n"},
    };
    // No row runs sd, so the rows that expect kNotYet hold wherever they stand in the table.
    for (const Case& c : cases) EXPECT_EQ(run(c.line), c.out) << "line: " << c.line;
}

// A bare ls must equal ls on home/vesk, and folders are told from files by the slash after their
// name. Only two folders are looked for, so adding others to the image does not break the test.
TEST_F(ShellTest, LsListsTheHomeFolderWithFoldersMarked) {
    std::string out = run("ls");
    EXPECT_NE(out.find("Documents/\n"), std::string::npos) << out;
    EXPECT_NE(out.find("3D Models/\n"), std::string::npos) << out;
    EXPECT_EQ(out, run("ls home/vesk"));
}

// What `sd` finds on the card is said: an empty card names itself, and until a card is
// mounted `ls` and `cat` say that none is; a damaged card mounts read-only, its files
// read from the journal's copy of the last commit, or are named damaged without it.
TEST_F(ShellTest, SdSaysWhatIsWrongWithTheCard) {
    // Wording after an sd that found nothing usable: it states the lack of a card but does not
    // send the user back to sd.
    const std::string no_card = ": no SD card is mounted -- only the image's own files are here\n";
    // A writable array, because mkstemp replaces the X characters in place with the name it chose.
    char empty[] = "/tmp/vesk-empty-card-XXXXXX";
    // The new file has length zero, which is what makes a card without sectors. Only its name is
    // needed afterwards, so the descriptor is closed at once.
    close(mkstemp(empty));
    ASSERT_TRUE(host_sdcard_attach_file(empty));
    EXPECT_EQ(run("sd"), "  sd: the card is empty (no sectors)\n");
    EXPECT_EQ(run("ls nowhere"), "(empty or no such folder)\nls" + no_card);
    EXPECT_EQ(run("cat nowhere.txt"), "cat: no such file\ncat" + no_card);
    unlink(empty);

    constexpr uint32_t kBase = 2048;
    // Just large enough: the 2048 sectors in front plus the whole veskfs area.
    host_sdcard_attach_memory(kBase + veskfs::kFsAreaSectors);
    HostCardSectors card = host_sdcard_snapshot();
    // 0x55 0xAA in the last two bytes of sector 0 is the boot signature of a partition table. With
    // it present, sd places veskfs after the partitions, at sector 2048, as its message shows.
    card[0][510] = 0x55;
    card[0][511] = 0xAA;
    host_sdcard_restore(card);
    EXPECT_EQ(run("sd"), "storage: formatted veskfs after the partitions (sector 2048)\n");
    // With a card mounted, a missing file is reported without the second line about the card.
    EXPECT_EQ(run("cat nowhere.txt"), "cat: no such file\n");
    const std::string mine = "my own words";
    ASSERT_EQ(veskfs::write_file(veskfs::card_volume(), "home/vesk/Documents/mine.txt",
                                 reinterpret_cast<const uint8_t*>(mine.data()), mine.size()),
              veskfs::Status::ok);
    // Taken after the write, so it holds mine.txt. Each case copies it afresh, and the damage of
    // one case does not carry over to the next.
    const HostCardSectors good = host_sdcard_snapshot();
    const std::string mounted = "storage: veskfs mounted (sector 2048)\n"
                                "storage: the card is damaged -- veskfs is read-only, nothing is written to it\n";
    // The listed flag tells whether ls still shows mine.txt. With the root alone damaged it does,
    // by way of the journal; with both damaged the last commit is lost, and cat must call the file
    // damaged rather than missing.
    struct Case {
        const char* what;
        bool journal_too;
        std::string sd, cat;
        bool listed;
    } cases[] = {
        {"newest root", false, mounted, mine + "\n", true},
        {"newest root and journal", true, mounted + "storage: the newest changes could not be read; files written last may be missing\n",
         "cat: damaged: Documents/mine.txt\n", false},
    };
    for (const Case& c : cases) {
        HostCardSectors damaged = good;
        // One flipped bit in sector 2048 + 321 = 2369 is enough to make the newest root fail its
        // check.
        damaged[kBase + 321][40] ^= 1;  // a byte of the newest root's hash
        if (c.journal_too) damaged[kBase + veskfs::kJournalSector][20] ^= 1;
        // The order matters: the sectors are swapped first, then the mount state is dropped so
        // that sd reads them anew, then the counters are cleared so that the writes counted below
        // start with this mount.
        host_sdcard_restore(damaged);
        veskfs::storage_forget();
        host_sdcard_reset_stats();
        EXPECT_EQ(run("sd"), c.sd) << c.what;
        EXPECT_EQ(run("cat Documents/mine.txt"), c.cat) << c.what;
        EXPECT_EQ(run("ls Documents").find("mine.txt") != std::string::npos, c.listed) << c.what;
        EXPECT_NE(run("ls Documents").find("Welcome.txt"), std::string::npos) << c.what;
        EXPECT_EQ(run("veskfu install tetris"),
                  "veskfu: nothing installed -- the card is damaged and mounted read-only\n") << c.what;
        // Covers the mount itself as well as the refused install: even when the journal supplies
        // the last commit, the damaged root is not repaired on the card.
        EXPECT_EQ(host_sdcard_stats().writes, 0u) << c.what;
    }
    host_sdcard_detach();
    veskfs::storage_forget();
}

// A card that holds veskfs, not mounted yet: the hints (ls, cat, vesk run, the file
// builtins) name `sd` first, and `sd` then mounts it with the user's files (following a
// hint never formats). After an `sd` that mounted nothing they say only that no card is
// mounted.
TEST_F(ShellTest, UntilACardIsMountedTheHintsNameSdFirst) {
    // The same table runs twice: once with a veskfs card attached but not mounted, once after an
    // sd on an empty card. Only the ending of the hints may differ between the rounds.
    constexpr char kFailed[] = ": no SD card is mounted -- only the image's own files are here\n";
    // In the last row read_file misses first, so the hint bears its name and write_file adds none.
    // The failed read prints as nothing, which leaves the "false" of the write as the only value
    // shown.
    struct Case {
        const char* line;
        std::string before_sd, after_failed_sd;
    } cases[] = {
        {"veskfu install tetris", kSdFirst, kSdFirst},
        {"ls Documents/none", std::string("(empty or no such folder)\nls") + kNotYet,
         std::string("(empty or no such folder)\nls") + kFailed},
        {"cat Documents/mine.txt", std::string("cat: no such file\ncat") + kNotYet,
         std::string("cat: no such file\ncat") + kFailed},
        {"vesk run Documents/mine.vesk", std::string("vesk run: cannot find 'Documents/mine.vesk'\nvesk run") + kNotYet,
         std::string("vesk run: cannot find 'Documents/mine.vesk'\nvesk run") + kFailed},
        {"vesk eval bind main = do { println(write_file(\"Documents/new.txt\", \"x\")) }",
         std::string("write_file") + kNotYet + "false\n", std::string("write_file") + kFailed + "false\n"},
        // Said once a run, however many files the program misses.
        {"vesk eval bind main = do { println(read_file(\"Documents/mine.txt\"), write_file(\"a.txt\", \"x\")) }",
         std::string("read_file") + kNotYet + "false\n", std::string("read_file") + kFailed + "false\n"},
    };
    host_sdcard_attach_memory(2048 + veskfs::kFsAreaSectors);
    HostCardSectors card = host_sdcard_snapshot();
    card[0][510] = 0x55;
    card[0][511] = 0xAA;
    host_sdcard_restore(card);
    // Puts a veskfs on the blank card so that a user's file can be stored before the hints are
    // tested.
    veskfs::storage_mount();
    const std::string mine = "my own words";
    ASSERT_EQ(veskfs::write_file(veskfs::card_volume(), "home/vesk/Documents/mine.txt",
                                 reinterpret_cast<const uint8_t*>(mine.data()), mine.size()),
              veskfs::Status::ok);
    // Drops the mount but not the sectors: the card still holds mine.txt, yet the shell behaves as
    // if sd had never been run.
    veskfs::storage_forget();
    console_text();
    for (const Case& c : cases) EXPECT_EQ(run(c.line), c.before_sd) << c.line;
    // "mounted" and not "formatted" is the point: none of the lines above changed the card into a
    // new, empty one, and the next check still finds the user's file.
    EXPECT_EQ(run("sd"), "storage: veskfs mounted (sector 2048)\n");
    EXPECT_EQ(run("cat Documents/mine.txt"), mine + "\n");
    EXPECT_EQ(run("vesk run Documents/mine.vesk"), "vesk run: cannot find 'Documents/mine.vesk'\n");

    char empty[] = "/tmp/vesk-empty-card-XXXXXX";
    close(mkstemp(empty));
    // Forgets the first card before another is attached, so the second sd has to look at the empty
    // one.
    veskfs::storage_forget();
    ASSERT_TRUE(host_sdcard_attach_file(empty));
    EXPECT_EQ(run("sd"), "  sd: the card is empty (no sectors)\n");
    for (const Case& c : cases) EXPECT_EQ(run(c.line), c.after_failed_sd) << c.line;
    unlink(empty);
    host_sdcard_detach();
    veskfs::storage_forget();
}

// A read that meets damage on a card mounted as sound turns it read-only, said once:
// `ls` names the file damaged rather than 0 bytes, and nothing is written after.
TEST_F(ShellTest, DamageACommandMeetsTurnsTheCardReadOnly) {
    // Here the mount succeeds on a sound card, and the damage is placed afterwards, so it can
    // first be noticed by a command that reads the file.
    host_sdcard_attach_memory(2048 + veskfs::kFsAreaSectors);
    HostCardSectors card = host_sdcard_snapshot();
    card[0][510] = 0x55;
    card[0][511] = 0xAA;
    host_sdcard_restore(card);
    EXPECT_EQ(run("sd"), "storage: formatted veskfs after the partitions (sector 2048)\n");
    const std::string mine = "my own words";
    veskfs::Volume& v = veskfs::card_volume();
    ASSERT_EQ(veskfs::write_file(v, "home/vesk/Documents/mine.txt", reinterpret_cast<const uint8_t*>(mine.data()),
                                 mine.size()),
              veskfs::Status::ok);
    veskfs::FolderListing docs;
    veskfs::read_dir_at(v, docs, "home/vesk/Documents");
    int at = veskfs::find_entry(docs.entries, docs.count, "mine.txt", false);
    ASSERT_GE(at, 0);
    // Follows the file down to its sector: the folder entry gives a hash, the hash finds the
    // object in the index, and the object's block number is turned into a card sector.
    const uint32_t block = veskfs::data_block_sector(v, v.index.entries[veskfs::find_object(v, docs.entries[at].hash)].block);
    card = host_sdcard_snapshot();
    // Changes the file's content only. The folder entry and the index stay intact, so the name is
    // still found and just the check of the data fails.
    card[block][2] ^= 4;
    host_sdcard_restore(card);
    host_sdcard_reset_stats();

    // The first command that meets the damage also prints the storage line; the ls below names the
    // file damaged without repeating it.
    EXPECT_EQ(run("cat Documents/mine.txt"),
              "storage: the card is damaged -- veskfs is read-only, nothing is written to it\n"
              "cat: damaged: Documents/mine.txt\n");
    EXPECT_EQ(run("ls Documents"), "mine.txt  damaged\nWelcome.txt  350\n");
    EXPECT_EQ(run("veskfu install tetris"), "veskfu: nothing installed -- the card is damaged and mounted read-only\n");
    // Shows that a write from a program is refused too, with a text naming the file instead of the
    // hint about a missing card.
    EXPECT_EQ(run("vesk eval bind main = do { write_file(\"Documents/new.txt\", \"x\") }"),
              "not written: Documents/new.txt -- the card is damaged and mounted read-only\n");
    EXPECT_EQ(host_sdcard_stats().writes, 0u);
    // Stronger than the write count: the sectors still equal the damaged snapshot, bit for bit.
    EXPECT_EQ(host_sdcard_snapshot(), card);
    host_sdcard_detach();
    veskfs::storage_forget();
}

// A file of 5000 bytes is cut after 4096, and the closing newline comes on top of that limit. The
// file is added to the image's own files, so no card is needed.
TEST_F(ShellTest, CatShowsAtMost4096Bytes) {
    std::vector<uint8_t> big(5000, 'x');
    embedded_add_owned("home/vesk/Documents/big.txt", big);
    EXPECT_EQ(run("cat Documents/big.txt"), std::string(4096, 'x') + "\n");
}

TEST_F(ShellTest, UptimeCountsWholeSecondsSinceBoot) {
    // 125 / 10 gives 12.5 seconds after boot, and the half second is dropped, not rounded up.
    // Multiplying first keeps the fraction in integer arithmetic.
    host_clock_set(boot_count + 125 * counter_freq / 10);
    EXPECT_EQ(run("uptime"), "uptime: 12s\n");
}

// The length and both ends pin the text. A change to the demo has to be followed here and in the
// output expected from vesk demo further down.
TEST_F(ShellTest, DemoProgramIsTheFixedSource) {
    std::string_view demo = demo_source();
    EXPECT_EQ(demo.size(), 604u);
    EXPECT_TRUE(demo.starts_with("fn sq(n) { n * n }\n"));
    EXPECT_TRUE(demo.ends_with("print(\"x is small\") }\n}\n"));
}

// The blank belongs to the prefix: "cat " matches with empty text, while "cats" gives no value at
// all. Callers must keep these two apart.
TEST_F(ShellTest, StripCatTakesTheTextAfterTheCommand) {
    EXPECT_EQ(strip_cat("cat a.txt"), "a.txt");
    EXPECT_EQ(strip_cat("cat "), "");
    EXPECT_EQ(strip_cat("cats"), std::nullopt);
}

// The console loop, fed over the serial port: what it printed until it returned, or,
// when it still waited for a key after the last one, that and a line saying so.
std::string console_session(const std::string& keys, bool allow_exit = true) {
    // Clears earlier output first. The loop would wait for ever once the keys are used up, so the
    // key source throws instead, and the exception carries the text printed so far.
    console_text();
    try {
        ScriptedKeys script(keys);
        console_loop(allow_exit);
    } catch (const KeysRanOut& e) {
        return e.printed + "(the console still waits for a key)\n";
    }
    return console_text();
}

TEST_F(ShellTest, ConsoleEditsEchoesAndRunsLines) {
    // The literal is split after \x7f because a hex escape takes in every hex digit that follows,
    // and c is one. Delete turns "ab" into "a", so "ac" runs; the backspace on the empty line
    // echoes nothing; both \r and \n end a line.
    std::string out = console_session("ab\x7f" "c\r\bexit now\nexit\r");
    EXPECT_EQ(out,
              "veskos$ ab\b \bc\n"
              "unknown command: ac\n"
              "veskos$ exit now\n"
              "unknown command: exit now\n"
              "veskos$ exit\n");
}

TEST_F(ShellTest, ConsoleKeepsThe128FirstCharactersAndSkipsControlBytes) {
    // 5 + 125 = 130 characters, two more than the line holds. The last two are neither echoed nor
    // run, so the echo command prints 128 - 5 = 123 letters. The word desktop leaves the loop just
    // as exit does.
    std::string line = "echo " + std::string(125, 'y');  // 130 characters
    std::string out = console_session(line + "\x01\x1b\r" + "desktop\r");
    std::string kept = line.substr(0, 128);
    EXPECT_EQ(out, "veskos$ " + kept + "\n" + kept.substr(5) + "\nveskos$ desktop\n");
}

// Ctrl-C at the prompt drops the line being typed and gives a fresh prompt, as a
// terminal does; what is typed after it is a line of its own.
TEST_F(ShellTest, ConsoleCtrlCDropsTheLineBeingTyped) {
    // The split literals keep \x03 from swallowing the e of the next word. The delete after the
    // second Ctrl-C meets an empty line and leaves no trace, so that prompt shows ^C alone.
    // Dropped text is not run: there is no answer to "sd form".
    std::string out = console_session("echo abc\x03" "echo def\r" "sd form\x03" "\x7f\x03" "exit\r");
    EXPECT_EQ(out,
              "veskos$ echo abc^C\n"
              "veskos$ echo def\n"
              "def\n"
              "veskos$ sd form^C\n"
              "veskos$ ^C\n"
              "veskos$ exit\n");
}

TEST_F(ShellTest, ConsoleRunsSelfTestLinesOnlyWhenBootedForThem) {
    boot_args_set("quiet vesk.selftests");
    std::string out = console_session("selftest nothing\rexit\r");
    EXPECT_EQ(out, "veskos$ selftest nothing\nselftest: no such test\nselftest nothing done\nveskos$ exit\n");
    // The boot argument has to match as a whole word: one letter short or one too many leaves
    // selftest an unknown command, while other words beside it do no harm.
    for (const char* args : {"", "vesk.selftest", "vesk.selftestsx quiet"}) {
        boot_args_set(args);
        out = console_session("selftest nothing\rexit\r");
        EXPECT_EQ(out, "veskos$ selftest nothing\nunknown command: selftest nothing\nveskos$ exit\n") << args;
    }
}

// Codes 8 and 127 both erase, and a line that is empty again can still be finished.
TEST(LineEditTest, BackspaceOnAnEmptyLineIsIgnored) {
    LineBuffer line;
    EXPECT_EQ(line_key(line, 8), LineKey::kIgnored);
    EXPECT_EQ(line_key(line, 'a'), LineKey::kAppended);
    EXPECT_EQ(line_key(line, 127), LineKey::kErased);
    EXPECT_EQ(line.len, 0u);
    EXPECT_EQ(line_key(line, '\n'), LineKey::kFinished);
}

}  // namespace

namespace {

// The argument is the second last drawn and the result is the one now on the screen; -1 stands for
// nothing drawn yet, which forces the first drawing.
TEST_F(ShellTest, IdleConsoleDrawsTheUptimeInTheTitleBar) {
    console_mirror = true;
    host_clock_set(boot_count + 7 * counter_freq);
    EXPECT_EQ(draw_uptime_clock(-1), 7);
    uint32_t w = framebuffer_info.width - 2 * framebuffer_info.margin_x;
    // Ten characters of 8 pixels plus a gap of 20 put the text 100 pixels left of the usable
    // width's right end.
    uint32_t x = w - 10 * 8 - 20;  // "uptime: 7s" is 10 characters
    EXPECT_EQ(screen_text(x, 12, 10, 0xFFFFFF), "uptime: 7s");
    // The two probes lie outside the text, to its upper left and lower right, and show that the
    // coloured field reaches beyond it.
    EXPECT_EQ(screen_px(x - 4, 8), 0x6C3AFFu);
    EXPECT_EQ(screen_px(x + 80 + 7, 31), 0x6C3AFFu);
    // Blanks a patch where the first letter stands. If it is still 0 after the call, the clock was
    // not drawn again.
    fb_fill_rect(x, 12, 8, 8, 0);  // unchanged second: nothing is redrawn
    EXPECT_EQ(draw_uptime_clock(7), 7);
    EXPECT_EQ(screen_px(x, 12), 0u);
    console_mirror = false;  // a program's frame is on the screen
    host_clock_set(boot_count + 8 * counter_freq);
    // Second 8 has come, but the result stays 7, so the new second still counts as not drawn when
    // the console gets the screen back.
    EXPECT_EQ(draw_uptime_clock(7), 7);
    EXPECT_EQ(screen_px(x, 12), 0u);
}

}  // namespace

namespace {

// Covers the path from a command to a finished program. Source after eval is taken as it stands,
// without quotes, and an error in it is printed like other output. Arguments after a file that is
// not found do not appear in the message.
TEST_F(ShellTest, VeskRunsProgramsAndPrintsTheirErrors) {
    struct Case {
        const char* line;
        std::string out;
    } cases[] = {
        {"vesk run home/vesk/Scripts/hello.vesk", "Hello from VeskOS!\n2 + 2 = 4\n"},
        {"vesk run nope.vesk a b", std::string("vesk run: cannot find 'nope.vesk'\nvesk run") + kNotYet},
        {"vesk eval bind main = do { print(6 * 7) }", "42\n"},
        {"vesk eval (", "unexpected token at top level: LParen\n"},
        {"vesk demo",
         "vesk running in VeskOS\nsq(9) = 81   6 * 7 = 42\nlist [3, 1, 4, 1, 5, 9]  len 6  xs[2] = 4\n"
         "Vesk OS has 7 chars, upper VESK OS\nfib(0) = 0\nfib(3) = 2\nfib(6) = 8\nfib(9) = 34\n"
         "fib(12) = 144\nfib(15) = 610\nsum 0..9 = 45\nx is big\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.line), c.out) << c.line;
}

}  // namespace
