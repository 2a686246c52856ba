/*
 * Checks HTTP answer parsing on plain byte strings first, then runs HTTP requests and a LAN host
 * against a scripted peer. The client and host calls poll the stack, and each pause in that
 * polling runs `peer`, which takes the frames sent so far and delivers its replies. Taking frames
 * empties the queue, so a test that counts frames first discards those left over from the
 * handshake. The peer's sequence numbers are worked out by hand: its SYN uses one number, so its
 * data starts one above it.
 */
#include "net/http.h"
#include "net/http_answer.h"
#include "net/lan.h"
#include "net/tcp.h"
#include "net_fixture.h"

using namespace net;

namespace {

// This parser does not judge completeness: whatever follows the blank line is the body, and text
// without a full status line and header end comes back whole with status 0. Chunk sizes stay in
// the body when no header announces chunking. Bytes that are not UTF-8 become U+FFFD (EF BF BD):
// C3 before "(" gives one, the unfinished E2 82 gives one, and the valid four-byte F0 9F 98 80
// passes unchanged.
TEST(HttpAnswer, StatusAndBody) {
    struct Case {
        std::string answer;
        uint16_t status;
        std::string body;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\n\r\nhello", 200, "hello"},
        {"HTTP/1.0 404 Not Found\r\nX: y\r\n\r\n", 404, ""},
        {"no header here", 0, "no header here"},
        {"HTTP/1.1 20", 0, "HTTP/1.1 20"},
        {"HTTP/1.1 200 OK\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 200, "5\r\nhello\r\n0\r\n\r\n"},
        {"HTTP/1.1 200 OK\r\n\r\n\xC3\x28 \xE2\x82 \xF0\x9F\x98\x80", 200, "\xEF\xBF\xBD( \xEF\xBF\xBD \xF0\x9F\x98\x80"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        HttpResult r = http_parse_answer(reinterpret_cast<const uint8_t*>(c.answer.data()), c.answer.size());
        EXPECT_EQ(r.status, c.status) << c.answer;
        EXPECT_EQ(r.body, c.body) << c.answer;
    }
}

// Here the headers decide where the body ends. A failure gives status 0 and an empty body along
// with its error text, so a caller cannot mistake a partial body for a full one. Text that is not
// HTTP passes through with no error.
TEST(HttpAnswer, FramingSaysWhetherItIsWhole) {
    struct Case {
        std::string answer;
        // With `cut` set, an unfinished answer is reported by the bytes held rather than by those
        // missing. The 42 in the table is 17 for the status line, 20 for the Content-Length line,
        // 2 for the blank line and 3 of body.
        bool cut;
        uint16_t status;
        std::string body;
        std::string error;
        // An answer without a length ends where the connection does, so it counts as whole only
        // after an orderly close. Once Content-Length is satisfied, the manner of closing no
        // longer matters, as the row with all 5 bytes and `false` shows.
        bool orderly = true;
    };
    const std::string head = "HTTP/1.1 200 OK\r\n";
    // In the first chunked row the size `c` is hexadecimal for 12, the 11 letters and space of
    // "first chunk" plus its line feed; the extension after `;` and the trailer `X-T` are dropped.
    // Bare line feeds are accepted as line ends, and header names and the word Chunked match in
    // either case. Bytes past Content-Length are ignored.
    const Case cases[] = {
        {head + "Content-Length: 5\r\n\r\nhello", false, 200, "hello", ""},
        {head + "content-length:  5 \r\n\r\nhello, and more", false, 200, "hello", ""},
        {head + "Content-Length: 10\r\n\r\nhel", false, 0, "", "answer ended early: 3 of 10 bytes"},
        {head + "Content-Length: 10\r\n\r\nhel", true, 0, "", "answer cut at 42 bytes"},
        {head + "Content-Length: 1x\r\n\r\nh", false, 0, "", "malformed Content-Length"},
        {head + "\r\nclose-delimited", false, 200, "close-delimited", ""},
        {head + "\r\nclose-delimited", true, 0, "", "answer cut at 34 bytes"},
        {head + "\r\nclose-delimited", false, 0, "", "answer ended early: no orderly close after 15 bytes", false},
        {head + "Content-Length: 5\r\n\r\nhello", false, 200, "hello", "", false},
        {"HTTP/1.1 204 No Content\r\nContent-Length: 9\r\n\r\n", false, 204, "", ""},
        {head + "Transfer-Encoding: chunked\r\n\r\nc;ext=1\r\nfirst chunk\n\r\n6\r\nsecond\r\n0\r\nX-T: 1\r\n\r\n", false,
         200, "first chunk\nsecond", ""},
        {head + "Transfer-Encoding: gzip, Chunked\r\n\r\n1\nx\n0\n\n", false, 200, "x", ""},
        {head + "Transfer-Encoding: chunked\r\n\r\nzz\r\nbad\r\n0\r\n\r\n", false, 0, "", "malformed chunked body"},
        {head + "Transfer-Encoding: chunked\r\n\r\n3\r\nabcX0\r\n\r\n", false, 0, "", "malformed chunked body"},
        {head + "Transfer-Encoding: chunked\r\n\r\n9\r\nabc", false, 0, "", "answer ended early: chunked body unfinished after 6 bytes"},
        {head + "Transfer-Encoding: chunked\r\n\r\n0\r\n", false, 0, "", "answer ended early: chunked body unfinished after 3 bytes"},
        {head + "X: y\r\n", false, 0, "", "answer ended early: header block cut after 23 bytes"},
        {head + "X: " + std::string(kHttpHeaderMax, 'y'), false, 0, "", "header block over 16384 bytes"},
        {"not http at all", false, 0, "not http at all", ""},
    };
    for (const Case& c : cases) {
        const uint8_t* a = reinterpret_cast<const uint8_t*>(c.answer.data());
        HttpChecked r = http_check_answer(a, c.answer.size(), c.cut, c.orderly);
        // One answer is longer than 16 KB, so failure messages show just its first 200 bytes.
        EXPECT_EQ(r.error, c.error) << c.answer.substr(0, 200);
        EXPECT_EQ(r.result.status, c.status) << c.answer.substr(0, 200);
        EXPECT_EQ(r.result.body, c.body) << c.answer.substr(0, 200);
        // Reading stops as soon as the framing says the answer is whole (or cannot be).
        bool settled = c.error.empty() || c.error == "malformed chunked body";
        // A close-delimited body carries no end mark, so its progress is not Complete even where
        // the check finds no error. A malformed chunked body does count as Complete, because
        // further bytes cannot mend it.
        bool whole = settled && c.answer.find("close-delimited") == std::string::npos && c.answer[0] == 'H';
        EXPECT_EQ(http_answer_progress(a, c.answer.size()) == HttpProgress::Complete, whole) << c.answer.substr(0, 200);
    }
}

// Package downloads are binary: the raw body keeps every byte, a chunked one decoded in place.
TEST(HttpAnswer, RawBodyKeepsItsBytes) {
    // The explicit length 5 matters: the third byte is zero, and without the count the string
    // would stop after two bytes.
    const std::string binary("\x1f\x8b\x00\xff\xfe", 5);
    const std::string cases[] = {
        "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n" + binary,
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n" + binary.substr(0, 2) + "\r\n3\r\n" +
            binary.substr(2) + "\r\n0\r\n\r\n",
        "HTTP/1.0 200 OK\r\n\r\n" + binary,
    };
    // Each answer is copied because the call rewrites the buffer it is given.
    for (std::string answer : cases) {
        HttpBody b = http_take_body(reinterpret_cast<uint8_t*>(answer.data()), answer.size(), false, true);
        EXPECT_EQ(b.error, "");
        EXPECT_EQ(b.status, 200);
        // The body ends up at the front of the same buffer, over the headers. In the chunked case
        // the pieces of 2 and 3 bytes are joined there, and `length` says how much of the buffer
        // is valid.
        EXPECT_EQ(answer.substr(0, b.length), binary);
    }
}

// An escape without two hex digits is kept as written, so "50%4" comes back unchanged. Decoded
// bytes must still form UTF-8: %e2%82%ac joins into one three-byte character, while a lone %ff is
// replaced by U+FFFD.
TEST(UrlDecode, EscapesAndStrayPercents) {
    const std::pair<std::string, std::string> cases[] = {
        {"a+b", "a b"}, {"%41", "A"}, {"50%4", "50%4"}, {"%zz", "%zz"}, {"%ff", "\xEF\xBF\xBD"}, {"%e2%82%ac", "\xE2\x82\xAC"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(url_decode(in), out) << in;
}

// A web server on the queue pair at 10.0.0.5: it answers the SYN, reads the request
// and sends `answer` in segments of 100 bytes, then FIN.
class HttpTest : public NetTest {
protected:
    // Grows with each request the server sees, so a test that checks a later one has to clear it
    // first.
    std::string request;
    std::string answer = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + std::string(1000, 'w');
    // The destination port of the last TCP frame the client sent, which shows how the URL's port
    // was read.
    uint16_t port = 0;
    // Counts SYN frames, so a SYN sent again would count too.
    int connects = 0;

    // The base SetUp resets the stack, so the address and cached peer set by up() have to come
    // after it.
    void SetUp() override {
        NetTest::SetUp();
        up();
        peer = [this] {
            for (Sent& s : sent()) {
                // The protocol byte has a meaning just in IPv4 frames, so the Ethernet type is
                // tested first.
                if (s.type() != 0x0800 || s.proto() != 6) continue;
                port = s.dport();
                if (s.flags() == kSyn) {
                    connects++;
                    // The server's SYN has number 100, which makes 101 its first data byte. The
                    // client's SYN also takes one number, hence the acknowledgement of `seq + 1`.
                    deliver(tcp_frame(port, s.sport(), 100, s.seq() + 1, kSyn | kAck));
                } else if (s.flags() == (kPsh | kAck)) {
                    // A segment with PSH and ACK is the client's request, and the whole answer
                    // goes out in reaction to it.
                    request += s.tcp_payload();
                    uint32_t seq = 101;
                    for (size_t i = 0; i < answer.size(); i += 100, seq += 100) {
                        deliver(tcp_frame(port, s.sport(), seq, s.seq(), kAck, answer.substr(i, 100)));
                    }
                    // The FIN must sit right after the last byte, since one that arrives ahead of
                    // missing data is ignored. The default answer has 45 header bytes and 1000 of
                    // body, so it goes out in 11 segments and the FIN is number 1146.
                    deliver(tcp_frame(port, s.sport(), 101 + static_cast<uint32_t>(answer.size()), s.seq(), kFin | kAck));
                }
            }
        };
    }
};

TEST_F(HttpTest, PlainGetOnePortAndPath) {
    HttpResult r = http_request("GET", "http://10.0.0.5:8080/a/b?c=1", "", "");
    EXPECT_EQ(port, 8080);
    // The query stays in the path, the port is left out of Host, and with no body there are no
    // Content headers.
    EXPECT_EQ(request, "GET /a/b?c=1 HTTP/1.0\r\nHost: 10.0.0.5\r\nUser-Agent: VeskOS\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, std::string(1000, 'w'));
    EXPECT_EQ(http_last_status(), 200);
    // The request has to give its connection slot back before it returns, or repeated requests
    // would use up the table.
    for (int i = 0; i < kTcpSlotCount; i++) EXPECT_EQ(tcp_slot(i).state, TcpState::Free);
}

TEST_F(HttpTest, RefusedUrlsTouchNothing) {
    // A URL without scheme, port or path is accepted and goes to port 80. It leaves the last
    // status at 200, a value the refused URLs below must not disturb.
    http_request("GET", "10.0.0.5", "", "");
    EXPECT_EQ(port, 80);
    ASSERT_EQ(http_last_status(), 200);
    // Refused are a port with a letter, a port over 65535, an empty host with or without a port,
    // and line breaks, which would otherwise add header lines of their own to the request.
    const char* refused[] = {"http://10.0.0.5:8a/", "http://10.0.0.5:65536/", "http:///x", "http://:80/",
                             "http://10.0.0.5/x HTTP/1.0\r\nX-Injected: 1\r\n", "http://10.0.0.5/\n"};
    int before = connects;
    for (const char* url : refused) {
        HttpResult r = http_request("GET", url, "", "");
        EXPECT_EQ(r.status, 0) << url;
        EXPECT_EQ(http_last_status(), 200) << url;
    }
    // No new SYN went out, so the URLs were turned down before any connection was tried.
    EXPECT_EQ(connects, before);
    // An empty port is port 0.
    http_request("GET", "10.0.0.5:/p", "", "");
    // `port` still held 80 from the first request, so 0 shows that a SYN really went to port 0.
    EXPECT_EQ(port, 0);
}

TEST_F(HttpTest, PostJobsKeepTheirAnswers) {
    answer = "HTTP/1.0 201 Created\r\n\r\nfirst";
    // The request has already gone out when the call returns the job's name; the name is what
    // later fetches the answer.
    EXPECT_EQ(http_post_async("http://10.0.0.5/api", "{\"a\":1}", "text/csv"), "job1");
    EXPECT_NE(request.find("POST /api HTTP/1.0\r\n"), std::string::npos);
    EXPECT_NE(request.find("Content-Type: text/csv\r\nContent-Length: 7\r\n\r\n{\"a\":1}"), std::string::npos);
    // A refused URL still uses up a job number, and its failure is kept as text for the poll.
    EXPECT_EQ(http_post_async("http://10.0.0.5:99999/", "x", "application/json"), "job2");
    // Over 1,400 bytes in all: nothing is sent, status 0.
    request.clear();
    // 1400 bytes would fit one segment on their own; the request line and headers push the total
    // over.
    EXPECT_EQ(http_post_async("http://10.0.0.5/big", std::string(1400, 'b'), "application/json"), "job3");
    EXPECT_EQ(request, "");
    EXPECT_EQ(http_job_poll("job2"), "ERROR: no response from http://10.0.0.5:99999/");
    EXPECT_EQ(http_job_poll("job1"), "first");
    // Polling hands the answer over once, so a second poll of the same job finds nothing.
    EXPECT_EQ(http_job_poll("job1"), "");
    EXPECT_EQ(http_job_poll("job3"), "ERROR: no response from http://10.0.0.5/big");
    EXPECT_EQ(http_request("GET", "https://10.0.0.5/", "", "").status, 0);
}

TEST_F(HttpTest, ShortAndEndlessAnswersFailWithALine) {
    struct Case {
        std::string answer;
        // When false, the server leaves the connection open after its answer and goes on dripping
        // bytes.
        bool fin;
        std::string line;
    };
    const Case cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Length: 2000\r\n\r\n" + std::string(1000, 'w'), true,
         "[http] answer ended early: 1000 of 2000 bytes\n"},
        // Headers that never end stop at the limit, well before the buffer fills.
        {"HTTP/1.0 200 OK\r\n" + std::string(40000, 'h'), false, "[http] header block over 16384 bytes\n"},
        // A server that never finishes is cut off at the request's deadline.
        {"HTTP/1.0 200 OK\r\nContent-Length: 2000\r\n\r\n", false, "[http] no complete answer within 30 s\n"},
    };
    for (const Case& c : cases) {
        answer = c.answer;
        uint32_t drip_seq = 0;
        uint64_t next_drip = 0;
        // Replaces the server from SetUp, so `request` and `connects` are not kept up in this
        // test.
        peer = [&] {
            for (Sent& s : sent()) {
                if (s.type() != 0x0800 || s.proto() != 6) continue;
                if (s.flags() == kSyn) deliver(tcp_frame(s.dport(), s.sport(), 100, s.seq() + 1, kSyn | kAck));
                if (s.flags() != (kPsh | kAck)) continue;
                // Holds the client's port here, not the server's as in the fixture, because the
                // drip below sends to it when there is no frame at hand.
                port = s.sport();
                uint32_t seq = 101;
                for (size_t i = 0; i < answer.size(); i += 1000, seq += 1000) {
                    // Acknowledging the whole request keeps the client from sending it again,
                    // which would start the answer over.
                    deliver(tcp_frame(8080, s.sport(), seq, s.seq() + uint32_t(s.tcp_payload().size()), kAck,
                                      answer.substr(i, 1000)));
                }
                if (c.fin) deliver(tcp_frame(8080, s.sport(), 101 + uint32_t(answer.size()), 0, kFin | kAck));
                // A value other than zero also tells the code below that the request has arrived.
                drip_seq = 101 + uint32_t(answer.size());
            }
            // The slow one: a byte every 2 s, never the whole body.
            if (!c.fin && drip_seq && kernel::uptime_us() >= next_drip) {
                // Two seconds between bytes keeps the server from looking silent, so it is the
                // overall deadline that must end the request. In 30 s that yields about 15 bytes,
                // far short of 2000.
                next_drip = kernel::uptime_us() + 2000000;
                deliver(tcp_frame(8080, port, drip_seq++, 0, kAck, "w"));
            }
        };
        // Empties the console so that the comparison below sees just this request's line.
        board::host_console_take();
        uint64_t t0 = kernel::uptime_us();
        HttpResult r = http_request("GET", "http://10.0.0.5:8080/", "", "");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.body, "");
        EXPECT_EQ(http_last_status(), 0);
        EXPECT_EQ(board::host_console_take(), c.line);
        // Measured on the virtual clock, with 3 s allowed beyond the deadline.
        EXPECT_LE(kernel::uptime_us() - t0, kHttpDeadlineUs + 3000000);
    }
}

// The request is lost once; the server acknowledges the resend late in one of the
// client's waits and answers 2.5 s after that: less than 3 s of silence from a server
// that has the request, so the answer is read.
TEST_F(HttpTest, SilenceCountsFromTheRequestReachingTheServer) {
    int requests = 0;
    uint64_t answer_at = 0;
    uint16_t sport = 0;
    uint32_t their_ack = 0;
    peer = [&] {
        for (Sent& s : sent()) {
            if (s.type() != 0x0800 || s.proto() != 6) continue;
            if (s.flags() == kSyn) deliver(tcp_frame(s.dport(), s.sport(), 100, s.seq() + 1, kSyn | kAck));
            // The count rises just for request segments, since the flag test comes first; the
            // first one is skipped as if lost on the way.
            if (s.flags() != (kPsh | kAck) || ++requests == 1) continue;
            sport = s.sport();
            their_ack = s.seq() + uint32_t(s.tcp_payload().size());
            // A bare acknowledgement: it stops further resends and starts the silence that is
            // being measured.
            deliver(tcp_frame(8080, sport, 101, their_ack, kAck));
            answer_at = kernel::uptime_us() + 2500000;
        }
        // Stands outside the frame loop because the answer falls due while the client sends
        // nothing.
        if (answer_at != 0 && kernel::uptime_us() >= answer_at) {
            answer_at = 0;
            deliver(tcp_frame(8080, sport, 101, their_ack, kAck, answer));
            deliver(tcp_frame(8080, sport, 101 + uint32_t(answer.size()), their_ack, kFin | kAck));
        }
    };
    // The peer captures by reference and reads `answer` when it delivers it, so setting it after
    // the lambda works.
    answer = "HTTP/1.0 200 OK\r\n\r\nlate";
    board::host_console_take();
    HttpResult r = http_request("GET", "http://10.0.0.5:8080/", "", "");
    // The lost request and one resend; the acknowledgement has to prevent a third.
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "late");
    EXPECT_EQ(board::host_console_take(), "");
}

// LAN host on 7777 with peers played on the queue pair.
class LanTest : public NetTest {
protected:
    // The host's next number towards the peer that connected last. A test with several peers saves
    // it for each of them, as the next handshake overwrites it.
    uint32_t our_seq = 0;
    void SetUp() override {
        NetTest::SetUp();
        up();
    }
    // A peer from source port `sport` completes the handshake; the host's next pass accepts it.
    void connect_peer(uint16_t sport) {
        // The peer's SYN is number 10, so its data starts at 11. The poll makes the host's SYN+ACK
        // available to read before the final ACK is built.
        deliver(tcp_frame(sport, 7777, 10, 0, kSyn));
        eth_poll();
        for (Sent& s : sent()) {
            if (s.flags() == (kSyn | kAck)) our_seq = s.seq() + 1;
        }
        deliver(tcp_frame(sport, 7777, 11, our_seq, kAck));
    }
    // `offset` is the number of bytes this peer has sent before; the caller keeps count.
    void send_from(uint16_t sport, uint32_t offset, const std::string& bytes) {
        deliver(tcp_frame(sport, 7777, 11 + offset, our_seq, kAck | kPsh, bytes));
    }
};

TEST_F(LanTest, HostAcceptsAndSplitsLines) {
    net_host(7777);
    EXPECT_EQ(lan_status(), 2);
    connect_peer(4000);
    EXPECT_EQ(net_events(), "join 1");
    EXPECT_EQ(net_clients(), "1");
    // These are 17 bytes, which is why the next piece goes at offset 17. The carriage return is
    // dropped with the line feed, and "hal" is held back until its line ends.
    send_from(4000, 0, "hello\r\nworld\n\nhal");
    EXPECT_EQ(net_recv_from(), "1|hello");
    EXPECT_EQ(net_recv(), "world");
    EXPECT_EQ(net_recv(), "");  // the empty line
    send_from(4000, 17, "f\n");
    EXPECT_EQ(net_recv(), "half");
    // Nothing is left, and the result looks the same as for the empty line above.
    EXPECT_EQ(net_recv(), "");

    sent();
    // The line feed added to each message counts: 1399 bytes make a full segment of 1400, while
    // 1400 would make 1401 and are not sent at all.
    net_send(std::string(1399, 's'));
    net_send(std::string(1400, 's'));
    std::vector<Sent> out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].tcp_payload().size(), 1400u);

