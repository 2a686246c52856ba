// The network builtins: 11 alias names, then 20 names that read their arguments here
// and call the network subsystem's operation of the same name.
#include <string>

#include "base/f64_int.h"
#include "net/http.h"
#include "net/lan.h"
#include "runtime/builtin_args.h"
#include "runtime/builtins.h"
#include "runtime/name_table.h"

using namespace base;

namespace runtime {

namespace {

// clang-format off
enum class Net : uint8_t {
    // These ids overlap those of the core builtins, where 0 is abs and here net_host, so an id
    // means something only together with the family that gave it out.
    Host, Join, Send, SendTo, Recv, RecvFrom, Events, Clients, ClientCount, Status, Close,
    Test, Announce, AnnounceStop, Discover, HttpGet, HttpGetStatus, HttpPostAsync, HttpJobPoll,
    UrlDecode
};

// Hosting, joining and testing default to the first port, announcing and discovering to the
// second. Two programs that leave the port out therefore meet on the same one.
constexpr uint16_t kLanPort = 7777;
constexpr uint16_t kAnnouncePort = 7778;

// One name for each enumerator; the table of aliases below leads to the same ids.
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

Value run_net(Net id, const Value* args, uint64_t count) {
    // Each use makes a temporary that lives until the network call it is passed to has returned.
    auto text = [&](uint64_t i) { return TextArg(args, count, i); };
    switch (id) {
        case Net::Host:
            // A case that ends in break gives the program none, from the return after the switch.
            net::net_host(arg_port(args, count, 0, kLanPort));
            break;
        case Net::Join:
            // Without arguments the join goes to this machine's own loopback address. With an
            // address but no port, only the port takes its default.
            if (count == 0) {
                net::net_join("127.0.0.1", kLanPort);
            } else {
                net::net_join(text(0), arg_port(args, count, 1, kLanPort));
            }
            break;
        case Net::Send:
            net::net_send(text(0));
            break;
        case Net::SendTo:
            // The peer's number comes first and the text second. A missing, negative or NaN number
            // becomes peer 0.
            net::net_send_to(f64_to_int<uint64_t>(arg_number(args, count, 0, 0)), text(1));
            break;
        case Net::Recv:
            return make_string(net::net_recv());
        case Net::RecvFrom:
            return make_string(net::net_recv_from());
        case Net::Events:
            return make_string(net::net_events());
        case Net::Clients:
            return make_string(net::net_clients());
        case Net::ClientCount:
            return Value::number(static_cast<double>(net::lan_peer_count()));
        case Net::Status:
            // The poll has to come first, so that the status returned is the one that holds after
            // it.
            net::lan_poll();
            return Value::number(net::lan_status());
        case Net::Close:
            net::net_close();
            break;
        case Net::Test:
            return make_string(net::net_test(arg_port(args, count, 0, kLanPort)));
        case Net::Announce:
            net::net_announce(arg_port(args, count, 0, kAnnouncePort), text(1));
            break;
        case Net::AnnounceStop:
            net::net_announce_stop();
            break;
        case Net::Discover:
            return make_string(net::net_discover(arg_port(args, count, 0, kAnnouncePort)));
        case Net::HttpGet:
            // The program gets the body alone, so a failed request cannot be told from an empty
            // page by this value.
            return make_string(net::http_request("GET", text(0), "", "").body);
        case Net::HttpGetStatus:
            // Takes no argument and sends nothing: it reads the last status the http code holds,
            // so it belongs after the request it asks about.
            return Value::number(net::http_last_status());
        case Net::HttpPostAsync: {
            // Named, not a temporary, because ct may be a view of its text and is still needed in
            // the call below.
            TextArg type(args, count, 2);
            // The count decides, not the content: an empty third argument is passed on as it is,
            // and JSON is assumed only when the argument is left out.
            std::string_view ct = count > 2 ? type.text() : "application/json";
            return make_string(net::http_post_async(text(0).text(), text(1).text(), ct));
        }
        case Net::HttpJobPoll:
            return make_string(net::http_job_poll(text(0).text()));
        case Net::UrlDecode:
            return make_string(net::url_decode(text(0).text()));
    }
    return Value::none();
}

}  // namespace

// The plain names are tried first, then the aliases. Both tables hold Net ids, so the caller
// cannot tell, and need not know, which one matched. Neither gives -1, while 0 is a real id.
int builtin_net_find(const char* name, uint64_t len) {
    const NameEntry<Net>* e = find_name(kNetNames, name, len);
    if (!e) e = find_name(kNetAliases, name, len);
    return e ? static_cast<int>(e->id) : -1;
}

// The id must be one from builtin_net_find, as the cast does not check it.
Value builtin_net_run(int id, const Value* args, uint64_t count) { return run_net(static_cast<Net>(id), args, count); }

}  // namespace runtime
