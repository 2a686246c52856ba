#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace net {

// Protection state of one direction: ChaCha20-Poly1305 key, record counter, IV.
struct TlsTrafficKeys {
    uint8_t key[32];
    uint64_t seq;
    uint8_t iv[12];
};

// What a finished handshake hands to the reader and writer of application data. The
// server's traffic secret stays so that a KeyUpdate can step its keys.
struct TlsSession {
    TlsTrafficKeys client_keys;
    TlsTrafficKeys server_keys;
    size_t read_pos;  // first unprocessed byte of the receive buffer
    size_t fill;      // valid bytes in it
    uint8_t server_secret[32];
};

constexpr size_t kTlsTxSize = 4096;
constexpr size_t kTlsRxSize = 65536;
constexpr size_t kTlsMaxRecordBody = 18432;
constexpr size_t kTlsMaxSealPlain = kTlsTxSize - 22;
constexpr size_t kTlsRequestPiece = 1378;  // a sealed piece fills one 1,400-byte segment

// The shared buffers of the one TLS connection: what is sealed goes to `tx`, what
// arrives collects in `rx`; `stage` holds one record body while it is opened.
struct TlsBuffers {
    uint8_t tx[kTlsTxSize];
    uint8_t rx[kTlsRxSize];
    uint8_t stage[kTlsMaxRecordBody];
};
TlsBuffers& tls_buffers();

// Seals plaintext (at most kTlsMaxSealPlain bytes) as one record at the start of the
// transmit buffer; gives the record length (plaintext + 22).
size_t tls_record_seal(TlsTrafficKeys& keys, uint8_t inner_type, const uint8_t* plain, size_t len);

struct TlsOpened {
    bool ok;
    uint8_t inner_type;
    size_t len;  // plaintext bytes at the start of the body
};
// Opens a record body in place.
TlsOpened tls_record_open(TlsTrafficKeys& keys, const uint8_t header[5], uint8_t* body, size_t len);

// Collects the server's application data into dest, from the session's read position on.
// A close_notify, or the peer going quiet between records, ends the answer; a record that
// does not open, is too large or is cut off, bytes that are no record, or an alert (also
// one in the clear) end it with an error text. With
// `whole`, the answer also ends once whole(dest, written) holds, and quiet ends nothing:
// the read waits for the deadline (tls_set_deadline) unless the peer closes.
enum class TlsEnd : uint8_t {
    closed,        // quiet, or the connection closed, between records
    close_notify,  // the server's orderly close
    whole,         // `whole` said so
};
struct TlsReadResult {
    size_t written;
    std::string error;  // empty: the answer ended as `end` says
    TlsEnd end = TlsEnd::closed;
};
using TlsAnswerWhole = bool (*)(const uint8_t* answer, size_t n);
// Each read of the connection waits at most wait_us for bytes.
constexpr uint64_t kTlsReadWaitUs = 6000000;
TlsReadResult tls_read_app_data(TlsSession& session, uint8_t* dest, size_t cap, TlsAnswerWhole whole = nullptr,
                                uint64_t wait_us = kTlsReadWaitUs);
// When a write to the server failed (it closed): why, if the bytes it sent after the
// handshake say so, read without waiting: its alert, a record that does not open, bytes
// that are no record. Empty when they say nothing (none came, or an answer).
std::string tls_server_last_word(TlsSession& session);

// The name of a TLS alert description (RFC 8446 section 6), "alert N" when unknown.
std::string tls_alert_name(uint8_t description);
// The error text when the request's time limit ended a read.
constexpr const char* kTlsTimeLimit = "time limit reached";

}  // namespace net
