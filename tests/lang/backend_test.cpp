#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/usb_input.h"
#include "host/host_board.h"
#include "host/host_folder_card.h"
#include "kernel/heap.h"
#include "kernel/kernel_init.h"
#include "kernel/key_input.h"
#include "kernel/serial_ring.h"
#include "lang/compile.h"
#include "lang/loader.h"
#include "lang/runner.h"
#include "runtime/builtins.h"
#include "runtime/embedded_files.h"
#include "runtime/paths.h"
#include "runtime/run_context.h"
#include "runtime/state_store.h"
#include "runtime/window.h"

using namespace board;
using namespace kernel;
using namespace runtime;
using namespace lang;

namespace {

void add_file(const std::string& path, const std::string& text) {
    embedded_add_owned(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<std::string> function_names(const IrProgram& p) {
    std::vector<std::string> out;
    for (const IrFunction& f : p.functions) out.push_back(f.name);
    return out;
}

std::vector<std::string> compiled_names(const std::string& src, const std::string& root = "") {
    CompileResult r = compile_program(src, root);
    EXPECT_TRUE(r.ok) << r.error;
    return function_names(r.program);
}

// What a run printed, without the kernel's own start-up lines.
std::string run_output(const std::string& src, std::optional<std::string>* error = nullptr) {
    host_console_echo(false);
    host_console_take();
    std::optional<std::string> e = run_source(src);
    if (error) *error = e;
    std::string out = host_console_take();
    host_console_echo(true);
    size_t mm = out.find("mm: ");
    if (mm != std::string::npos) out.erase(0, out.find('\n', mm) + 1);
    return out;
}

using Names = std::vector<std::string>;

TEST(Loader, NormalizePath) {
    struct {
        const char *base, *rel, *want;
    } cases[] = {
        {"games/demo", "../lib/x.vesk", "games/lib/x.vesk"},
        {"", "./a//b/../c", "a/c"},
        {"a", "../../b", "b"},
        {"a", "/b/", "a/b"},
        {"/x/./y/", "", "x/y"},
        {"", "..", ""},
    };
    for (auto c : cases) EXPECT_EQ(normalize_path(c.base, c.rel), c.want) << c.base << " + " << c.rel;
}

TEST(Loader, ReadSourceRefusesInvalidUtf8) {
    add_file("ld/good.vesk", "fn ok() { }");
    embedded_add_owned("ld/bad.vesk", {'f', 'n', 0xff});
    EXPECT_EQ(read_source("./ld/good.vesk"), std::optional<std::string>("fn ok() { }"));
    EXPECT_FALSE(read_source("ld/bad.vesk"));
    EXPECT_FALSE(read_source("ld/none.vesk"));
}

TEST(Loader, CandidatesInOrder) {
    // Each file defines a function named after itself; the one loaded shows which won.
    add_file("c1/app/util.维", "fn from_wei() { }");
    add_file("c1/app/util", "fn from_bare() { }");
    add_file("c1/util.vesk", "fn from_root_vesk() { }");
    EXPECT_EQ(compiled_names("use \"util\"", "c1/app"), (Names{"from_wei"}));
    add_file("c2/app/util.vesk.vesk", "fn doubled() { }");
    add_file("c2/app/util.vesk", "fn as_written() { }");
    EXPECT_EQ(compiled_names("use \"util.vesk\"", "c2/app"), (Names{"doubled"}));
    add_file("c3/x/util", "fn bare() { }");
    EXPECT_EQ(compiled_names("use \"util\"", "c3/x"), (Names{"bare"}));
    // Without the root folder only the .vesk ending and the path itself are tried.
    add_file("c5.เวส", "fn thai() { }");
    add_file("c5.vesk", "fn top_level() { }");
    EXPECT_EQ(compiled_names("use \"c5\"", "c4/empty"), (Names{"top_level"}));
    CompileResult missing = compile_program("use \"./no/such\"", "c1");
    EXPECT_EQ(missing.error, "use: cannot find module './no/such'");
}

TEST(Loader, PrefixesAndLoadOnce) {
    add_file("m1/a.vesk", "use \"b\"\nuse \"c\" as w\nfn fa() { }\nbind dropped = 1");
    add_file("m1/b.vesk", "use \"a\"\nfn fb() { }");
    add_file("m1/c.vesk", "use \"./a\" as again\nfn fc() { }");
    EXPECT_EQ(compiled_names("use \"m1/a\" as u\nuse \"m1//./a\" as v\n"
                             "mod m { fn f() { } mod n { fn g() { } } bind x = 1 }"),
              (Names{"u::fb", "u::w::fc", "u::fa", "m::f", "m::n::g"}));
    // Items come where their use stood: b's use of a comes before b's own function.
    EXPECT_EQ(compiled_names("use \"m1/b\""), (Names{"w::fc", "fa", "fb"}));
    add_file("m2/sub/d.vesk", "use \"../e\"");
    add_file("m2/e.vesk", "fn fe() { }");
    EXPECT_EQ(compiled_names("use \"sub/d\"", "m2"), (Names{"fe"}));
    add_file("m2/broken.vesk", "fn (");
    EXPECT_EQ(compile_program("use \"broken\"", "m2").error,
              "use: parse error in 'broken': expected identifier, got LParen");
}

TEST(Compile, FunctionsAndMain) {
    EXPECT_EQ(compiled_names(""), (Names{"__main__"}));
    EXPECT_EQ(compiled_names("fn a() { }"), (Names{"a"}));
    EXPECT_EQ(compiled_names("fn f() { 1 } fn g() { } fn f() { 2 }"), (Names{"g", "f"}));
    EXPECT_EQ(compiled_names("fn f() { bind c = | | 1 c() }\n"
                             "fn g() { bind k = 1 bind c = |x| (|y| x + y + k)(1) }\n"
                             "bind main = do { bind c = |z| z }"),
              (Names{"f", "__closure_0", "g", "__closure_1", "__closure_2", "__main__",
                     "__closure_3"}));
    // Captures: only variables of the function around the closure become parameters.
    CompileResult r = compile_program("fn g() { bind k = 1 bind c = |x| x + k + len(k) + top }\n"
                                      "bind top = 2", "");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.program.functions.size(), 3u);
    EXPECT_EQ(r.program.functions[1].param_count, 2u);
    EXPECT_EQ(r.program.functions[1].params, (Names{"x"}));
    EXPECT_EQ(compile_program("fn f(", "").error, "expected RParen, got Eof");
}

TEST(Compile, EntryBindAndGlobals) {
    struct {
        const char* src;
        const char* out;
    } cases[] = {
        // Table order beats source order; main becomes a global stored before start runs.
        {"bind main = do { print(\"main\") }\nbind start = do { print(\"start\") }\n"
         "bind start = do { show() }\nfn show() { print(main) }",
         "main\n()\n"},
        {"bind x = 5\nbind go = do { show() }\nfn show() { print(\"x \", x) }", "x 5\n"},
        // Without an entry the binds run in order, and functions read them as globals.
        {"bind a = 1\nbind b = show()\nfn show() { print(a, \" \", __vesk_global(\"a\")) }",
         "1 1\n"},
        {"bind __main__ = 7\nbind main = do { print(__main__, \" \", __vesk_global(\"__main__\")) }",
         "7 7\n"},
    };
    for (auto c : cases) EXPECT_EQ(run_output(c.src), c.out) << c.src;
}

TEST(Interp, CallByNameAndErrors) {
    struct {
        const char* src;
        const char* out;
        const char* error;
    } cases[] = {
        {"fn print(x) { vesk_kernel_console_write(\"mine\\n\") }\nbind main = do { print(1) }",
         "mine\n", nullptr},
        {"fn f(a, b) { print(a, \" \", b) }\nbind main = do { f(1) f(1, 2, 3) }", "1 ()\n1 2\n",
         nullptr},
        {"bind main = do { bind g = no_such_thing g(1) g(2) list_push(1) }",
         "[veskrt] builtin not implemented: no_such_thing\n", nullptr},
        {"bind main = do { print(sin(), \" \", sqrt(-1) == sqrt(-1), \" \", 1 == 1 + 0.0000000000001) }",
         "() false false\n", nullptr},
        {"fn d(n) { if n > 0 { d(n - 1) } }\nbind main = do { d(398) print(\"ok\") d(399) print(\"no\") }",
         "ok\n", "vesk: call depth over 400 in d()"},
        {"bind main = do { bind five = 5 five() print(\"no\") }", "",
         "vesk: call of a value that is not a function (5)"},
        {"fn f() { }", "", "vesk: no __main__ (nothing to run)"},
    };
    for (auto c : cases) {
        std::optional<std::string> error;
        EXPECT_EQ(run_output(c.src, &error), c.out) << c.src;
        EXPECT_EQ(error, c.error ? std::optional<std::string>(c.error) : std::nullopt) << c.src;
    }
}

// A run starts from an empty environment and puts the caller's back, also when it fails.
TEST(Runner, EnvironmentIsPutBack) {
    state_set("caller_key", Value::number(1), 0);
    global_set("caller_global", Value::number(2));
    run_context().args = {"caller"};
    fs_set_current_folder(std::string("home/caller"));
    run_context().pointer_dot = 1;
    const char* programs[] = {
        "bind main = do { print(st_has(\"caller_key\"), \" \", __vesk_global(\"caller_global\"), "
        "\" \", get_args()) st_set(\"run_key\", 3) __vesk_global_set(\"g\", 4) }",
        "bind main = do { st_set(\"run_key\", 3) __vesk_global_set(\"g\", 4) 1() }",
    };
    for (const char* p : programs) {
        std::string out = run_output(p);
        if (p == programs[0]) {
            EXPECT_EQ(out, "0 () [eval]\n");
        }
        EXPECT_TRUE(state_lookup("caller_key"));
        EXPECT_FALSE(state_lookup("run_key"));
        EXPECT_TRUE(global_lookup("caller_global"));
        EXPECT_FALSE(global_lookup("g"));
        EXPECT_EQ(run_context().args, (Names{"caller"}));
        EXPECT_EQ(fs_current_folder(), std::optional<std::string>("home/caller"));
        EXPECT_EQ(run_context().pointer_dot, 1);
        EXPECT_EQ(run_context().depth, 0u);
    }
}

// Typed text and the rand sequence belong to the boot: a run goes on from where its
// caller stands and hands both back as it leaves them.
TEST(Runner, TypedTextAndRandCarryThroughARun) {
    run_context().rand_state = kRandSeed;
    text_take();
    key_byte('h');
    key_byte('i');
    EXPECT_EQ(run_output("bind main = do { print(rand(), \" \", text_get()) }"), "0.8597941207808165 hi\n");
    key_byte('x');
    EXPECT_EQ(run_output("bind main = do { print(rand()) }"), "0.39430133835633674\n");
    EXPECT_EQ(text_take(), "x");
}

struct BudgetedRun {
    std::optional<std::string> error;
    std::string output;
};

// A run of src allowed `budget` bytes of heap beyond what is in use now.
BudgetedRun run_budgeted(const std::string& src, uint64_t budget) {
    CompileResult compiled = compile_program(src, "");
    EXPECT_TRUE(compiled.ok) << compiled.error;
    BudgetedRun r;
    RunRequest rq;
    rq.program = &compiled.program;
    rq.error = &r.error;
    rq.heap_limit = heap_bytes_in_use() + budget;
    host_console_echo(false);
    host_console_take();
    run_main(rq);
    r.output = host_console_take();
    host_console_echo(true);
    return r;
}

// The most memory the test process has held so far.
long peak_rss_kib() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A program that outgrows its heap budget ends with "out of memory" wherever the
// allocation was refused (a string join, a list append, the state store, a builtin's
// loop), and everything it held goes back: the heap is where it was.
TEST(Runner, HeapBudgetEndsARunawayRunAndGivesEverythingBack) {
    kernel_ensure_init();
    const char* programs[] = {
        "bind main = do { bind s = \"x\" while true { bind s = s + s } }",
        "bind main = do { bind l = list_new() while true { bind l = list_push(l, \"item\") } }",
        "bind main = do { while true { st_lpush(\"k\", 1) } }",
        "bind main = do { bind l = list_new() while true { bind l = list_push(l, str_split(\"a,b,c\", \",\")) } }",
        "fn grow(s) { bind t = grow(s + s) t }\nbind main = do { grow(\"xy\") }",
        // Builtins that build a large value from a small one, one per family.
        "bind main = do { bind s = \"xy\" while true { bind s = str_replace(s, \"x\", \"xx\") } }",
        "bind main = do { bind s = \"xy\" while true { bind s = str_upper(s + str_lower(s)) } }",
        "bind main = do { bind l = list_new() while true { bind l = list_push(l, read_file(\"hb/big.txt\")) } }",
        // The store's key table grows with every new key; a whole-file read is weighed
        // by the file's size before anything is read (a 2 GB sparse file on the card).
        "bind main = do { bind i = 0 while true { st_set(num_str(i), i) bind i = i + 1 } }",
        "bind main = do { bind i = 0 while true { st_add(\"a long key past any short-text form \" + i, 1) bind i = i + 1 } }",
        "bind main = do { bind i = 0 while true { st_lpush(\"k\" + i, i) bind i = i + 1 } }",
        "bind main = do { bind s = read_file(\"huge.bin\") print(\"after\") }",
    };
    add_file("hb/big.txt", std::string(64 << 10, 'b'));
    std::string card = std::filesystem::temp_directory_path() / "vesk-budget-card-XXXXXX";
    ASSERT_TRUE(mkdtemp(card.data()));
    std::ofstream(card + "/huge.bin").close();
    std::filesystem::resize_file(card + "/huge.bin", uint64_t{2} << 30);
    host::host_folder_card_install(card, card);
    for (const char* src : programs) {
        uint64_t before = heap_bytes_in_use();
        long peak_kib = peak_rss_kib();
        EXPECT_EQ(run_budgeted(src, 8u << 20).error, std::optional<std::string>("out of memory")) << src;
        EXPECT_EQ(heap_bytes_in_use(), before) << src;
        EXPECT_FALSE(run_context().out_of_memory);
        // Nor did the host process grow far past the budget behind the heap's back.
        EXPECT_LT(peak_rss_kib() - peak_kib, 256 << 10) << src;
    }
    host::host_folder_card_remove();
    std::filesystem::remove_all(card);
    EXPECT_EQ(run_output("bind main = do { print(\"still \", 1 + 1) }"), "still 2\n");
}

// A list that shares itself (40 rounds of [l, l]) is a few hundred bytes of values but
// displays as terabytes of text: every builtin that turns it into text (printing, joins,
// num_str, text arguments such as store keys and file contents, an error message) ends
// the run out of memory within its budget, prints nothing more, and gives the heap back.
TEST(Runner, HeapBudgetBoundsTheTextOfASharedList) {
    kernel_ensure_init();
    const std::string grow = "bind i = 0 while i < 40 { bind l = [l, l] bind i = i + 1 }\n";
    struct {
        const char* seed;
        const char* use;
    } cases[] = {
        {"bind l = [1, 2.5, \"x\"]", "print(l)"},
        {"bind l = [1, 2.5, \"x\"]", "print(\"a\", l)"},
        {"bind l = [1, 2.5, \"x\"]", "bind s = \"\" + l"},
        {"bind l = [1, 2.5, \"x\"]", "bind s = num_str(l)"},
        {"bind l = [1, 2.5, \"x\"]", "st_set(l, 1)"},
        {"bind l = [1, 2.5, \"x\"]", "bind v = st_get(l)"},
        {"bind l = [1, 2.5, \"x\"]", "st_lpush(l, 1)"},
        {"bind l = [1, 2.5, \"x\"]", "bind s = str_upper(l)"},
        {"bind l = [1, 2.5, \"x\"]", "write_file(\"hb/out.txt\", l)"},
        {"bind l = [1, 2.5, \"x\"]", "l()"},
        // A map-like list of pairs, and a long string shared everywhere.
        {"bind l = [[\"key\", 1e300], [\"value\", -5e-324]]", "print(l)"},
        {"bind l = [str_replace(\"x\", \"x\", \"yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy\")]", "bind s = l + \"!\""},
    };
    for (const auto& c : cases) {
        std::string src = std::string("bind main = do {\n") + c.seed + "\n" + grow + c.use + "\nprint(\"after\")\n}";
        uint64_t before = heap_bytes_in_use();
        BudgetedRun r = run_budgeted(src, 4u << 20);
        EXPECT_EQ(r.error, std::optional<std::string>("out of memory")) << c.use;
        EXPECT_EQ(r.output, "") << c.use;
        EXPECT_EQ(heap_bytes_in_use(), before) << c.use;
    }
    EXPECT_EQ(run_output("bind main = do { print(\"still \", [1, [2]]) }"), "still [1, [2]]\n");
}

// Ctrl-C (byte 3) typed on either source ends a console run at a loop head or a call
// with "interrupted"; the bytes typed before it are dropped, those after it reach
// whoever reads keys next, and outside a run byte 3 is an ordinary byte.
TEST(Runner, CtrlCEndsAConsoleRunAndLeavesTheKeysAfterIt) {
    kernel_ensure_init();
    const char* programs[] = {
        "bind main = do { while true { } }",
        "fn next(n) { n + 1 }\nbind main = do { bind n = 0 while true { bind n = next(n) } }",
        "bind main = do { bind n = 0 while true { bind n = n + 1 } }",
    };
    for (const char* src : programs) {
        for (bool usb : {false, true}) {
            for (uint8_t b : {uint8_t('a'), uint8_t(3), uint8_t('b')}) usb ? usb_key_push(b) : void(serial_rx_push(b));
            EXPECT_EQ(run_source(src), std::optional<std::string>("vesk: interrupted")) << src;
            EXPECT_EQ(next_key_byte(), 'b');
            EXPECT_EQ(next_key_byte(), -1);
        }
    }
    // A program that reads the keys itself is ended the same way.
    serial_rx_push(3);
    EXPECT_EQ(run_source("bind main = do { while true { present() } }"), std::optional<std::string>("vesk: interrupted"));
    EXPECT_EQ(next_key_byte(), -1);
    serial_rx_push(3);
    EXPECT_EQ(next_key_byte(), 3);
    EXPECT_FALSE(key_break_take());
}

TEST(Runner, EntrySearch) {
    add_file("rs/p1/Vesk.toml", "entrypoint = \"x.vesk\"\r\nentry = \"gone.vesk\"\n  entry =\"\"app/s.vesk\"\" \n");
    add_file("rs/p1/app/s.vesk", "bind main = do { print(get_args()) }");
    add_file("rs/p1/main.vesk", "bind main = do { print(\"main.vesk\") }");
    add_file("rs/p2/src/main.vesk", "bind main = do { print(\"src\") }");
    add_file("rs/p3.vesk", "bind main = do { print(\"dot vesk\") }");
    add_file("rs/p4/main.vesk", "fn f( {");
    struct {
        const char* path;
        const char* out;
        const char* error;
    } cases[] = {
        {"./rs/p1/", "[rs/p1/app/s.vesk, a]\n", nullptr},
        {"rs/p2", "src\n", nullptr},
        {"rs/p3", "dot vesk\n", nullptr},
        {"./rs/none/", "", "vesk run: cannot find './rs/none/'"},
        {"./", "", "vesk run: cannot find './'"},
        {"rs/p4", "", "rs/p4/main.vesk: expected identifier, got LBrace"},
    };
    for (auto c : cases) {
        host_console_echo(false);
        host_console_take();
        std::optional<std::string> error = run_path(c.path, {"a"});
        std::string out = host_console_take();
        host_console_echo(true);
        EXPECT_EQ(out, c.out) << c.path;
        EXPECT_EQ(error, c.error ? std::optional<std::string>(c.error) : std::nullopt) << c.path;
    }
}

}  // namespace
