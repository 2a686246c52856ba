#pragma once
// The blend kernel's lane types: the plain form every build compiles and the vector form
// of the build's instruction set, VectorLanes, which the drawing routines take.
#include "gfx/lanes_plain.h"

#if defined(__SSE2__)
#include "gfx/lanes_sse2.h"
namespace gfx {
using VectorLanes = Sse2Lanes;
}
#elif defined(__ARM_NEON)
#include "gfx/lanes_neon.h"
namespace gfx {
using VectorLanes = NeonLanes;
}
#else
#error "the blend kernel has a form for SSE2 and for NEON only"
#endif
