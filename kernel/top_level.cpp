#include "kernel/top_level.h"

namespace kernel {

namespace {
TopLevel registered_top_level = nullptr;
}  // namespace

void kernel_set_top_level(TopLevel program) { registered_top_level = program; }
TopLevel kernel_top_level() { return registered_top_level; }

void top_level() {
    if (registered_top_level) registered_top_level();
}

}  // namespace kernel
