// The network builtins: 11 alias names, then 20 names that read their arguments here
// and call the network subsystem's operation of the same name.
#include <string>

#include "runtime/builtin_args.h"
#include "runtime/builtins.h"
#include "runtime/f64_int.h"
#include "runtime/name_table.h"

// The network subsystem's operations. Weak until net/ provides them: a missing one
// answers like a network that is not there (nothing happens, texts are empty, numbers 0).
void net_host(uint16_t port) __attribute__((weak));
void net_join(std::string_view host, uint16_t port) __attribute__((weak));
void net_send(std::string_view text) __attribute__((weak));
void net_send_to(uint64_t peer, std::string_view text) __attribute__((weak));
std::string net_recv() __attribute__((weak));
std::string net_recv_from() __attribute__((weak));
std::string net_events() __attribute__((weak));
std::string net_clients() __attribute__((weak));
void lan_poll() __attribute__((weak));
uint8_t lan_status() __attribute__((weak));
uint64_t lan_peer_count() __attribute__((weak));
void net_close() __attribute__((weak));
std::string net_test(uint16_t port) __attribute__((weak));
void net_announce(uint16_t port, std::string_view text) __attribute__((weak));
void net_announce_stop() __attribute__((weak));
std::string net_discover(uint16_t port) __attribute__((weak));
struct HttpAnswer {
    uint16_t status;
    std::string body;
};
HttpAnswer http_request(std::string_view method, std::string_view url, std::string_view body,
                        std::string_view content_type) __attribute__((weak));
uint16_t http_last_status() __attribute__((weak));
std::string http_post_async(std::string_view url, std::string_view body,
                            std::string_view content_type) __attribute__((weak));
std::string http_job_poll(std::string_view job) __attribute__((weak));
std::string url_decode(std::string_view text) __attribute__((weak));

namespace {

// clang-format off
enum class Net : uint8_t {
    Host, Join, Send, SendTo, Recv, RecvFrom, Events, Clients, ClientCount, Status, Close,
    Test, Announce, AnnounceStop, Discover, HttpGet, HttpGetStatus, HttpPostAsync, HttpJobPoll,
    UrlDecode
};

constexpr uint16_t kLanPort = 7777;
constexpr uint16_t kAnnouncePort = 7778;

constexpr auto kNetNames = sorted_names<Net>(std::array<NameEntry<Net>, 20>{{
    {"net_host", Net::Host}, {"net_join", Net::Join}, {"net_send", Net::Send},
    {"net_send_to", Net::SendTo}, {"net_recv", Net::Recv}, {"net_recv_from", Net::RecvFrom},
    {"net_events", Net::Events}, {"net_clients", Net::Clients},
    {"net_client_count", Net::ClientCount}, {"net_status", Net::Status},
    {"net_close", Net::Close}, {"net_test", Net::Test}, {"net_announce", Net::Announce},
    {"net_announce_stop", Net::AnnounceStop}, {"net_discover", Net::Discover},
    {"http_get", Net::HttpGet}, {"http_get_status", Net::HttpGetStatus},
    {"http_post_async", Net::HttpPostAsync}, {"http_job_poll", Net::HttpJobPoll},
    {"url_decode", Net::UrlDecode},
}});

// Thai and Korean names of some network builtins. Compared as bytes: an alias is valid
// UTF-8, so a name that is not never equals one.
constexpr auto kNetAliases = sorted_names<Net>(std::array<NameEntry<Net>, 11>{{
    {"เน็ตโฮสต์", Net::Host}, {"เน็ตสถานะ", Net::Status}, {"เน็ตค้นหา", Net::Discover},
    {"เน็ตทดสอบ", Net::Test}, {"เน็ตจอย", Net::Join}, {"เน็ตส่ง", Net::Send},
    {"เน็ตรับ", Net::Recv}, {"เว็บรับ", Net::HttpGet}, {"เน็ตหยุดประกาศ", Net::AnnounceStop},
    {"เน็ตประกาศ", Net::Announce}, {"연결종료", Net::Close},
}});
// clang-format on

template <class F, class... A>
Value text_of(F* op, A&&... a) {
    return make_string(op ? op(std::forward<A>(a)...) : std::string());
}

Value run_net(Net id, const Value* args, uint64_t count) {
    auto text = [&](uint64_t i) { return TextArg(args, count, i); };
    switch (id) {
        case Net::Host:
            if (net_host) net_host(arg_port(args, count, 0, kLanPort));
            break;
        case Net::Join:
            if (!net_join) break;
            if (count == 0) {
                net_join("127.0.0.1", kLanPort);
            } else {
                net_join(text(0), arg_port(args, count, 1, kLanPort));
            }
            break;
        case Net::Send:
            if (net_send) net_send(text(0));
            break;
        case Net::SendTo:
            if (net_send_to) {
                net_send_to(f64_to_int<uint64_t>(arg_number(args, count, 0, 0)), text(1));
            }
            break;
        case Net::Recv:
            return text_of(net_recv);
        case Net::RecvFrom:
            return text_of(net_recv_from);
        case Net::Events:
            return text_of(net_events);
        case Net::Clients:
            return text_of(net_clients);
        case Net::ClientCount:
            return Value::number(lan_peer_count ? static_cast<double>(lan_peer_count()) : 0);
        case Net::Status:
            if (lan_poll) lan_poll();
            return Value::number(lan_status ? lan_status() : 0);
        case Net::Close:
            if (net_close) net_close();
            break;
        case Net::Test:
            return text_of(net_test, arg_port(args, count, 0, kLanPort));
        case Net::Announce:
            if (net_announce) net_announce(arg_port(args, count, 0, kAnnouncePort), text(1));
            break;
        case Net::AnnounceStop:
            if (net_announce_stop) net_announce_stop();
            break;
        case Net::Discover:
            return text_of(net_discover, arg_port(args, count, 0, kAnnouncePort));
        case Net::HttpGet:
            return make_string(http_request ? http_request("GET", text(0), "", "").body : "");
        case Net::HttpGetStatus:
            return Value::number(http_last_status ? http_last_status() : 0);
        case Net::HttpPostAsync: {
            TextArg type(args, count, 2);
            std::string_view ct = count > 2 ? type.text() : "application/json";
            return text_of(http_post_async, text(0).text(), text(1).text(), ct);
        }
        case Net::HttpJobPoll:
            return text_of(http_job_poll, text(0).text());
        case Net::UrlDecode:
            return text_of(url_decode, text(0).text());
    }
    return Value::none();
}

}  // namespace

BuiltinFamilyResult builtin_net_names(const char* name, uint64_t len, const Value* args,
                                      uint64_t count) {
    const NameEntry<Net>* e = find_name(kNetNames, name, len);
    if (!e) e = find_name(kNetAliases, name, len);
    if (!e) return {0, Value::none()};
    return {1, run_net(e->id, args, count)};
}