    // The peer has sent 17 + 2 = 19 bytes, so its FIN follows at that offset.
    deliver(tcp_frame(4000, 7777, 11 + 19, our_seq + 1400, kFin | kAck));
    EXPECT_EQ(net_events(), "leave 1");
    EXPECT_EQ(lan_status(), 1);
    EXPECT_EQ(lan_peer_count(), 0u);
}

TEST_F(LanTest, APeerWithoutLineFeedsIsDropped) {
    net_host(7777);
    connect_peer(4000);
    // Accepts the peer and discards its join event, so that the leave event stands alone later.
    net_events();
    std::string chunk(1000, 'z');
    uint32_t offset = 0;
    // 65 chunks make 65000 bytes, still under 65536; the 66th passes the limit. The bound of 80
    // ends the loop should the peer not be dropped.
    for (int i = 0; i < 80 && lan_peer_count() == 1; i++, offset += 1000) {
        send_from(4000, offset, chunk);
        net_recv();
    }
    EXPECT_EQ(lan_peer_count(), 0u);
    EXPECT_EQ(offset, 66000u);  // dropped once 64 KiB were pending
    EXPECT_EQ(net_events(), "leave 1");
    bool fin = false;
    for (Sent& s : sent()) fin = fin || (s.flags() & kFin);
    EXPECT_TRUE(fin);
    // Slot 0 is the listener and stays open.
    for (int i = 1; i < kTcpSlotCount; i++) EXPECT_EQ(tcp_slot(i).state, TcpState::Free);
}

