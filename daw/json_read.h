#pragma once
// A JSON reader over text held in memory, read value by value as the caller expects it,
// so a wrong type is reported where it is met. Every failure leaves one message and the
// byte offset where reading stopped; the first failure sticks and later calls do nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace daw {

// Containers may nest this deep, the root counting as the first level.
constexpr int kJsonMaxDepth = 127;

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    bool failed() const { return failed_; }
    const std::string& message() const { return message_; }
    // Line (from 1) and column (bytes of that line read so far) where reading stopped.
    void error_place(size_t& line, size_t& column) const;

    // Typed values; `expected` names the wanted type in an invalid-type message.
    bool read_string(std::string& out);
    bool read_bool(bool& out);
    bool read_f64(double& out, const char* expected = "f64");
    // Narrowed to single precision; beyond its range the result is an infinity.
    bool read_f32(float& out);
    bool read_uint(uint64_t max, const char* expected, uint64_t& out);
    void skip_value();

    // Containers. open_* consume the bracket when it is there and fail with an invalid-type
    // message naming `expected` otherwise; peek_open tells which bracket comes without
    // reading it (0 for anything else or a failure, which is then reported).
    char peek_open();
    // Reads the bracket peek_open saw, one level deeper.
    bool enter() { return open(); }
    bool open_array(const char* expected);
    bool open_object(const char* expected);
    // After the opening bracket or an element: 1 when an element follows, 0 when the
    // array ended (bracket read), -1 on a failure.
    int array_next(bool& first);
    // The end of an array whose elements are all read: the bracket, or "trailing characters".
    bool array_end();
    // After the opening brace or a member's value: 1 with the key read (its colon is
    // read by colon()), 0 at the end of the object, -1 on a failure.
    int object_next(bool& first, std::string& key);
    bool colon();
    // Only white space may follow the root value.
    bool finish();

    bool fail(std::string message);       // at the current offset
    bool fail_here(std::string message);  // at the offset after the byte at the cursor
    // "invalid type: FOUND, expected EXPECTED" for the value at the cursor (read over
    // when it is a scalar, so its own syntax errors come first).
    bool invalid_type(const char* expected);

private:
    enum class Kind : uint8_t { Null, Bool, Int, UInt, Float, String };
    struct Scalar {
        Kind kind = Kind::Null;
        bool b = false;
        int64_t i = 0;
        uint64_t u = 0;
        double f = 0;
        std::string s;
    };
    void skip_ws();
    bool at_end() const { return pos_ >= text_.size(); }
    int peek() const { return at_end() ? -1 : static_cast<unsigned char>(text_[pos_]); }
    bool value_start();
    bool read_scalar(Scalar& out);
    bool read_ident(std::string_view word);
    bool read_number(Scalar& out);
    bool read_string_body(std::string& out);
    bool read_hex4(uint32_t& out);
    bool open();  // the bracket at the cursor, one level deeper
    std::string found_text(const Scalar& s) const;

    std::string_view text_;
    size_t pos_ = 0;
    int depth_ = 0;
    bool failed_ = false;
    size_t error_pos_ = 0;
    std::string message_;
};

}  // namespace daw
