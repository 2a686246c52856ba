// Ctrl-C typed while a console run waits: asleep, between frames, in a dialog, on the
// network. The clock is the test's (each pause of a wait moves it on by 1 ms) and
// Ctrl-C arrives on the serial line 1.25 s into the run: the run ends with
// "interrupted" within a few milliseconds of that (less than a frame), having printed nothing more, and a
// fetch it cut short says nothing of its own.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "kernel/uptime.h"
#include "lang/compile.h"
#include "lang/runner.h"
#include "net/net_config.h"
#include "net/tcp.h"
#include "tests/net/net_fixture.h"

using namespace net;

namespace {

class RunBreak : public NetTest {
protected:
    // A server at 10.0.0.5 that takes every connection and never says a word.
    void silent_server() {
        for (Sent& s : sent()) {
            if (s.type() == 0x0800 && s.proto() == 6 && s.flags() == kSyn)
                deliver(tcp_frame(s.dport(), s.sport(), 100, s.seq() + 1, kSyn | kAck));
        }
    }
    void gateway_known() {
        net_config().gateway_known = true;
        net_config().gateway_mac = kGatewayMac;
        net_config().dns = kGatewayIp;
    }
    // A console run of the source, in the execution form or on the plain walk over the
    // IR that the execution form must equal.
    static std::optional<std::string> run(const std::string& source, bool walk_ir) {
        if (!walk_ir) return lang::run_source(source);
        lang::CompileResult compiled = lang::compile_program(source, "");
        if (!compiled.ok) return compiled.error;
        std::optional<std::string> error;
        lang::RunRequest rq{"", {"eval"}, &compiled.program, &error};
        rq.walk_ir = true;
        rq.interruptible = true;
        lang::run_main(rq);
        if (error) return "vesk: " + *error;
        return std::nullopt;
    }
};

TEST_F(RunBreak, EveryWaitEndsOnCtrlCAtOnce) {
    struct Case {
        const char* name;
        std::string source;
        bool gateway_answers;  // whether the gateway's address is known (else asked for)
        bool server_accepts;   // 10.0.0.5 takes connections (else sends nothing)
        std::string printed;   // before the Ctrl-C
    } cases[] = {
        {"sleep loop", "while true { sleep_ms(100) }", true, false, ""},
        {"sleep by a function value", "bind nap = sleep_ms nap(5000)", true, false, ""},
        {"ticking printer", "while true { print(\"tick\") sleep_ms(500) }", true, false, "tick\ntick\ntick\n"},
        {"frame loop", "open_window(64, 48) while true { fill(0, 0, 0) present() sleep_ms(16) }", true, false, ""},
        {"file dialog", "open_window(64, 48) print(dlg_open(\"Pick\"))", true, false, ""},
        {"gateway lookup", "print(http_get(\"http://10.0.0.5/\"))", false, false, ""},
        {"connect", "print(http_get(\"http://10.0.0.5/\"))", true, false, ""},
        {"answer", "print(http_get(\"http://10.0.0.5/\"))", true, true, ""},
        {"tls handshake", "print(http_get(\"https://10.0.0.5/\"))", true, true, "tls: ClientHello sent\n"},
        {"name lookup", "print(http_get(\"http://silent.test/\"))", true, false, ""},
    };
    for (bool walk_ir : {false, true}) for (const Case& c : cases) {
        SCOPED_TRACE(walk_ir ? "on the IR walk" : "in the execution form");
        net::net_stack_reset();
        up();
        if (c.gateway_answers) gateway_known();
        uint64_t break_at = kernel::uptime_us() + 1250000, broke_at = 0;
        peer = [&] {
            advance_us(900);  // a millisecond a pause, with the fixture's own step
            if (c.server_accepts) silent_server();
            if (broke_at == 0 && kernel::uptime_us() >= break_at) {
                broke_at = kernel::uptime_us();
                board::host_serial_feed("\x03");
            }
            // A run still waiting a second after its Ctrl-C would wait for ever: fail now.
            if (broke_at != 0 && kernel::uptime_us() - broke_at > 1000000) {
                throw std::runtime_error(std::string(c.name) + ": still running a second after Ctrl-C; printed:\n" +
                                         board::host_console_take());
            }
        };
        board::host_console_take();
        std::optional<std::string> error =
            run("bind main = do { " + c.source + " print(\"after\") }", walk_ir);
        EXPECT_EQ(error, std::optional<std::string>("vesk: interrupted")) << c.name;
        ASSERT_NE(broke_at, 0u) << c.name;
        EXPECT_LT(kernel::uptime_us() - broke_at, 5000u) << c.name;
        EXPECT_EQ(board::host_console_take(), c.printed) << c.name;
    }
    peer = nullptr;
}

}  // namespace
