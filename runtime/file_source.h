#pragma once

namespace runtime {

// Pictures and fonts named by path are read through the file layer from then on.
void register_file_source();

}  // namespace runtime
