// DNS replies, DHCP replies and HTTP answers (status, framing, chunked bodies) from
// arbitrary bytes (the first byte picks which): no crash and no read past the reply.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/dhcp.h"
#include "net/dns.h"
#include "net/http.h"
#include "net/http_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // A copy of exactly the rest, so that a read past it is caught.
    std::vector<uint8_t> rest(data + 1, data + size);
    switch (data[0] % 3) {
        case 0:
            net::dns_answer(rest.data(), rest.size());
            net::dns_reply_final(rest.data(), rest.size());
            break;
        case 1:
            if (rest.size() >= 50) net::dhcp_parse(rest.data(), rest.size(), net::get32(rest.data() + 46));
            break;
        default: {
            net::HttpResult r = net::http_parse_answer(rest.data(), rest.size());
            if (r.body.size() > 3 * rest.size()) __builtin_trap();
            net::http_answer_progress(rest.data(), rest.size());
            net::HttpChecked c = net::http_check_answer(rest.data(), rest.size(), data[0] & 0x80, data[0] & 0x40);
            if (c.result.body.size() > 3 * rest.size()) __builtin_trap();
            break;
        }
    }
    return 0;
}
