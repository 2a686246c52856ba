#pragma once
// Pretty JSON text as the project document is written: members and elements on lines of
// their own, two blanks per level, empty arrays as "[]" on the key's line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace daw {

// A number as the document writes it: the shortest digits that read back as the same
// value of its own width, a whole number with ".0", exponents past 1e16 and below 1e-5
// ("1e21", "1.5e-7"), and null for NaN and the infinities. Every text is valid JSON.
void json_number(std::string& out, double x);
void json_number_f32(std::string& out, float x);
// A JSON string. Bytes that are not valid UTF-8 are written as U+FFFD, so the document
// always reads back.
void json_string(std::string& out, std::string_view text);

class JsonWriter {
public:
    JsonWriter() { out_.reserve(128); }
    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }
    // The start of an object member (one of the document's own plain keys); its value follows.
    void key(std::string_view k);
    // The start of an array element; its value follows.
    void element();
    void string(std::string_view s) { json_string(out_, s); }
    void number(double x) { json_number(out_, x); }
    void number_f32(float x) { json_number_f32(out_, x); }
    void integer(uint64_t n) { out_ += std::to_string(n); }
    void boolean(bool b) { out_ += b ? "true" : "false"; }
    std::string take() { return std::move(out_); }

private:
    void open(char c);
    void close(char c);
    void line_start();
    std::string out_;
    std::vector<bool> empty_;  // per open level: nothing written inside yet
};

}  // namespace daw
