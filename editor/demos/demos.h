#pragma once
// The four demo projects as the editor's commands run them: "demo.<x>_go" opens the
// demo (building it when its project file is missing), "demo.<x>_rebuild" builds it
// again. Each gives true after an open or a build.
namespace editor {

bool demo_agent_open();
bool demo_agent_build();
bool demo_breaker_open();
bool demo_breaker_build();
bool demo_story_open();
bool demo_story_build();
bool demo_ovz_open();
bool demo_ovz_build();
// The level demo's scenes without the hub mesh test: the project a fresh build makes,
// whose levels show nothing until the outside tool converts their meshes.
bool demo_ovz_build_unconverted();

}  // namespace editor
