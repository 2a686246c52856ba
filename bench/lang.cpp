// The programs of bench/programs in Vesk, Lua 5.4 and Python 3, each run as a whole
// process (build/host/vesk, Debian's lua5.4, /usr/bin/python3), in turn, several rounds:
// the median CPU time of each and its ratio to Lua. The three must print the same.
// "startup" prints an empty line: what starting each process costs.
// Usage: bench_lang [PROGRAM_DIR] (default: the programs beside this source file).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/system_register.h"

namespace {

constexpr int kRounds = 5;
const char* const kPrograms[] = {"startup", "fib", "loop", "closures", "dispatch", "lists",
                                 "sort", "strings", "globals", "store"};

double children_cpu() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the command line in `dir`; gives its output and adds its CPU seconds.
std::string run(const std::string& dir, const std::string& cmd, double& cpu) {
    double before = children_cpu();
    FILE* p = popen(("cd '" + dir + "' && " + cmd).c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    if (p) pclose(p);
    cpu = children_cpu() - before;
    return out;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    std::string self = argv[0];
    std::string bin = self.substr(0, self.rfind('/') + 1);
    if (bin.empty() || bin[0] != '/') bin = std::string(getcwd(nullptr, 0)) + "/" + bin;
    std::string vesk = bin + "vesk";
    // The build compiles in the binary's folder, so a relative source path starts there.
    std::string src = __FILE__;
    std::string src_dir = src.substr(0, src.rfind('/'));
    if (src_dir[0] != '/') src_dir = bin + src_dir;
    std::string dir = argc > 1 ? argv[1] : src_dir + "/programs";
    printf("%-10s %9s %9s %9s %9s %8s\n", "program", "vesk s", "lua s", "python s", "vesk/lua", "py/lua");
    for (const char* name : kPrograms) {
        std::string n = name;
        std::vector<double> v, l, py, ratio;
        std::string outs[3];
        for (int r = 0; r < kRounds; r++) {
            double a, b, c;
            outs[0] = run(dir, vesk + " run " + n + ".vesk", a);
            outs[1] = run(dir, "lua5.4 " + n + ".lua", b);
            outs[2] = run(dir, "/usr/bin/python3 " + n + ".py", c);
            v.push_back(a), l.push_back(b), py.push_back(c), ratio.push_back(a / b);
        }
        printf("%-10s %9.3f %9.3f %9.3f %9.2f %8.2f\n", name, median(v), median(l), median(py),
               median(ratio), median(py) / median(l));
        if (outs[1].empty() || outs[0] != outs[1] || outs[2] != outs[1]) {
            printf("  results differ: vesk %s  lua %s  python %s", outs[0].c_str(), outs[1].c_str(),
                   outs[2].c_str());
        }
    }
    return 0;
}
