// The breakout and platformer demos, until they are built, report that they are not available.
#include "editor/demos/demos.h"
#include "editor/stubs.h"

namespace editor {

bool demo_breaker_open() {
    not_available("Demo projects");
    return false;
}
bool demo_breaker_build() { return demo_breaker_open(); }
bool demo_story_open() {
    not_available("Demo projects");
    return false;
}
bool demo_story_build() { return demo_story_open(); }

}  // namespace editor
