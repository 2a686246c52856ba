#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace net {

// The package catalog in memory: one line per package, four fields (name, detail, file,
// description) ended by TAB, TAB, TAB and LF. Only bytes 0x20 to 0x7E are written into
// fields, and text past the capacity is dropped byte by byte.
constexpr size_t kCatalogMax = 16384;

struct Catalog {
    char text[kCatalogMax];
    size_t len;

    std::string_view view() const { return {text, len}; }
    void put(char c) {
        if (len < kCatalogMax) text[len++] = c;
    }
    // A field byte: only printable ASCII.
    void put_field(char c) {
        if (static_cast<uint8_t>(c) >= 0x20 && static_cast<uint8_t>(c) <= 0x7E) put(c);
    }
};

// Replace the catalog with the lines of a local repository's "/catalog.txt" (words
// separated by runs of spaces) or of the registry's JSON package list.
void catalog_from_text(Catalog& c, std::string_view body);
void catalog_from_json(Catalog& c, std::string_view body);
// Appends at most `max` bytes of the string value of `key` in one JSON object; the
// number of bytes appended.
size_t catalog_json_field(Catalog& c, std::string_view object, std::string_view key, size_t max);

// Lines held, a last line without LF included.
size_t catalog_line_count(const Catalog& c);
// Field i (0 to 3) of a line without its LF; empty when the line has fewer fields.
std::string_view catalog_field(std::string_view line, int i);
// The first line whose name field is exactly `name`, without its LF; empty when none.
std::string_view catalog_find(const Catalog& c, std::string_view name);

// The version in a registry package record: the text of the first "version" key that a
// run of blanks and colons joins to a string; none when no such key is there.
std::optional<std::string_view> registry_version(std::string_view record);

}  // namespace net
