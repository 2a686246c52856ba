#pragma once
// The "play" and "edit" self-tests: the editor on the play fixture.
namespace editor {

void register_play_selftests();

}  // namespace editor
