#pragma once
#include <string>
#include <string_view>

namespace host {

// Writes `bytes` as the file `name` in the open folder `dir`: into a new file beside it,
// renamed over the name once it is whole, so that a write that fails (a full disk)
// leaves the old file as it was and no new file behind. The new file keeps the old
// one's permissions; a link or a second name of the old file is replaced, never
// written through. false with errno set on failure.
bool replace_file_at(int dir, const std::string& name, std::string_view bytes);

}  // namespace host