TEST_F(LanTest, AJoinerPastTheEighthIsToldTheHostIsFullAndClosed) {
    net_host(7777);
    uint32_t first_seq = 0, eighth_seq = 0;
    for (uint16_t i = 0; i < 8; i++) {
        connect_peer(static_cast<uint16_t>(4000 + i));
        // Polling after each handshake accepts that peer before the next one comes, which gives
        // the ids 1 to 8 in port order.
        EXPECT_EQ(net_events(), "join " + std::to_string(i + 1));
        if (i == 0) first_seq = our_seq;
        eighth_seq = our_seq;
    }
    sent();
    connect_peer(4008);
    EXPECT_EQ(net_events(), "");
    uint16_t newcomer = 4008;
    // Takes the frames sent since the last call and marks a FIN in the text, so one comparison
    // covers both the line and whether the close comes after it.
    auto told = [&] {
        std::string text;
        for (Sent& s : sent()) {
            EXPECT_EQ(s.dport(), newcomer);  // the eight hear nothing of it
            text += s.tcp_payload() + (s.flags() & kFin ? "<FIN>" : "");
        }
        return text;
    };
    EXPECT_EQ(told(), "full\n");
    advance_us(1100000);
    net_events();
    EXPECT_EQ(told(), "full\n");  // not acknowledged: sent again, not closed yet
    // Acknowledges the 5 bytes of "full\n", which lets the host close.
    deliver(tcp_frame(4008, 7777, 11, our_seq + 5, kAck));
    net_events();
    EXPECT_EQ(told(), "<FIN>");
    EXPECT_EQ(lan_peer_count(), 8u);
    EXPECT_EQ(net_clients(), "1,2,3,4,5,6,7,8");
    int open = 0;
    for (int i = 0; i < kTcpSlotCount; i++) open += tcp_slot(i).state != TcpState::Free;
    EXPECT_EQ(open, 9);  // the eight and the listener
    // Back to the eighth peer's numbers, as the ninth handshake overwrote `our_seq`.
    our_seq = eighth_seq;
    send_from(4007, 0, "still here\n");
    EXPECT_EQ(net_recv_from(), "8|still here");

    // One that never acknowledges the line is closed when its time is out; a place
    // freeing meanwhile does not go to it.
    newcomer = 4009;
    connect_peer(newcomer);
    net_events();
    EXPECT_EQ(told(), "full\n");
    deliver(tcp_frame(4000, 7777, 11, first_seq, kFin | kAck));
    EXPECT_EQ(net_events(), "leave 1");
    // The place is free now, yet no join follows for the one that was turned away.
    EXPECT_EQ(net_events(), "");
    sent();
    advance_us(10000000);
    net_events();
    EXPECT_EQ(told(), "full\n<FIN>");
    open = 0;
    for (int i = 0; i < kTcpSlotCount; i++) open += tcp_slot(i).state != TcpState::Free;
    // Seven peers and the listener.
    EXPECT_EQ(open, 8);
}

