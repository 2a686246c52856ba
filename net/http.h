#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The HTTP client. Status 0 means there was no answer.
struct HttpAnswer {
    uint16_t status;
    std::string body;
};

HttpAnswer http_request(std::string_view method, std::string_view url, std::string_view body,
                        std::string_view content_type);
uint16_t http_last_status();
std::string http_post_async(std::string_view url, std::string_view body, std::string_view content_type);
std::string http_job_poll(std::string_view job);
std::string url_decode(std::string_view text);
