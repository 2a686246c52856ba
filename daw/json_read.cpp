#include "daw/json_read.h"

#include <cmath>
#include <limits>

#include "base/utf8.h"
#include "daw/json_write.h"
#include "runtime/number_text.h"

namespace daw {

namespace {

bool is_ws(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
// Some JSON value other than a string begins at the front of `rest`.
bool starts_value(std::string_view rest) {
    int c = rest.empty() ? -1 : static_cast<unsigned char>(rest[0]);
    if (c == '[' || c == '{' || c == '-' || is_digit(c)) return true;
    return rest.starts_with("true") || rest.starts_with("false") || rest.starts_with("null");
}
int hex_value(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr const char* kEofValue = "EOF while parsing a value";
constexpr const char* kEofString = "EOF while parsing a string";
constexpr const char* kEofList = "EOF while parsing a list";
constexpr const char* kEofObject = "EOF while parsing an object";

}  // namespace

void JsonReader::error_place(size_t& line, size_t& column) const {
    line = 1;
    size_t line_start = 0;
    for (size_t i = 0; i < error_pos_ && i < text_.size(); i++) {
        if (text_[i] == '\n') {
            line++;
            line_start = i + 1;
        }
    }
    column = error_pos_ - line_start;
}

bool JsonReader::fail(std::string message) {
    if (!failed_) {
        failed_ = true;
        error_pos_ = pos_;
        message_ = std::move(message);
    }
    return false;
}

bool JsonReader::fail_here(std::string message) {
    if (!at_end()) pos_++;
    return fail(std::move(message));
}

void JsonReader::skip_ws() {
    while (!at_end() && is_ws(peek())) pos_++;
}

bool JsonReader::value_start() {
    if (failed_) return false;
    skip_ws();
    if (at_end()) return fail(kEofValue);
    return true;
}

bool JsonReader::read_ident(std::string_view word) {
    for (char want : word) {
        if (at_end()) return fail(kEofValue);
        if (text_[pos_] != want) return fail_here("expected ident");
        pos_++;
    }
    return true;
}

bool JsonReader::read_number(Scalar& out) {
    size_t start = pos_;
    bool negative = peek() == '-';
    if (negative) pos_++;
    bool whole = true;
    auto digits = [&]() {
        if (at_end()) return fail(kEofValue);
        if (!is_digit(peek())) return fail_here("invalid number");
        while (is_digit(peek())) pos_++;
        return true;
    };
    if (peek() == '0') {
        pos_++;
        if (is_digit(peek())) return fail_here("invalid number");
    } else if (!digits()) {
        return false;
    }
    if (peek() == '.') {
        pos_++;
        whole = false;
        if (!digits()) return false;
    }
    if (peek() == 'e' || peek() == 'E') {
        pos_++;
        whole = false;
        if (peek() == '+' || peek() == '-') pos_++;
        if (!digits()) return false;
    }
    std::string_view token = text_.substr(start, pos_ - start);
    if (whole) {
        // Whole numbers stay integers while they fit 64 bits.
        uint64_t magnitude = 0;
        bool fits = true;
        for (char c : token.substr(negative ? 1 : 0)) {
            auto d = static_cast<uint64_t>(c - '0');
            if (magnitude > (std::numeric_limits<uint64_t>::max() - d) / 10) {
                fits = false;
                break;
            }
            magnitude = magnitude * 10 + d;
        }
        if (fits && !negative) {
            out.kind = Kind::UInt;
            out.u = magnitude;
            return true;
        }
        if (fits && magnitude <= uint64_t{1} << 63) {
            out.kind = Kind::Int;
            out.i = magnitude == uint64_t{1} << 63 ? std::numeric_limits<int64_t>::min()
                                                    : -static_cast<int64_t>(magnitude);
            return true;
        }
    }
    double value = 0;
    runtime::parse_decimal(token, value);
    if (!std::isfinite(value)) return fail("number out of range");
    out.kind = Kind::Float;
    out.f = value;
    return true;
}

bool JsonReader::read_hex4(uint32_t& out) {
    out = 0;
    for (int k = 0; k < 4; k++) {
        if (at_end()) return fail(kEofString);
        int h = hex_value(peek());
        if (h < 0) return fail_here("invalid escape");
        pos_++;
        out = out * 16 + static_cast<uint32_t>(h);
    }
    return true;
}

// After the opening quote; reads up to and with the closing quote.
bool JsonReader::read_string_body(std::string& out) {
    out.clear();
    for (;;) {
        size_t run = pos_;
        while (!at_end()) {
            int c = peek();
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
            pos_++;
        }
        out.append(text_.substr(run, pos_ - run));
        if (at_end()) return fail(kEofString);
        int c = peek();
        if (c == '"') {
            pos_++;
            return true;
        }
        if (c < 0x20) return fail_here("control character (\\u0000-\\u001F) found while parsing a string");
        if (c >= 0x80) {
            base::Utf8Char u = base::utf8_decode(text_, pos_);
            if (u.length == 0) return fail_here("invalid unicode code point");
            out.append(text_.substr(pos_, u.length));
            pos_ += u.length;
            continue;
        }
        pos_++;  // the backslash
        if (at_end()) return fail(kEofString);
        char e = text_[pos_];
        const char* simple = nullptr;
        switch (e) {
            case '"': simple = "\""; break;
            case '\\': simple = "\\"; break;
            case '/': simple = "/"; break;
            case 'b': simple = "\b"; break;
            case 'f': simple = "\f"; break;
            case 'n': simple = "\n"; break;
            case 'r': simple = "\r"; break;
            case 't': simple = "\t"; break;
            case 'u': break;
            default: return fail_here("invalid escape");
        }
        pos_++;
        if (simple) {
            out += simple;
            continue;
        }
        uint32_t cp;
        if (!read_hex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("invalid unicode code point");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (pos_ + 1 >= text_.size()) {
                pos_ = text_.size();
                return fail(kEofString);
            }
            if (text_[pos_] != '\\' || text_[pos_ + 1] != 'u') return fail_here("unexpected end of hex escape");
            pos_ += 2;
            uint32_t low;
            if (!read_hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return fail("lone leading surrogate in hex escape");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        base::utf8_append(out, cp);
    }
}

// A scalar at the cursor (white space already passed); brackets are not scalars.
bool JsonReader::read_scalar(Scalar& out) {
    switch (peek()) {
        case 'n':
            out.kind = Kind::Null;
            return read_ident("null");
        case 't':
            out.kind = Kind::Bool;
            out.b = true;
            return read_ident("true");
        case 'f':
            out.kind = Kind::Bool;
            out.b = false;
            return read_ident("false");
        case '"':
            pos_++;
            out.kind = Kind::String;
            return read_string_body(out.s);
        default:
            if (peek() == '-' || is_digit(peek())) return read_number(out);
            return fail_here("expected value");
    }
}

std::string JsonReader::found_text(const Scalar& s) const {
    switch (s.kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return std::string("boolean `") + (s.b ? "true" : "false") + "`";
        case Kind::Int: return "integer `" + std::to_string(s.i) + "`";
        case Kind::UInt: return "integer `" + std::to_string(s.u) + "`";
        case Kind::Float: {
            std::string t = "floating point `";
            json_number(t, s.f);
            return t + "`";
        }
        case Kind::String: return "string \"" + s.s + "\"";
    }
    return "";
}

bool JsonReader::invalid_type(const char* expected) {
    if (!value_start()) return false;
    std::string found;
    if (peek() == '[' || peek() == '{') {
        found = peek() == '[' ? "sequence" : "map";
        pos_++;
    } else {
        Scalar s;
        if (!read_scalar(s)) return false;
        found = found_text(s);
    }
    return fail("invalid type: " + found + ", expected " + expected);
}

bool JsonReader::read_string(std::string& out) {
    if (!value_start()) return false;
    if (peek() != '"') return invalid_type("a string");
    pos_++;
    return read_string_body(out);
}

bool JsonReader::read_bool(bool& out) {
    if (!value_start()) return false;
    if (peek() != 't' && peek() != 'f') return invalid_type("a boolean");
    Scalar s;
    if (!read_scalar(s)) return false;
    out = s.b;
    return true;
}

bool JsonReader::read_f64(double& out, const char* expected) {
    if (!value_start()) return false;
    if (peek() != '-' && !is_digit(peek())) return invalid_type(expected);
    Scalar s;
    if (!read_number(s)) return false;
    out = s.kind == Kind::UInt  ? static_cast<double>(s.u)
          : s.kind == Kind::Int ? static_cast<double>(s.i)
                                : s.f;
    return true;
}

bool JsonReader::read_f32(float& out) {
    double d;
    if (!read_f64(d, "f32")) return false;
    // Round to nearest as the hardware does; from half an ulp above the largest float
    // on, that is an infinity (a plain cast of such a value is undefined).
    constexpr double kOverflow = 0x1.ffffffp127;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    if (std::fabs(d) >= kOverflow) out = d > 0 ? kInf : -kInf;
    else out = static_cast<float>(d);
    return true;
}

bool JsonReader::read_uint(uint64_t max, const char* expected, uint64_t& out) {
    if (!value_start()) return false;
    if (peek() != '-' && !is_digit(peek())) return invalid_type(expected);
    Scalar s;
    if (!read_number(s)) return false;
    if (s.kind == Kind::Float) return fail("invalid type: " + found_text(s) + ", expected " + expected);
    if (s.kind == Kind::Int || s.u > max) return fail("invalid value: " + found_text(s) + ", expected " + expected);
    out = s.u;
    return true;
}

bool JsonReader::open() {
    if (depth_ >= kJsonMaxDepth) return fail_here("recursion limit exceeded");
    pos_++;
    depth_++;
    return true;
}

char JsonReader::peek_open() {
    if (!value_start()) return 0;
    return peek() == '[' || peek() == '{' ? static_cast<char>(peek()) : 0;
}

bool JsonReader::open_array(const char* expected) {
    if (!value_start()) return false;
    if (peek() != '[') return invalid_type(expected);
    return open();
}

bool JsonReader::open_object(const char* expected) {
    if (!value_start()) return false;
    if (peek() != '{') return invalid_type(expected);
    return open();
}

int JsonReader::array_next(bool& first) {
    if (failed_) return -1;
    skip_ws();
    if (at_end()) return fail(kEofList), -1;
    int c = peek();
    if (c == ']') {
        pos_++;
        depth_--;
        return 0;
    }
    if (first) {
        first = false;
        return 1;
    }
    if (c != ',') return fail_here("expected `,` or `]`"), -1;
    pos_++;
    skip_ws();
    if (at_end()) return fail(kEofValue), -1;
    if (peek() == ']') return fail_here("trailing comma"), -1;
    return 1;
}

bool JsonReader::array_end() {
    if (failed_) return false;
    skip_ws();
    if (at_end()) return fail(kEofList);
    if (peek() != ']') return fail_here("trailing characters");
    pos_++;
    depth_--;
    return true;
}

int JsonReader::object_next(bool& first, std::string& key) {
    if (failed_) return -1;
    skip_ws();
    if (at_end()) return fail(kEofObject), -1;
    int c = peek();
    if (c == '}') {
        pos_++;
        depth_--;
        return 0;
    }
    if (!first) {
        if (c != ',') return fail_here("expected `,` or `}`"), -1;
        pos_++;
        skip_ws();
        if (at_end()) return fail(kEofObject), -1;
        c = peek();
        if (c == '}') return fail_here("trailing comma"), -1;
    }
    first = false;
    if (c != '"') return fail_here(starts_value(text_.substr(pos_)) ? "key must be a string" : "expected `\"`"), -1;
    pos_++;
    return read_string_body(key) ? 1 : -1;
}

bool JsonReader::colon() {
    if (failed_) return false;
    skip_ws();
    if (at_end()) return fail(kEofObject);
    if (peek() != ':') return fail_here("expected `:`");
    pos_++;
    return true;
}

void JsonReader::skip_value() {
    if (!value_start()) return;
    int c = peek();
    if (c == '[') {
        if (!open()) return;
        bool first = true;
        while (array_next(first) == 1) skip_value();
    } else if (c == '{') {
        if (!open()) return;
        bool first = true;
        std::string key;
        while (object_next(first, key) == 1) {
            if (!colon()) return;
            skip_value();
        }
    } else {
        Scalar s;
        read_scalar(s);
    }
}

bool JsonReader::finish() {
    if (failed_) return false;
    skip_ws();
    if (!at_end()) return fail_here("trailing characters");
    return true;
}

}  // namespace daw