TEST_F(LanTest, DiscoveryListsRecentAnnouncersAndStaysBounded) {
    EXPECT_EQ(net_discover(7778), "");
    // The line feed inside the announcement is listed as a space, which keeps one line for each
    // host.
    deliver(udp_frame(kPeerIp, 7778, 7778, Bytes{'r', 'o', 'o', 'm', '\n', '1'}));
    EXPECT_EQ(net_discover(7778), "10.0.0.5|room 1\n");
    advance_us(5000000);
    EXPECT_EQ(net_discover(7778), "");
    for (int i = 0; i < 300; i++) {
        deliver(udp_frame(Ipv4{10, 1, static_cast<uint8_t>(i / 250), static_cast<uint8_t>(i % 250)}, 7778, 7778, Bytes{'x'}));
        net_discover(7778);
        advance_us(1000);
    }
    EXPECT_LE(lan_heard_count(), kLanHeardMax);
    EXPECT_NE(net_discover(7778).find("10.1.1.49|x\n"), std::string::npos);  // the newest stays

    net_announce(7780, "hi\nthere");
    std::vector<Sent> out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].dport(), 7780);
    // The announcement itself goes out unchanged, line feed included.
    EXPECT_EQ(out[0].udp_payload(), "hi\nthere");
}

TEST_F(LanTest, TestLineAndJoinFailure) {
    EXPECT_EQ(net_test(7777),
              "TCP bind 0.0.0.0:7777: OK (host can listen)\nLAN IP (give to same-network joiners): 10.0.0.7\n");
    // No `peer` is set, so the SYN stays unanswered while the virtual clock runs the attempt out.
    net_join("10.0.0.5", 7777);  // nobody answers
    EXPECT_EQ(lan_status(), 0);
    EXPECT_EQ(lan_peer_count(), 0u);
}

}  // namespace
