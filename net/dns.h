#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "net/wire.h"

namespace net {

// A strict dotted quad: four parts of an optional "+" and 1+ digits, each 0..255.
std::optional<Ipv4> parse_ipv4(std::string_view text);
// A dotted quad as is, else an A record asked of the DHCP server's DNS, 8.8.8.8 and
// 10.0.2.3 in turn (1.5 s each): silence or a server failure moves on, a reply that the
// name does not exist or has no address ends the lookup. No cache.
std::optional<Ipv4> resolve_host(std::string_view name);

// The same lookup, telling a settled "no" (the name has no address, or cannot be asked)
// from no answer at all, which a second lookup may mend (a lost reply).
enum class Lookup : uint8_t { Found, NoAddress, NoAnswer };
struct Resolved {
    Lookup status;
    Ipv4 address;
};
Resolved lookup_host(std::string_view name);
// The first A record's address in a reply of `length` bytes.
std::optional<Ipv4> dns_answer(const uint8_t* reply, size_t length);
// Whether a reply without an address settles the lookup: NXDOMAIN, or a well-formed
// NOERROR reply with no A record (NODATA).
bool dns_reply_final(const uint8_t* reply, size_t length);

}  // namespace net
