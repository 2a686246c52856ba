// Until the TLS client is in, https addresses get no answer (status 0).
#include "net/https.h"

namespace net {

HttpsOutcome https_request(std::string_view, uint16_t, std::string_view, std::string_view, std::string_view,
                           std::string_view) {
    return {false, 0, {}};
}

}  // namespace net
