/*
 * Builds two scenes and reports whether the text of each survives being parsed and written again.
 * One scene is small and written by hand, the other comes from a fixed-seed generator. Both
 * builders leave their result in the shared scene state, which section then serialises, so each
 * must run just before its own section. The generated transcript depends on the order of the draws
 * as much as on the seed.
 */
#include "rt/scene_report.h"

#include <cstdint>

#include "kernel/console.h"
#include "kernel/selftest.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace kernel;

namespace rt {

namespace {

// A small fixed generator, so both targets build the same scene.
struct Lcg {
    uint64_t s = 0x2545f4914f6cdd1dull;
    uint32_t next() {
        // Unsigned overflow wraps modulo 2^64, which the generator relies on; the shift then keeps
        // the top 31 bits.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(s >> 33);
    }
    // Each draw is its own statement: argument order must not decide the scene.
    double number() {
        double sign = next() % 2 ? -1 : 1;
        double whole = next() % 100000;
        double divisor = 1 + next() % 997;
        return sign * whole / divisor;
    }
    Value awkward_text() {
        static const char* const pieces[] = {"%", "|", "=", "\n", "\r", " ", "a", "Crate", "%7C", "mode=fps", ";", "é"};
        std::string t;
        // Joins zero to five pieces, so the empty text can turn up too; the modulus 12 must match
        // the length of pieces.
        for (uint32_t n = next() % 6; n > 0; n--) t += pieces[next() % 12];
        return text(t);
    }
};

void build_example() {
    sc_new(text("Demo"), text("3d"));
    sc_ex_set("mode", text("fps"));
    double row = nd_add(text("box"), text("Crate|A"), 0);
    nd_set(row, "px", num(1.5));
    nd_set(row, "pz", num(-2.25));
    nd_set(row, "ry", num(0.785398));
    key_add(1, "py", 0.5, 2.25, text("quad_out"));
    clip_add(text("camera"), 0, 1.5, text("cut"), text("0,2,8,0,0.3,10"), text(""), text(""), 0, text("linear"));
}

void build_generated() {
    Lcg g;
    sc_new(g.awkward_text(), text("3d"));
    const char* kinds[] = {"box", "label", "knot", "camera", "empty", "button", "swarm", "trigger"};
    for (int i = 0; i < 24; i++) {
        // The first node draws nothing here; later ones draw once, and a second time when that
        // draw is odd. At i = 3 the parent is 0 or 1 to 3, never above the count of nodes already
        // added.
        double par = i > 0 && g.next() % 2 ? 1 + g.next() % i : 0;
        Value kind = text(kinds[g.next() % 8]);
        Value name = g.awkward_text();
        double row = nd_add(kind, name, par);
        for (const char* col : {"px", "py", "pz", "ry", "a"}) nd_set(row, col, num(g.number()));
        nd_set(row, "txt", g.awkward_text());
        nd_ex_set(row, "k", g.awkward_text());
    }
    for (int i = 0; i < 30; i++) {
        double node = 1 + g.next() % 24;
        double t = g.number();
        double v = g.number();
        key_add(node, "px", t, v, text("quad_in"));
    }
    for (int i = 0; i < 8; i++) {
        double t = g.number();
        double d = g.number();
        Value kind = g.awkward_text();
        Value a = g.awkward_text();
        double node = 1 + g.next() % 24;
        clip_add(text("dialog"), t, d, kind, a, text("1,2.5,3"), text(""), node, text("linear"));
    }
}

void section(std::string& out, const char* name) {
    std::string first = sc_serialize();
    sc_parse(first);
    // Written from what the parse left behind, so a difference from the first text is something
    // the round trip changed.
    std::string second = sc_serialize();
    out += "scene ";
    out += name;
    out += first == second ? " round trip same\n" : " round trip differs\n";
    out += second;
}

}  // namespace

std::string scene_report_text() {
    std::string out;
    build_example();
    section(out, "example");
    build_generated();
    section(out, "generated");
    sc_clear();
    return out;
}

void scene_report() {
    std::string out = scene_report_text();
    console_write(out.data(), out.size());
}

void register_scene_selftests() {
    selftest_register("scene", scene_report);
}

}  // namespace rt
