/*
 * Runs the name resolver and the DHCP client against scripted servers. The fixtures install a peer
 * callback that runs while the client waits, takes the frames it sent, and answers through reply
 * or server, which tests set before they start a lookup or a lease. Tests that need late answers,
 * silence or a running lease put their own callback in its place. In the captured frames the UDP
 * payload starts at 14 + 20 + 8 = 42, and the other offsets build on that.
 */
#include "desktop/os_builtins.h"
#include "desktop/shell.h"
#include "net/dhcp.h"
#include "net/dns.h"
#include "net_fixture.h"

using namespace kernel;
using namespace net;

namespace {

// A DNS reply with the given answer records (name as a pointer to the question).
Bytes dns_reply(uint16_t id, const std::vector<std::pair<uint16_t, Bytes>>& answers) {
    // A 12-byte header, then one question. Byte 3 holds the result code in its low four bits,
    // which tests overwrite to make errors. The question is for "www" whatever host was looked up.
    Bytes r = {0, 0, 0x81, 0x80, 0, 1, 0, static_cast<uint8_t>(answers.size()), 0, 0, 0, 0,
               3, 'w', 'w', 'w', 0, 0, 1, 0, 1};
    put16(r.data(), id);
    for (const auto& [type, data] : answers) {
        // 0xC0 12 points back to the question's name, right after the header. The type is at 2,
        // class 1 at 4, a lifetime of 60 s at 6 and the data length at 10.
        Bytes rec = {0xC0, 12, 0, 0, 0, 1, 0, 0, 0, 60, 0, 0};
        put16(rec.data() + 2, type);
        put16(rec.data() + 10, static_cast<uint16_t>(data.size()));
        rec.insert(rec.end(), data.begin(), data.end());
        r.insert(r.end(), rec.begin(), rec.end());
    }
    return r;
}

// Tests set reply before a lookup. asked collects the server of each query in order, and goes on
// growing until a test clears it.
class DnsTest : public NetTest {
protected:
    std::vector<Ipv4> asked;
    // The gateway answers ARP; each server answers with `reply(server, id)`.
    std::function<Bytes(const Ipv4&, uint16_t)> reply;
    void SetUp() override {
        NetTest::SetUp();
        up();
        peer = [this] {
            for (Sent& s : sent()) {
                if (s.type() == 0x0806) deliver(arp_frame(2, kGatewayMac, kGatewayIp, kOurIp));
                if (s.type() == 0x0800 && s.proto() == 17 && s.dport() == 53) {
                    asked.push_back(s.ip_dst());
                    // The query's id is the first field of the payload, at 42.
                    uint16_t id = get16(s.raw.data() + 42);
                    deliver(udp_frame(kGatewayIp, 9, s.sport(), Bytes{1, 2, 3}));  // another port... same port, wrong sender
                    // The right server but the wrong id. Both decoys are queued ahead of the true
                    // reply, so the resolver meets them first.
                    deliver(udp_frame(s.ip_dst(), 53, s.sport(), reply(s.ip_dst(), static_cast<uint16_t>(id + 1))));
                    deliver(udp_frame(s.ip_dst(), 53, s.sport(), reply(s.ip_dst(), id)));
                }
            }
        };
    }
};

TEST_F(DnsTest, DottedQuadsNeedNoTraffic) {
    EXPECT_EQ(resolve_host("192.168.1.20"), (Ipv4{192, 168, 1, 20}));
    // Leading zeros do not mean octal: 020 is 20, not 16.
    EXPECT_EQ(resolve_host("192.168.001.020"), (Ipv4{192, 168, 1, 20}));
    EXPECT_TRUE(sent().empty());
    struct Case {
        const char* text;
        bool strict;
    };
    // Exactly four numbers of at most 255 are wanted, with nothing after them. A plus sign is
    // accepted, a minus sign is not.
    const Case cases[] = {{"1.2.3.4", true}, {"+1.2.3.4", true}, {"1.2.3.4.5", false}, {"256.1.1.1", false},
                          {"1..2.3", false}, {"1.2.3.", false}, {"-1.2.3.4", false}, {"1.2.3.4x", false}};
    for (const Case& c : cases) EXPECT_EQ(parse_ipv4(c.text).has_value(), c.strict) << c.text;
}

// The first server fails and the second answers with an alias record (type 5) ahead of the address
// (type 1), so the parser has to step over records of other types.
TEST_F(DnsTest, RepliesFromTheServersInTurn) {
    reply = [](const Ipv4& server, uint16_t id) {
        Bytes r = dns_reply(id, {});
        if (server == Ipv4{1, 1, 1, 1}) r[3] = 0x82;  // SERVFAIL: next server at once
        if (server == Ipv4{1, 1, 1, 1}) return r;
        Bytes cname = {3, 'c', 'd', 'n', 0xC0, 12};
        return dns_reply(id, {{5, cname}, {1, Bytes{93, 184, 216, 34}}});
    };
    uint64_t t0 = uptime_us();
    EXPECT_EQ(resolve_host("www.example"), (Ipv4{93, 184, 216, 34}));
    // Under a second shows that the failure code itself moves the lookup on, not a timeout.
    EXPECT_LT(uptime_us() - t0, 1000000u);
    EXPECT_EQ(asked, (std::vector<Ipv4>{{1, 1, 1, 1}, {8, 8, 8, 8}}));
}

TEST_F(DnsTest, NoSuchNameOrNoAddressEndsTheLookup) {
    // NXDOMAIN, and NODATA (no answer, or only a CNAME): the first server's word stands.
    Bytes cname = {3, 'c', 'd', 'n', 0xC0, 12};
    const std::function<Bytes(uint16_t)> replies[] = {
        [](uint16_t id) { Bytes r = dns_reply(id, {}); r[3] = 0x83; return r; },
        [](uint16_t id) { return dns_reply(id, {}); },
        [&](uint16_t id) { return dns_reply(id, {{5, cname}}); },
    };
    for (const auto& make : replies) {
        // Without this the servers of earlier replies would still be in the list and the
        // comparison below would fail.
        asked.clear();
        reply = [&](const Ipv4&, uint16_t id) { return make(id); };
        EXPECT_FALSE(resolve_host("internal.example"));
        EXPECT_EQ(asked, (std::vector<Ipv4>{{1, 1, 1, 1}}));
    }
}

TEST_F(DnsTest, LookupTellsNoReplyFromNoAddress) {
    // Only silence from every server is worth a second lookup: a lost reply.
    struct Case {
        const char* host;
        std::function<Bytes(uint16_t)> make;
        Lookup status;
        // Number of queries sent. Silence costs three, a final answer one, and a malformed name
        // none.
        size_t asked;
    } cases[] = {
        {"www.example", [](uint16_t id) { return dns_reply(id, {{1, Bytes{1, 2, 3, 4}}}); }, Lookup::Found, 1},
        {"www.example", [](uint16_t id) { Bytes r = dns_reply(id, {}); r[3] = 0x83; return r; }, Lookup::NoAddress, 1},
        {"www.example", [](uint16_t) { return Bytes{}; }, Lookup::NoAnswer, 3},
        {"a..b", [](uint16_t id) { return dns_reply(id, {}); }, Lookup::NoAddress, 0},
    };
    for (const Case& c : cases) {
        asked.clear();
        // An empty datagram has no id to match, so it counts as no reply and the resolver goes on
        // to the next server.
        reply = [&](const Ipv4&, uint16_t id) { return c.make(id); };
        Resolved r = lookup_host(c.host);
        EXPECT_EQ(r.status, c.status) << c.host << " " << asked.size();
        EXPECT_EQ(asked.size(), c.asked);
        if (c.status == Lookup::Found) {
            EXPECT_EQ(r.address, (Ipv4{1, 2, 3, 4}));
        }
    }
}

// A trailing dot and a double dot both leave an empty label, and 64 characters are one more than a
// label may have. All are refused before a query is built.
TEST_F(DnsTest, MalformedNamesSendNothing) {
    reply = [](const Ipv4&, uint16_t id) { return dns_reply(id, {}); };
    const std::string names[] = {"host.", "a..b", std::string(64, 'x') + ".example"};
    for (const std::string& name : names) {
        EXPECT_FALSE(resolve_host(name)) << name;
    }
    EXPECT_TRUE(asked.empty());
}

TEST(DnsAnswer, ParsesOnlyInsideTheReply) {
    Bytes ok = dns_reply(1, {{1, Bytes{1, 2, 3, 4}}});
    EXPECT_EQ(dns_answer(ok.data(), ok.size()), (Ipv4{1, 2, 3, 4}));
    // The reply has 12 + 9 + 12 + 4 = 37 bytes. Each shorter prefix must be refused, down to the
    // one that lacks only the last byte of the address.
    for (size_t cut = 0; cut < ok.size(); cut++) EXPECT_FALSE(dns_answer(ok.data(), cut)) << cut;
    // An address record has to carry exactly 4 bytes.
    Bytes wrong_length = dns_reply(1, {{1, Bytes{1, 2, 3}}});
    EXPECT_FALSE(dns_answer(wrong_length.data(), wrong_length.size()));
}

// DHCP replies from a server at 10.0.0.1 offering 10.0.0.50.
Bytes dhcp_reply(uint32_t xid, uint8_t type, const std::vector<Bytes>& options, size_t pad = 0) {
    // 236 fixed bytes and the 4-byte cookie that marks DHCP options. The transaction id is at 4
    // and the offered address at 16.
    Bytes b(240, 0);
    b[0] = 2;
    put32(b.data() + 4, xid);
    put_ip(b.data() + 16, Ipv4{10, 0, 0, 50});
    b[236] = 99, b[237] = 130, b[238] = 83, b[239] = 99;
    // The message type comes first among the options; the others follow as code, length and data,
    // and 255 ends them.
    b.insert(b.end(), {53, 1, type});
    for (const Bytes& o : options) b.insert(b.end(), o.begin(), o.end());
    b.push_back(255);
    b.insert(b.end(), pad, 0);
    return udp_frame(kGatewayIp, 67, 68, b);
}

// server gets the type and id of each DHCP message the client sends and returns the frames to
// deliver, possibly none. xids records the ids in order, one for each message.
class DhcpTest : public NetTest {
protected:
    std::function<std::vector<Bytes>(uint8_t type, uint32_t xid)> server;
    std::vector<uint32_t> xids;
    void SetUp() override {
        NetTest::SetUp();
        ASSERT_TRUE(eth_ensure_up());
        peer = [this] {
            for (Sent& s : sent()) {
                if (s.proto() != 17 || s.dport() != 67) continue;
                // The id is 4 bytes into the payload, at 42 + 4 = 46. The type read below is at 42
                // + 240 + 2 = 284, which relies on the client writing option 53 first.
                uint32_t xid = get32(s.raw.data() + 46);
                xids.push_back(xid);
                for (const Bytes& f : server(s.raw[284], xid)) deliver(f);
            }
        };
    }
};

const Bytes kMask = {1, 4, 255, 255, 0, 0};
// Two routers in one option; the first becomes the gateway.
const Bytes kRouter = {3, 8, 10, 0, 0, 1, 10, 0, 0, 2};
const Bytes kDns = {6, 4, 10, 0, 0, 53};

TEST_F(DhcpTest, AckValuesFallBackToTheOffer) {
    server = [](uint8_t type, uint32_t xid) {
        if (type == 1) return std::vector<Bytes>{dhcp_reply(xid ^ 1, 2, {kRouter}), dhcp_reply(xid, 2, {kMask, kRouter, kDns})};
        return std::vector<Bytes>{dhcp_reply(xid, 5, {{3, 4, 10, 0, 0, 9}})};
    };
    // Set beforehand to show that a new lease clears it: the hardware address found for an old
    // gateway may not fit the new one.
    net_config().gateway_known = true;
    ASSERT_TRUE(dhcp_lease());
    const NetConfig& c = net_config();
    EXPECT_EQ(c.own, (Ipv4{10, 0, 0, 50}));
    EXPECT_EQ(c.netmask, (Ipv4{255, 255, 0, 0}));
    EXPECT_EQ(c.gateway, (Ipv4{10, 0, 0, 9}));
    EXPECT_EQ(c.dns, (Ipv4{10, 0, 0, 53}));
    EXPECT_FALSE(c.gateway_known);
    ASSERT_EQ(xids.size(), 2u);
    EXPECT_EQ(xids[0], xids[1]);
}

// A missing or badly sized mask leaves the default in place, but without a router there is no
// lease at all. A failed attempt must leave no gateway behind.
TEST_F(DhcpTest, DefaultsAndFailures) {
    struct Case {
        const char* name;
        std::vector<Bytes> offer_options, ack_options;
        uint8_t answer_type;
        bool leased;
        Ipv4 mask, gateway;
    };
    const Case cases[] = {
        {"no mask", {kRouter}, {}, 5, true, {255, 255, 255, 0}, {10, 0, 0, 1}},
        {"mask of length 3 ignored", {{1, 3, 255, 0, 0}, kRouter}, {}, 5, true, {255, 255, 255, 0}, {10, 0, 0, 1}},
        {"no router", {kMask}, {}, 5, false, {255, 255, 255, 0}, {0, 0, 0, 0}},
        {"NAK refuses the offer", {kMask, kRouter}, {}, 6, false, {255, 255, 255, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net_config() = NetConfig{};
        xids.clear();
        server = [&](uint8_t type, uint32_t xid) {
            if (type == 1) return std::vector<Bytes>{dhcp_reply(xid, 2, c.offer_options)};
            return std::vector<Bytes>{dhcp_reply(xid, c.answer_type, c.ack_options)};
        };
        EXPECT_EQ(dhcp_lease(), c.leased);
        EXPECT_EQ(net_config().netmask, c.mask);
        EXPECT_EQ(net_config().gateway, c.gateway);
        // An attempt is a DISCOVER and a REQUEST, so success takes 2 messages and two failed
        // attempts take 4.
        EXPECT_EQ(xids.size(), c.leased ? 2u : 4u);  // two attempts, one id
        for (uint32_t x : xids) EXPECT_EQ(x, xids[0]);
    }
}

// A server that checks addresses before offering them, one machine at a time, answers
// the first DISCOVER only, and late. The desktop start waits 4 s, then 8 s; the console's
// `dhcp` 4, 8, 16 and 32 s, each moved by up to 1 s whatever the random source gives,
// says once that it goes on when the first wait has run out, and keeps taking the late
// OFFER. Ctrl-C ends any wait of the command at once and nothing more is sent.
TEST_F(DhcpTest, ALateOfferIsWaitedFor) {
    constexpr uint64_t kNever = UINT64_MAX / 2, kS = 1000000;
    const std::string kWaiting = "net: no DHCP lease yet; still asking for up to a minute (Ctrl-C stops)\n";
    struct Case {
        const char* name;
        bool command;
        // The Ctrl-C times fall inside their wait whatever the jitter. The waits end at 3 to 5 s,
        // 10 to 14 s, 25 to 31 s and 56 to 64 s, so 2, 8, 20 and 45 s hit the first to the fourth.
        uint64_t offer_after_us, ctrl_c_after_us;  // from the first DISCOVER
        bool leased;
        // With an offer at 10 s, for example, the third DISCOVER may or may not be out yet.
        size_t discovers;  // 0: as many as the jitter makes it
        std::string lines;
    };
    const Case cases[] = {
        {"start, 3 s", false, 3 * kS, kNever, true, 1, ""},
        {"start, 10 s, in the second wait", false, 10 * kS, kNever, true, 2, ""},
        {"start, 20 s, too late", false, 20 * kS, kNever, false, 2, "net: DHCP got no lease (run `dhcp` to retry)\n"},
        {"start, never", false, kNever, kNever, false, 2, "net: DHCP got no lease (run `dhcp` to retry)\n"},
        {"command, 3 s", true, 3 * kS, kNever, true, 1, ""},
        {"command, 10 s", true, 10 * kS, kNever, true, 0, kWaiting},
        {"command, 20 s", true, 20 * kS, kNever, true, 0, kWaiting},
        {"command, 50 s", true, 50 * kS, kNever, true, 4, kWaiting},
        {"command, never", true, kNever, kNever, false, 4, kWaiting + "net: DHCP got no lease\n"},
        {"command, Ctrl-C in the first wait", true, kNever, 2 * kS, false, 1, "interrupted\n"},
        {"command, Ctrl-C in the second wait", true, kNever, 8 * kS, false, 2, kWaiting + "interrupted\n"},
        {"command, Ctrl-C in the third wait", true, kNever, 20 * kS, false, 3, kWaiting + "interrupted\n"},
        {"command, Ctrl-C in the last wait", true, kNever, 45 * kS, false, 4, kWaiting + "interrupted\n"},
    };
    const uint64_t kStartWaits[] = {4 * kS, 8 * kS}, kCommandWaits[] = {4 * kS, 8 * kS, 16 * kS, 32 * kS};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net_config() = NetConfig{};
        // Throws away earlier output, so that the comparison below sees only the lines of this
        // case.
        board::host_console_take();
        // Zero means that the event has not happened yet.
        uint64_t first = 0, offered_at = 0, ctrl_c_at = 0, requested_at = 0;
        uint32_t first_xid = 0;
        std::vector<uint64_t> discovers;
        size_t sent_after_ctrl_c = 0;
        peer = [&] {
            uint64_t now = kernel::uptime_us();
            for (Sent& s : sent()) {
                // ctrl_c_at is set further down, after this loop, so frames already out when the
                // key is pressed are not counted.
                if (ctrl_c_at) sent_after_ctrl_c++;
                if (s.proto() != 17 || s.dport() != 67) continue;
                uint32_t xid = get32(s.raw.data() + 46);
                if (s.raw[284] != 1) {
                    requested_at = now;
                    deliver(dhcp_reply(xid, 5, {kRouter}));
                } else {
                    if (discovers.empty()) first = now, first_xid = xid;
                    discovers.push_back(now);
                }
            }
            // Until the first DISCOVER there is no moment to count the delays from.
            if (discovers.empty()) return;
            if (!offered_at && now - first >= c.offer_after_us) {
                offered_at = now;
                // Offered once, under the first DISCOVER's id, even when later ones have gone out
                // by then. The client must therefore keep its id through all waits.
                deliver(dhcp_reply(first_xid, 2, {kRouter}));
            }
            if (!ctrl_c_at && now - first >= c.ctrl_c_after_us) {
                ctrl_c_at = now;
                board::host_serial_feed("\x03");
            }
        };
        if (c.command) {
            desktop::shell_exec("dhcp");
        } else {
            desktop::os_start_network();
        }
        uint64_t end = kernel::uptime_us();
        // The callback refers to locals of this round, so it has to go before they do.
        peer = nullptr;
        EXPECT_EQ(board::host_console_take(), c.lines);
        EXPECT_EQ(net_config().gateway, (c.leased ? Ipv4{10, 0, 0, 1} : Ipv4{0, 0, 0, 0}));
        ASSERT_FALSE(discovers.empty());
        if (c.discovers) {
            EXPECT_EQ(discovers.size(), c.discovers);
        }
        // Each DISCOVER after the first ends a wait of the schedule.
        std::span<const uint64_t> waits = kStartWaits;
        if (c.command) waits = kCommandWaits;
        uint64_t jitter = c.command ? kS : 0;
        ASSERT_LE(discovers.size(), waits.size());
        // When each wait may end, from the first DISCOVER as the peer saw it (a pause late).
        uint64_t low = 0, high = 1000;
        bool moved = false;  // a wait of other than its nominal length
        // Runs over the whole schedule even if fewer DISCOVERs were sent, because low and high
        // must end up as the limits of the total time.
        for (size_t i = 0; i < waits.size(); i++) {
            low += waits[i] - jitter - (i == 0 ? 1000 : 0);
            high += waits[i] + jitter;
            if (i + 1 < discovers.size()) {
                EXPECT_GE(discovers[i + 1] - first, low) << i;
                EXPECT_LE(discovers[i + 1] - first, high) << i;
                uint64_t gap = discovers[i + 1] - discovers[i];
                // Written as additions because these are unsigned: gap - waits[i] would wrap for a
                // gap that is too short.
                moved |= gap + 1000 < waits[i] || gap > waits[i] + 1000;
            }
        }
        if (c.command && discovers.size() == 4) {
            // Of three gaps at least one has to be more than 1 ms off its nominal length, or the
            // jitter is not being applied.
            EXPECT_TRUE(moved);
        }
        if (c.leased) {
            EXPECT_LE(requested_at - offered_at, 1000u);  // taken in the wait it came in
        } else if (ctrl_c_at) {
            // At a hundred looks a second the key is seen within 10 ms, so 20 leaves room for one
            // more round.
            EXPECT_LE(end - ctrl_c_at, 20000u);  // keys are looked at a hundred times a second
            EXPECT_EQ(sent_after_ctrl_c, 0u);
            EXPECT_EQ(requested_at, 0u);
        } else {
            // With neither a lease nor Ctrl-C the client must sit out all its waits, about 12 s at
            // the start and 56 to 64 s for the command.
            EXPECT_GE(end - first, low);
            EXPECT_LE(end - first, high);
        }
    }
}

// Runs a 120 s lease to its end twice. In the first round the first renewal is granted and later
// requests meet silence; in the second the renewal is refused, which ends the lease at once.
TEST_F(DhcpTest, LeasesAreRenewedAtT1ReboundAtT2AndGivenUpAtTheEnd) {
    const Bytes kLease = {51, 4, 0, 0, 0, 120};  // 2 minutes
    // Names the server that requests at T1 are sent to directly.
    const Bytes kServerId = {54, 4, 10, 0, 0, 1};
    server = [&](uint8_t type, uint32_t xid) {
        return std::vector<Bytes>{dhcp_reply(xid, type == 1 ? 2 : 5, {kRouter, kLease, kServerId})};
    };
    struct Request {
        uint64_t at_s;
        Ipv4 to, ciaddr;
    };
    // The loop replaces peer with its own callback, but each round needs the fixture's one again
    // to get its first lease.
    const std::function<void()> dhcp_server = peer;
    for (uint8_t answer : {uint8_t{5}, uint8_t{6}}) {
        SCOPED_TRACE(int(answer));
        peer = dhcp_server;
        net_config() = NetConfig{};
        ASSERT_TRUE(dhcp_lease());
        uint64_t t0 = uptime_ms();
        std::vector<Request> requests;
        // Only the first request is answered, so the renewed lease then runs out.
        int answers = 1;
        auto serve = [&] {
            for (Sent& f : sent()) {
                // A request sent straight to the server first needs its hardware address.
                if (f.type() == 0x0806) deliver(arp_frame(2, kGatewayMac, kGatewayIp, net_config().own));
                if (f.type() != 0x0800 || f.proto() != 17 || f.dport() != 67) continue;
                // The client's current address is 12 bytes into the payload. A client that renews
                // fills it in, since it already uses the address.
                requests.push_back({(uptime_ms() - t0) / 1000, f.ip_dst(), get_ip(f.raw.data() + 42 + 12)});
                if (answers-- > 0) deliver(dhcp_reply(get32(f.raw.data() + 46), answer, {kRouter, kLease, kServerId}));
            }
        };
        peer = serve;  // also while a request waits on ARP
        board::host_console_take();
        // 2000 steps of 0.1 s make 200 s, enough for the 180 s expected, and the bound stops the
        // test if the lease never ends.
        for (int i = 0; i < 2000 && dhcp_lease_clock().held; i++) {
            advance_us(100000);
            // The lease is kept by polling: requests go out and the expiry is noticed here, so
            // time has to advance in small steps.
            eth_poll();
            serve();
        }
        EXPECT_EQ(net_config().own, kNoIp);
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests[0].at_s, 60u);  // T1: half the lease
        EXPECT_EQ(requests[0].to, kGatewayIp);
        EXPECT_EQ(requests[0].ciaddr, (Ipv4{10, 0, 0, 50}));
        if (answer == 6) {
            EXPECT_EQ(requests.size(), 1u);
            EXPECT_EQ(board::host_console_take(),
                      "net: DHCP lease of 10.0.0.50 lost (the server refused it); run `dhcp` for a new one\n");
            continue;
        }
        // Renewed at 60 s: again at 120 s to the server, at 165 s (T2) to everyone, gone at 180 s.
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[1].at_s, 120u);
        EXPECT_EQ(requests[1].to, kGatewayIp);
        // T2 is seven eighths of the lease: 105 of 120 s, counted from the renewal at 60 s.
        EXPECT_EQ(requests[2].at_s, 165u);
        EXPECT_EQ(requests[2].to, kBroadcastIp);
        EXPECT_EQ((uptime_ms() - t0) / 1000, 180u);
        EXPECT_EQ(board::host_console_take(),
                  "net: DHCP lease of 10.0.0.50 lost (it ran out); run `dhcp` for a new one\n");
    }
    // The callback refers to locals of the last round and must not outlive them.
    peer = nullptr;
}

TEST(DhcpParse, RefusesOtherReplies) {
    Bytes good = dhcp_reply(42, 2, {kRouter});
    ASSERT_TRUE(dhcp_parse(good.data(), good.size(), 42));
    EXPECT_EQ(dhcp_parse(good.data(), good.size(), 42)->router, (Ipv4{10, 0, 0, 1}));
    EXPECT_FALSE(dhcp_parse(good.data(), good.size(), 43));
    Bytes other_port = good;
    // The UDP destination port is at 14 + 20 + 2 = 36, and only 68 is the client's.
    put16(other_port.data() + 36, 69);
    EXPECT_FALSE(dhcp_parse(other_port.data(), other_port.size(), 42));
    // The options start at 42 + 240 = 282, so 281 bytes cut off the last byte of the cookie.
    EXPECT_FALSE(dhcp_parse(good.data(), 281, 42));
}

}  // namespace
