#pragma once
// The scene-text transcript that the image prints for "selftest scene" and
// build/host/scene_report prints on the host; the two must be identical.
#include <string>

namespace rt {

std::string scene_report_text();
void scene_report();
// Adds it as "scene" to the self-tests.
void register_scene_selftests();

}  // namespace rt
