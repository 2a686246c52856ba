// The same programs in Vesk (the interpreter, in this process), Lua 5.4 and Python 3
// (Debian's lua5.4 and /usr/bin/python3 as child processes, start-up included), side by
// side: each time and its ratio to Lua. Each program prints one result line; the three
// must agree.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "lang/runner.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
    const char* name;
    const char* vesk;
    const char* lua;
    const char* python;
};

const Program kPrograms[] = {
    {"fib(27) recursive",
     "fn fib(n) { if n < 2 { n } else { fib(n - 1) + fib(n - 2) } }\n"
     "bind main = do { print(fib(27)) }\n",
     "local function fib(n) if n < 2 then return n end return fib(n-1) + fib(n-2) end\n"
     "print(fib(27))\n",
     "import sys\nsys.setrecursionlimit(10000)\n"
     "def fib(n):\n    return n if n < 2 else fib(n - 1) + fib(n - 2)\nprint(fib(27))\n"},
    {"numeric loop, 10M steps",
     "bind main = do { bind s = 0 bind i = 0\n"
     "  while i < 10000000 { bind s = s + i % 7 bind i = i + 1 }\n  print(s) }\n",
     "local s, i = 0, 0\nwhile i < 10000000 do s = s + i % 7; i = i + 1 end\nprint(s)\n",
     "s = 0\ni = 0\nwhile i < 10000000:\n    s = s + i % 7\n    i = i + 1\nprint(s)\n"},
    {"build and join 100k strings",
     "fn join(xs, lo, hi) { if hi - lo == 1 { xs[lo] } else {\n"
     "  bind mid = floor((lo + hi) / 2) join(xs, lo, mid) + join(xs, mid, hi) } }\n"
     "bind main = do { bind xs = list_new() bind i = 0\n"
     "  while i < 100000 { bind xs = list_push(xs, \"item\" + i + \",\") bind i = i + 1 }\n"
     "  print(len(join(xs, 0, len(xs)))) }\n",
     "local xs = {}\nfor i = 0, 99999 do xs[#xs + 1] = \"item\" .. i .. \",\" end\n"
     "print(#table.concat(xs))\n",
     "xs = []\nfor i in range(100000):\n    xs.append(\"item\" + str(i) + \",\")\n"
     "print(len(\"\".join(xs)))\n"},
    {"list append and index, 1M",
     "bind main = do { bind xs = list_new() bind i = 0\n"
     "  while i < 1000000 { bind xs = list_push(xs, i) bind i = i + 1 }\n"
     "  bind s = 0 bind i = 0\n"
     "  while i < 1000000 { bind s = s + xs[i] bind i = i + 1 }\n  print(s) }\n",
     "local xs = {}\nfor i = 0, 999999 do xs[#xs + 1] = i end\n"
     "local s = 0\nfor i = 1, 1000000 do s = s + xs[i] end\nprint(string.format('%d', s))\n",
     "xs = []\nfor i in range(1000000):\n    xs.append(i)\ns = 0\nfor i in range(1000000):\n"
     "    s = s + xs[i]\nprint(s)\n"},
    {"state store, 200k set/get/add",
     "bind main = do { bind i = 0\n"
     "  while i < 200000 { st_set(\"k\" + i % 100, i) st_add(\"total\", st_get(\"k\" + i % 100))\n"
     "    bind i = i + 1 }\n  print(st_get(\"total\")) }\n",
     "local st = {}\nst.total = 0\nfor i = 0, 199999 do local k = 'k' .. (i % 100)\n"
     "  st[k] = i; st.total = st.total + st[k] end\nprint(string.format('%d', st.total))\n",
     "st = {'total': 0}\nfor i in range(200000):\n    k = 'k' + str(i % 100)\n"
     "    st[k] = i\n    st['total'] = st['total'] + st[k]\nprint(st['total'])\n"},
};

std::string run_child(const std::string& interpreter, const std::string& file, double& seconds) {
    std::string cmd = interpreter + " " + file;
    auto start = Clock::now();
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    if (p) pclose(p);
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return out;
}

std::string write_temp(const std::string& name, const char* text) {
    std::string path = "/tmp/vesk_bench_" + name;
    std::ofstream(path) << text;
    return path;
}

}  // namespace

int main() {
    host_console_echo(false);
    kernel_ensure_init();
    host_console_take();
    printf("%-32s %10s %10s %10s %8s %8s\n", "program", "vesk s", "lua s", "python s", "vesk/lua",
           "py/lua");
    for (const Program& p : kPrograms) {
        auto start = Clock::now();
        std::optional<std::string> error = run_source(p.vesk);
        double vesk_s = std::chrono::duration<double>(Clock::now() - start).count();
        std::string vesk_out = host_console_take();
        if (error) vesk_out = *error + "\n";
        double lua_s = 0, py_s = 0;
        std::string lua_out = run_child("lua5.4", write_temp("prog.lua", p.lua), lua_s);
        std::string py_out = run_child("/usr/bin/python3", write_temp("prog.py", p.python), py_s);
        printf("%-32s %10.3f %10.3f %10.3f %8.2f %8.2f\n", p.name, vesk_s, lua_s, py_s,
               vesk_s / lua_s, py_s / lua_s);
        if (vesk_out != lua_out || py_out != lua_out) {
            printf("  results differ: vesk %s  lua %s  python %s", vesk_out.c_str(),
                   lua_out.c_str(), py_out.c_str());
        }
    }
    return 0;
}
