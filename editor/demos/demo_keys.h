#pragma once
// State keys of the demo generators, with the defaults they are read with.
#include "rt/store.h"

namespace editor::demo_keys {

// The picture book's page palette: the colours sbd_ground gives its soil, grass strip
// and stitch line. Each page sets them before it lays its ground; a value stays in force
// for later pages until it is set again.
inline constexpr rt::NumKey sbd_soil{"sbd_soil", 0xFFE2C4};    // 255,226,196
inline constexpr rt::NumKey sbd_grass{"sbd_grass", 0x96E1A0};  // 150,225,160
inline constexpr rt::NumKey sbd_stitch{"sbd_stitch", 0xFFFFFF};

}  // namespace editor::demo_keys
