// The Vesk Agent demo, until its stages are built, reports that it is not available.
#include "editor/demos/demos.h"
#include "editor/stubs.h"

namespace editor {

bool demo_agent_open() {
    not_available("Demo projects");
    return false;
}
bool demo_agent_build() { return demo_agent_open(); }

}  // namespace editor
