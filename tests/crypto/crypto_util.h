#pragma once
// Helpers of the crypto and TLS tests: hex text, shell commands, a scratch folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testutil {

inline std::vector<uint8_t> hex(const std::string& s) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < s.size(); i += 2) out.push_back(uint8_t(std::stoi(s.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string to_hex(const uint8_t* p, size_t n) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; i++) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}
inline std::string to_hex(const std::vector<uint8_t>& v) { return to_hex(v.data(), v.size()); }

// Runs a shell command; its standard output, and the exit status in *status.
inline std::string run(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    int st = pclose(f);
    if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

inline std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string s = ss.str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

inline void write_bytes(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

// A fresh folder under /tmp, removed when the object goes.
struct ScratchDir {
    std::string path;
    ScratchDir() {
        char tmpl[] = "/tmp/vesk-tls-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~ScratchDir() { run("rm -rf '" + path + "'"); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Fails the test with the setup command when openssl is missing.
inline bool have_openssl() {
    int st = 0;
    run("openssl version >/dev/null 2>&1", &st);
    if (st != 0) ADD_FAILURE() << "openssl is missing: run bash scripts/setup.sh";
    return st == 0;
}

}  // namespace testutil
