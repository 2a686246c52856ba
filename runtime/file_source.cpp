// Pictures and fonts named by path are read through the file layer.
#include "gfx/file_source.h"
#include "runtime/files.h"

using namespace gfx;

namespace runtime {

namespace {
[[maybe_unused]] const bool registered = (gfx_set_file_source(read_file), true);
}  // namespace

}  // namespace runtime
