// The execution form must run every program exactly as the plain walk over the IR
// does: the sample programs and a few hundred generated ones, compared by what they
// print and the error they end with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "host/host_board.h"
#include "lang/compile.h"
#include "lang/interp_ops.h"
#include "lang/runner.h"
#include "kernel/heap.h"
#include "kernel/kernel_init.h"
#include "runtime/builtins.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"

using namespace board;
using namespace kernel;
using namespace runtime;
using namespace lang;

namespace {

struct Outcome {
    std::string printed;
    std::optional<std::string> error;
};

Outcome run(const IrProgram& program, bool walk_ir, uint64_t step_limit = 0, uint64_t heap_limit = 0) {
    host_console_echo(false);
    kernel_ensure_init();
    host_console_take();
    builtin_reports_forget();
    Outcome o;
    RunRequest rq;
    rq.args = {"prog.vesk", "one", "two"};
    rq.program = &program;
    rq.error = &o.error;
    rq.walk_ir = walk_ir;
    rq.step_limit = step_limit;
    rq.heap_limit = heap_limit;
    run_main(rq);
    o.printed = host_console_take();
    host_console_echo(true);
    return o;
}

void expect_same_runs(const std::string& source, const std::string& what) {
    CompileResult compiled = compile_program(source, "");
    EXPECT_TRUE(compiled.ok || what.find(".vesk") != std::string::npos) << what << ": " << compiled.error << "\n" << source;
    if (!compiled.ok) return;
    Outcome walked = run(compiled.program, true);
    Outcome executed = run(compiled.program, false);
    EXPECT_EQ(executed.printed, walked.printed) << what << "\n" << source;
    EXPECT_EQ(executed.error, walked.error) << what << "\n" << source;
}

std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ExecForm, SampleProgramsRunAsTheyWalk) {
    const char* root = std::getenv("VESK_SOURCE");
    ASSERT_NE(root, nullptr) << "run through ctest";
    std::filesystem::path dir = std::filesystem::path(root) / "tests/lang/programs";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".vesk") continue;
        std::string text = read_text(entry.path());
        std::string rel = std::filesystem::relative(entry.path(), dir).string();
        embedded_add_owned(rel, std::vector<uint8_t>(text.begin(), text.end()));
    }
    int programs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".vesk") continue;
        expect_same_runs(read_text(entry.path()), entry.path().filename().string());
        programs++;
    }
    EXPECT_GT(programs, 10);
}

// Random programs over what the folding and the fast paths touch: numbers of every
// sign and size (remainders among them), strings, lists, compares feeding branches,
// loops, calls, closures, globals and the state store.
class Generator {
public:
    explicit Generator(uint32_t seed) : rng_(seed) {}

    std::string program() {
        std::string out = "bind g = " + number() + "\nbind gs = \"glob\"\n";
        int fns = pick(1, 4);
        for (int k = 0; k < fns; k++) {
            vars_ = {"a", "b"};
            depth_ = 0;
            out += "fn f" + std::to_string(k) + "(a, b) {\n" + statements(3) + "  " + expr() + "\n}\n";
            functions_ = k + 1;
        }
        vars_.clear();
        depth_ = 0;
        out += "bind main = do {\n  bind x = " + number() + "\n";
        vars_ = {"x"};
        out += statements(8) + "}\n";
        return out;
    }

private:
    std::mt19937 rng_;
    std::vector<std::string> vars_;
    int functions_ = 0;
    int depth_ = 0;
    int loops_ = 0;

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    const std::string& any(const std::vector<std::string>& v) { return v[pick(0, int(v.size()) - 1)]; }

    std::string number() {
        static const std::vector<std::string> kNumbers = {
            "0", "1", "2", "3", "7", "-7", "10", "-0", "0.5", "-2.5", "pow(10, 300)", "9007199254740993",
            "4294967296", "0.1", "100000", "-1"};
        return any(kNumbers);
    }

    std::string expr() {
        if (depth_ > 3) return pick(0, 1) ? any(vars_) : number();
        depth_++;
        std::string e;
        static const std::vector<std::string> kOps = {"+", "-", "*", "/", "%", "==", "!=", "<",
                                                      ">", "<=", ">=", "&&", "||"};
        switch (pick(0, 12)) {
        case 0: case 1: e = any(vars_); break;
        case 2: e = number(); break;
        case 3: e = pick(0, 1) ? "\"s" + std::to_string(pick(0, 3)) + "\"" : (pick(0, 1) ? "true" : "false"); break;
        case 4: case 5: case 6: e = "(" + expr() + " " + any(kOps) + " " + expr() + ")"; break;
        case 7: e = "([" + expr() + ", " + expr() + "])"; break;
        case 8: e = "([1, 2, 3][" + expr() + "])"; break;
        case 9:
            if (functions_ > 0) {
                e = "f" + std::to_string(pick(0, functions_ - 1)) + "(" + expr() + ", " + expr() + ")";
            } else {
                e = "len(" + expr() + ")";
            }
            break;
        case 10: e = "(|y| y * 2 + " + any(vars_) + ")(" + expr() + ")"; break;
        case 11: e = pick(0, 1) ? "g" : "st_get(\"k\", " + expr() + ")"; break;
        default: e = "(if " + expr() + " { " + expr() + " } else { " + expr() + " })"; break;
        }
        depth_--;
        return e;
    }

