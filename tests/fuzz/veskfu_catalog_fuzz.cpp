// The catalog scans and the answer readers: any text as a local catalog, a registry
// JSON list, one JSON object, a package record, a repo file and both roads' answers.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "net/veskfu_catalog.h"
#include "net/veskfu_transport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static net::Catalog c;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    net::catalog_from_text(c, text);
    net::catalog_line_count(c);
    net::catalog_find(c, "tool");
    net::catalog_from_json(c, text);
    net::catalog_field(c.view(), 3);
    c.len = 0;
    net::catalog_json_field(c, text, "name", 48);
    net::registry_version(text);
    net::parse_repo_addr(text);
    std::vector<uint8_t> buf(64);
    std::vector<uint8_t> answer(data, data + size);
    net::repo_answer_body(answer.data(), answer.size(), size & 1, size & 2, buf.data(), buf.size());
    answer.assign(data, data + size);
    net::repo_answer_body(answer.data(), answer.size(), false, true, answer.data(), answer.size());
    return 0;
}
