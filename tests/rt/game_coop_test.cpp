/*
 * Exercises the co-op exchange against a fake transport: net_poll sends the player's position as a
 * text message, then takes in the waiting messages. A well-formed state message moves a node
 * tagged "peer", created when there is none, and other messages go to the net hook of scripted
 * nodes. Tests fill waiting, call poll, then look at sent, at the peer's row or at the hook log.
 */
#include <string>
#include <vector>

#include "rt/rt_game_coop.h"
#include "rt/rt_game_keys.h"
#include "rt/theme.h"
#include "tests/rt/play_fixture.h"

namespace {

using namespace host;
using namespace rt;

// A co-op transport: plat_net_recv gives the waiting messages in order, then "";
// plat_net_send keeps what was sent.
class QueuePlatform : public RecordingPlatform {
public:
    std::vector<std::string> waiting, sent;
    // Index of the next message to hand out; it stops at the end of the list.
    size_t next = 0;
    // Counts the calls that found nothing as well, which next cannot show.
    int recvs = 0;
    Value call(rt::PlatOp op, std::span<const Value> args) override {
        if (op == rt::PlatOp::net_recv) {
            recvs++;
            return text(next < waiting.size() ? waiting[next++] : "");
        }
        // Sends still reach the base class, so a prepared answer for net_send takes effect.
        if (op == rt::PlatOp::net_send) sent.push_back(display(args[0]));
        return RecordingPlatform::call(op, args);
    }
};

class Coop : public PlayTest {
protected:
    // Must be declared before use_net and the two references, which are bound to it during
    // construction.
    QueuePlatform net;
    UsePlatform use_net{net};
    std::vector<std::string>& waiting = net.waiting;
    std::vector<std::string>& sent = net.sent;

    Coop() { put(keys::net_on, 1); }
    void poll() { net_poll(); }
    std::vector<double> row_of_peer() {
        // The tag is looked up on each call because the peer may have just been created.
        double r = nd_find_tag(text("peer"));
        return {num_at(r, "px"), num_at(r, "py"), num_at(r, "pz"), num_at(r, "ry")};
    }
};

TEST_F(Coop, SendsThePlayerAsNumberTexts) {
    double hero = node("actor", 2.0, -1.5, 0.1);
    set(hero, "ry", 0);
    poll();
    EXPECT_EQ(sent, (std::vector<std::string>{"P|2|-1.5|0.1|0"}));
    // The transport's own answer is what net_send_state reports.
    net.answers[rt::PlatOp::net_send] = num(1);
    EXPECT_EQ(display(net_send_state()), "1");

    sc_new(text("Empty"), text("3d"));  // no player: nothing sent, receiving goes on
    sent.clear();
    waiting = {"P|1|2|3|0.5"};
    poll();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(row_of_peer(), (std::vector<double>{1, 2, 3, 0.5}));
}

TEST_F(Coop, OffBelowHalfSendsAndReceivesNothing) {
    node("actor", 0, 0, 0);
    waiting = {"P|1|2|3|0.5"};
    // 0.49 is still off; recvs staying at 0 shows that the transport is not even asked.
    for (double v : {0.0, 0.49}) {
        put(keys::net_on, v);
        poll();
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(net.recvs, 0);
    put(keys::net_on, 0.5);  // on from 0.5
    poll();
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(Coop, StateMessagesMoveOnePeerOthersGoToTheNetHook) {
    double scripted = node("box", 0, 0, 0);
    set(scripted, "scr", "lobby");
    // A state message needs P and four values. Fields after the fourth are ignored, so the fourth
    // message still moves the peer, while the second is too short and goes to the hook.
    waiting = {"P|1|2|3|0.5", "P|1|2|3", "Q|1|2|3|4", "P|4|x|6|1|extra|more", "hello"};
    poll();
    double peer = nd_find_tag(text("peer"));
    ASSERT_GE(peer, 0);
    EXPECT_EQ(display(nd_get(peer, "kind")), "actor");
    EXPECT_EQ(display(nd_get(peer, "name")), "Peer");
    EXPECT_EQ(num_at(peer, "col"), theme::peer);
    EXPECT_EQ(row_of_peer(), (std::vector<double>{4, 0, 6, 1}));  // "x" reads as 0
    EXPECT_EQ(nd_count(), 2);                                      // one peer only
    EXPECT_EQ(log(), (std::vector<std::string>{"hook net lobby 0 0 P|1|2|3", "hook net lobby 0 0 Q|1|2|3|4",
                                               "hook net lobby 0 0 hello"}));
}

TEST_F(Coop, TakesAtMost32MessagesAFrame) {
    // Each message carries its own index as px, so the peer's position tells which message was
    // applied last: 31 after the first poll, 39 after the second.
    for (int i = 0; i < 40; i++) waiting.push_back("P|" + std::to_string(i) + "|0|0|0");
    poll();
    EXPECT_EQ(net.next, 32u);
    EXPECT_EQ(row_of_peer()[0], 31);
    poll();
    EXPECT_EQ(net.next, 40u);
    EXPECT_EQ(row_of_peer()[0], 39);
    EXPECT_EQ(net.recvs, 32 + 9);  // the ninth call of the second frame finds nothing
}

TEST_F(Coop, OnlyTheFirstPeerMoves) {
    double first = node("actor", 0, 0, 0);
    set(first, "tag", "peer");
    double second = node("actor", 0, 0, 0);
    set(second, "tag", "peer");
    waiting = {"P|7|8|9|1"};
    poll();
    // Both nodes carry the tag; the first row found takes the position and the other stays.
    EXPECT_EQ(num_at(first, "px"), 7);
    EXPECT_EQ(num_at(second, "px"), 0);
}

TEST_F(Coop, HostingAndJoiningDoNothingHere) {
    EXPECT_EQ(net_host_game(7777), 0);
    EXPECT_EQ(net_join_game(text("10.0.0.2"), 7777), 0);
    // The calls return 0 and leave the switch as the fixture set it.
    EXPECT_EQ(get(keys::net_on), 1);
}

}  // namespace
