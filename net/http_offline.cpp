// The HTTP client of a machine without a network stack yet: no answer (status 0).
#include "net/http.h"

HttpAnswer http_request(std::string_view, std::string_view, std::string_view, std::string_view) {
    return {0, {}};
}
uint16_t http_last_status() { return 0; }
std::string http_post_async(std::string_view, std::string_view, std::string_view) { return {}; }
std::string http_job_poll(std::string_view) { return {}; }
std::string url_decode(std::string_view) { return {}; }

namespace net {
void http_forget() {}
}