    std::string statements(int count) {
        std::string out;
        for (int k = 0; k < count; k++) {
            depth_ = 0;
            switch (pick(0, 7)) {
            case 0: case 1: {
                std::string v = "v" + std::to_string(pick(0, 3));
                out += "  bind " + v + " = " + expr() + "\n";
                bool known = false;
                for (const std::string& have : vars_) known |= have == v;
                if (!known) vars_.push_back(v);
                break;
            }
            case 2: case 3: out += "  print(" + expr() + ", \" \", " + expr() + ")\n"; break;
            case 4: {
                if (loops_ > 1) break;
                loops_++;
                std::string c = "c" + std::to_string(loops_);
                out += "  bind " + c + " = 0\n  while " + c + " < " + std::to_string(pick(0, 4)) + " {\n";
                vars_.push_back(c);
                out += statements(2) + "  bind " + c + " = " + c + " + 1\n  }\n";
                loops_--;
                break;
            }
            case 5: out += "  for i in 0.." + std::to_string(pick(0, 3)) + " { print(i % 2, " + expr() + ") }\n"; break;
            case 6: out += "  st_set(\"k\", " + expr() + ")\n"; break;
            default: out += "  if " + expr() + " < " + expr() + " { print(\"lt\") } else { print(" + expr() + ") }\n"; break;
            }
        }
        return out;
    }
};

TEST(ExecForm, GeneratedProgramsRunAsTheyWalk) {
    for (uint32_t seed = 1; seed <= 300; seed++) {
        Generator g(seed);
        expect_same_runs(g.program(), "seed " + std::to_string(seed));
        if (HasFailure()) return;
    }
}

// Errors stop a run at the same place in both forms: the depth limit, calling a
// non-function, and a call that fails inside a folded move.
TEST(ExecForm, ErrorsStopAtTheSamePlace) {
    const char* sources[] = {
        "fn down(n) { print(n) down(n + 1) }\nbind main = do { down(0) print(\"after\") }\n",
        "fn f() { bind r = 5(1) print(\"inside\") r }\nbind main = do { print(f()) }\n",
        "fn f(n) { if n > 0 { f(n - 1) + 1 } else { 0 } }\nbind main = do { print(f(398)) print(f(399)) }\n",
        "fn k() { 7 }\nbind main = do { bind v = k print(v()) bind w = nothing print(w(1)) print(9(2)) }\n",
    };
    for (const char* s : sources) expect_same_runs(s, "");
}

// Deep calls of functions with many registers span several chunks of the value stack;
// each return must find its caller's window as it left it.
TEST(ExecForm, DeepCallsAcrossStackChunks) {
    std::string body;
    for (int k = 0; k < 120; k++) body += "bind v" + std::to_string(k) + " = n * " + std::to_string(k) + " ";
    std::string src = "fn deep(n) { " + body + "if n > 0 { bind r = deep(n - 1) r + v119 - v118 } else { v3 } }\n" +
                      "bind main = do { print(deep(390)) print(deep(5)) print(deep(399)) }\n";
    expect_same_runs(src, "deep");
    CompileResult compiled = compile_program(src, "");
    ASSERT_TRUE(compiled.ok) << compiled.error;
    Outcome o = run(compiled.program, false);
    EXPECT_EQ(o.printed.substr(0, o.printed.find('\n')), "76245");  // the sum 1..390
}

// Bounded runs (untrusted source) stop on their step and heap limits, also in loops
// whose condition folds away.
TEST(ExecForm, BoundedRunsStopAtTheirLimits) {
    struct Case {
        const char* source;
        const char* error;
    } cases[] = {
        {"bind main = do { while true { } }\n", "step limit reached"},
        {"fn f() { f() }\nbind main = do { while true { print(1) } }\n", "step limit reached"},
        {"bind main = do { bind s = \"ab\" while true { bind s = s + s } }\n", "out of memory"},
    };
    for (const Case& c : cases) {
        CompileResult compiled = compile_program(c.source, "");
        ASSERT_TRUE(compiled.ok) << compiled.error;
        Outcome o = run(compiled.program, false, 20000, 64u << 20);
        EXPECT_EQ(o.error, std::optional<std::string>(c.error)) << c.source;
    }
}

