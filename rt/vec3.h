#pragma once
// A point or direction in world or view space, as the compiled half passes it
// between the scene model, the camera and the renderers.

namespace rt {

struct Vec3 {
    double x, y, z;
};

}  // namespace rt
