#include "net/veskfu.h"

#include "kernel/console.h"

namespace net {

void pkg_sync() { kernel::console_not_available("veskfu"); }
void pkg_list(std::string_view) { kernel::console_not_available("veskfu"); }
bool pkg_install(std::string_view) {
    kernel::console_not_available("veskfu");
    return false;
}

}  // namespace net
