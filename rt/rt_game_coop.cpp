/*
 * Exchanges player states and script messages with a partner once per frame. net_poll sends the
 * local state through net_send_state, then takes received messages until an empty one or the
 * frame's limit. A complete state message goes to apply_state, and the rest reach the scripts
 * whole. The peer's row is not remembered but looked up by tag for each message, so a removed peer
 * is spawned again by the next one.
 */
#include "rt/rt_game_coop.h"

#include <string>
#include <vector>

#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"

namespace rt {

namespace {

// Messages taken per frame; the rest wait for the next frames.
constexpr int kMaxMessagesPerFrame = 32;
constexpr std::string_view kPeerTag = "peer";

bool coop_on() { return get(keys::net_on) >= 0.5; }

// A state message moves the first node tagged "peer", made on the first message.
void apply_state(const std::vector<std::string_view>& parts) {
    // Indexing is valid because net_poll passes only messages with at least five parts.
    double x = to_number(text(parts[1])), y = to_number(text(parts[2])), z = to_number(text(parts[3]));
    double row = nd_find_tag(text(kPeerTag));
    if (row < 0) {
        row = game_spawn(text("actor"), text("Peer"), x, y, z);
        nd_set(row, "tag", text(kPeerTag));
        nd_set(row, "col", num(theme::peer));
    }
    nd_set(row, "px", num(x));
    nd_set(row, "py", num(y));
    nd_set(row, "pz", num(z));
    nd_set(row, "ry", num(to_number(text(parts[4]))));
}

}  // namespace

double net_host_game(double) { return 0; }
double net_join_game(const Value&, double) { return 0; }

Value net_send_state() {
    if (!coop_on()) return num(0);
    double p = game_player();
    if (p < 0) return num(0);
    std::string msg = "P";
    // The order must match the indexes apply_state reads: x, y, z and facing, as in P|1|0|2|90.
    for (std::string_view c : {"px", "py", "pz", "ry"}) {
        msg += '|';
        display(msg, nd_get(p, c));
    }
    return plat_net_send(msg);
}

double net_poll() {
    if (!coop_on()) return 0;
    net_send_state();
    std::vector<std::string_view> parts;
    for (int taken = 0; taken < kMaxMessagesPerFrame; taken++) {
        Value msg = plat_net_recv();
        std::string line = display(msg);
        if (line.empty()) break;
        split_bytes(line, '|', parts);
        if (parts.size() >= 5 && parts[0] == "P")
            apply_state(parts);
        else
            game_scripts_call(text("net"), 0, msg);
    }
    return 0;
}

}  // namespace rt