// Remainders take an integer path for whole numbers; the results (sign of zero
// included) must be fmod's for every kind of operand.
TEST(ExecForm, RemainderAndNumberEdgeCases) {
    const char* xs[] = {"7", "-7", "0", "-0", "6", "-6", "1", "5.5", "-5.5", "9007199254740991",
                        "9007199254740992", "-9007199254740992", "pow(10, 300)", "-pow(10, -300)",
                        "(1 / 0)", "(-1 / 0)", "(0 / 0)", "12884901889", "-4611686018427387904"};
    const char* ys[] = {"3", "-3", "1", "-1", "2", "0", "-0", "0.5", "7", "9007199254740991",
                        "pow(10, 300)", "(1 / 0)", "(-1 / 0)", "(0 / 0)", "-4611686018427387904"};
    std::string src = "bind main = do {\n";
    for (const char* x : xs) {
        for (const char* y : ys) {
            // 1 / r tells -0 from 0.
            src += "  bind r = " + std::string(x) + " % " + y + " print(r, \" \", 1 / r)\n";
        }
    }
    src += "}\n";
    expect_same_runs(src, "remainders");
    CompileResult compiled = compile_program(src, "");
    ASSERT_TRUE(compiled.ok) << compiled.error;
    std::string printed = run(compiled.program, false).printed;
    EXPECT_NE(printed.find("\n0 -inf\n"), std::string::npos) << printed;  // -7 % 7 is -0
}

}  // namespace

// Every operator with a constant on the right, as a value and as a branch, for
// operands of every kind; calls through function values that recurse and return
// strings and lists.
TEST(ExecForm, ConstantOperandsAndCallsThroughValues) {
    const char* values[] = {"3", "-0", "\"s\"", "st_get(\"absent\")", "true", "[1, 2]", "k", "(0 / 0)"};
    const char* constants[] = {"2", "\"t\"", "0", "false"};
    const char* ops[] = {"+", "-", "*", "/", "%", "==", "!=", "<", ">", "<=", ">=", "&&", "||"};
    std::string src = "fn k() { 7 }\n"
                      "fn up(n) { if n < 1 { \"x\" } else { up(n - 1) + n } }\n"
                      "fn keep(n, f) { if n <= 0 { [n] } else { f(n - 1, f) } }\n"
                      "bind main = do {\n";
    for (const char* v : values) {
        src += "  bind v = " + std::string(v) + "\n";
        for (const char* c : constants) {
            for (const char* op : ops) {
                std::string e = std::string("v ") + op + " " + c;
                src += "  print(" + e + ") if " + e + " { print(\"y\") } else { print(\"n\") }\n";
            }
        }
    }
    src += "  bind u = up print(u(30)) print(keep(50, keep)) print(keep(3, k))\n}\n";
    expect_same_runs(src, "constant operands");
}

// A run with a heap budget or Ctrl-C checks at function entry and at loop heads only:
// the end of an `if` that the branches jump forward to is not a loop head, and a loop
// inside a branch, or one after an `if`, still has one.
TEST(ExecForm, ChecksSitAtEntryAndLoopHeads) {
    struct Case {
        const char* source;
        const char* function;
        int checks;
    } cases[] = {
        {"fn fib(n) { if n < 2 { n } else { fib(n - 1) + fib(n - 2) } }\n", "fib", 1},
        {"fn f(n) { bind i = 0 while i < n { bind i = i + 1 } i }\n", "f", 2},
        {"fn f(n) { bind i = 0 while i < n { if i % 2 == 0 { print(i) } else { print(0) } bind i = i + 1 } i }\n", "f", 2},
        {"fn f(n) { if n > 0 { bind i = 0 while i < n { bind i = i + 1 } } else { print(n) } n }\n", "f", 2},
        {"fn f(n) { bind i = 0 while i < n { bind j = 0 while j < n { bind j = j + 1 } bind i = i + 1 } i }\n", "f", 3},
    };
    for (const Case& c : cases) {
        CompileResult compiled = compile_program(std::string(c.source) + "bind main = do { print(1) }\n", "");
        ASSERT_TRUE(compiled.ok) << compiled.error;
        bool out_of_memory = false;
        Interpreter in;
        in.out_of_memory = &out_of_memory;
        interp_start(in, compiled.program);
        auto fn = in.function_index.find(c.function);
        ASSERT_NE(fn, in.function_index.end()) << c.source;
        const std::vector<ExecInstr>& code = in.exec[fn->second].code;
        EXPECT_EQ(std::count_if(code.begin(), code.end(), [](const ExecInstr& x) { return x.op == ExecOp::CheckHeap; }),
                  c.checks)
            << c.source;
    }
    // Loops behind an `if` still stop on the budget.
    const char* runaway = "bind main = do { bind s = \"x\" bind n = 0 while true {"
                          " if n % 2 == 0 { bind s = s + s } else { bind s = s + \"y\" } bind n = n + 1 } }\n";
    CompileResult compiled = compile_program(runaway, "");
    ASSERT_TRUE(compiled.ok) << compiled.error;
    EXPECT_EQ(run(compiled.program, false, 0, 64u << 20).error, std::optional<std::string>("out of memory"));
}

