#include "runtime/file_source.h"

#include "gfx/file_source.h"
#include "runtime/files.h"

namespace runtime {

void register_file_source() { gfx::gfx_set_file_source(read_file); }

}  // namespace runtime
