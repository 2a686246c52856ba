#include "daw/json_write.h"

#include <cmath>

#include "base/utf8.h"
#include "runtime/number_text.h"

namespace daw {

namespace {

// Digits placed as the document writes them; `digits` holds at least one digit.
void place_digits(std::string& out, bool negative, const runtime::ShortestDigits& d) {
    if (negative) out += '-';
    std::string_view digits(d.digits, d.count);
    int k = d.point;  // value = 0.digits × 10^k
    if (k > 0 && k <= 16) {
        if (k >= d.count) {
            out += digits;
            out.append(static_cast<size_t>(k - d.count), '0');
            out += ".0";
        } else {
            out += digits.substr(0, k);
            out += '.';
            out += digits.substr(k);
        }
    } else if (k <= 0 && k > -5) {
        out += "0.";
        out.append(static_cast<size_t>(-k), '0');
        out += digits;
    } else {
        out += digits[0];
        if (d.count > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += std::to_string(k - 1);
    }
}

// Zero, whole numbers below 1e15 and the non-finite values, which need no digit search;
// false for the rest.
bool simple_number(std::string& out, double x) {
    if (!std::isfinite(x)) {
        out += "null";
        return true;
    }
    if (x == 0) {
        out += std::signbit(x) ? "-0.0" : "0.0";
        return true;
    }
    char whole[runtime::kWholeTextMax];
    size_t n = runtime::whole_number_text(whole, x);
    if (n == 0) return false;
    out.append(whole, n);
    out += ".0";
    return true;
}

}  // namespace

void json_number(std::string& out, double x) {
    if (!simple_number(out, x)) place_digits(out, std::signbit(x), runtime::shortest_digits(x));
}

void json_number_f32(std::string& out, float x) {
    if (!simple_number(out, x)) place_digits(out, std::signbit(x), runtime::shortest_digits_f32(x));
}



void json_string(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            base::Utf8Char u = base::utf8_decode(text, i);
            if (u.length == 0) {
                out += "\xEF\xBF\xBD";  // U+FFFD for a byte that starts no character
                i++;
            } else {
                out.append(text.substr(i, u.length));
                i += u.length;
            }
            continue;
        }
        i++;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void JsonWriter::line_start() {
    out_ += '\n';
    out_.append(2 * empty_.size(), ' ');
}

void JsonWriter::key(std::string_view k) {
    element();
    out_ += '"';  // the document's own keys: nothing to escape
    out_ += k;
    out_ += "\": ";
}

void JsonWriter::element() {
    if (!empty_.back()) out_ += ',';
    empty_.back() = false;
    line_start();
}

void JsonWriter::open(char c) {
    out_ += c;
    empty_.push_back(true);
}

void JsonWriter::close(char c) {
    bool was_empty = empty_.back();
    empty_.pop_back();
    if (!was_empty) line_start();
    out_ += c;
}

}  // namespace daw