// Each return clears only the registers the way to it may have written, and a value
// computed to be returned goes straight to the result: whatever way a call leaves
// (an early return, a return inside a loop, an error), the value stack is all none
// again and every string it held is given back.
TEST(ExecForm, EveryWayOutLeavesTheStackClean) {
    kernel_ensure_init();
    const char* sources[] = {
        "fn f(n) { if n < 2 { n } else { bind s = \"a\" + str(n) f(n - 1) + f(n - 2) } }\n"
        "bind main = do { print(f(12)) }\n",
        "fn f(n) { bind s = \"x\" while true { bind s = s + \"y\" if str_len(s) > n { return s } } }\n"
        "bind main = do { print(f(5)) print(f(0)) }\n",
        "fn g(a, b) { if a > b { return a + \"!\" } bind t = b + \"?\" t }\n"
        "bind main = do { print(g(\"b\", \"a\")) print(g(\"a\", \"b\")) }\n",
        "fn h(n) { bind s = \"z\" + str(n) if n > 3 { bind r = 5(1) r } else { s } }\n"
        "bind main = do { print(h(1)) print(h(9)) }\n",
    };
    for (const char* src : sources) {
        expect_same_runs(src, "");
        CompileResult compiled = compile_program(src, "");
        ASSERT_TRUE(compiled.ok) << compiled.error;
        uint64_t before = heap_bytes_in_use();
        {
            RunContext run;
            RunContextScope scope(run);
            host_console_echo(false);
            Interpreter in;
            interp_start(in, compiled.program);
            interp_call(in, in.function_index.at("__main__"), nullptr, 0);
            host_console_take();
            host_console_echo(true);
            for (size_t c = 0; c < in.stack.chunks.size(); c++)
                for (uint64_t k = 0; k < in.stack.sizes[c]; k++)
                    ASSERT_EQ(in.stack.chunks[c][k], kNoneWord) << src << " chunk " << c << " word " << k;
        }
        EXPECT_EQ(heap_bytes_in_use(), before) << src;
    }
}

// Reading an item: the fast path of a list and a whole number, and every other kind of
// index or base, which the general rule answers. Growing a list in place: only the
// name being bound sees the new item; every other name keeps the list it had.
TEST(ExecForm, IndexAndPushInPlaceKeepEveryListsValue) {
    const char* bases[] = {"[10, 20, 30]", "list_new()", "\"abc\"", "5", "st_get(\"absent\")"};
    const char* indexes[] = {"0", "2", "3", "-1", "-0", "1.5", "2.999", "(0 / 0)", "(1 / 0)",
                             "pow(10, 300)", "\"1\"", "true", "[1]"};
    std::string src = "bind main = do {\n";
    for (const char* b : bases)
        for (const char* i : indexes) src += "  bind xs = " + std::string(b) + " print(\"[\", xs[" + i + "], \"]\")\n";
    src += "  bind a = [1, 2] bind b = a bind a = list_push(a, 3) print(a, b)\n"
           "  bind c = list_new() bind c = list_push(c, 1) bind d = c bind c = list_push(c, 2) print(c, d)\n"
           "  bind e = [1] bind e = list_push(e, e) print(len(e), \" \", len(e[1]))\n"
           "  bind p = [1] bind q = list_push(p, 2) bind p = list_push(p, 3) print(p, q)\n"
           "  bind f = list_new() bind g = list_new() bind i = 0\n"
           "  while i < 6 { bind f = list_push(f, i) if i == 2 { bind g = f } bind i = i + 1 }\n"
           "  print(f, g)\n"
           "  bind h = [1] bind k = grow(h) print(h, k)\n"
           "  bind n = 5 bind n = list_push(n, 1) print(n)\n"
           "}\n"
           "fn grow(xs) { bind xs = list_push(xs, 9) xs }\n";
    expect_same_runs(src, "index and push");
    // Against the item itself: a fraction truncates; a negative index and one past the end give "".
    CompileResult compiled = compile_program(
        "bind main = do {\n  bind xs = [10, 20, 30] print(xs[1.5], xs[-1], xs[3], xs[2])\n"
        "  bind a = [1, 2] bind b = a bind a = list_push(a, 3) print(a, b)\n}\n",
        "");
    ASSERT_TRUE(compiled.ok) << compiled.error;
    EXPECT_EQ(run(compiled.program, false).printed, "2030\n[1, 2, 3][1, 2]\n");
}
