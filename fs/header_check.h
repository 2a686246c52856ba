#pragma once
#include <cstdint>

namespace veskfs {

struct Volume;

enum class HeaderVerdict : uint8_t {
    no_magic,  // the superblock does not name veskfs
    clean,     // every field is one this system could have written
    damaged,   // some field is not: the tables hold what could be read past it
};

// Loads the volume's tables from an image of the header area, checking every field the
// format fixes: counts in range, every committed index position in use and in range,
// each root's parent the root before it, positions past the last root and the padding
// zero, and the newest root an indexed folder whose block reads back to its hash. The
// current root becomes the newest one that checks (older_root set when that is not the
// card's newest); damaged positions are left out of the index.
HeaderVerdict load_header(Volume& v, const uint8_t* image);

}  // namespace veskfs
