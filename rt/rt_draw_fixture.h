#pragma once
// The drawing fixture: one 3-D scene with every node kind (actors as figure and ball,
// swarms of all three shapes, a knot, a MIDI node with notes, a child of a turned
// parent, a shown child of a hidden parent, a box reaching behind the eye, a 2-D label
// that no pass draws), drawn the same way by the host's reference images, the host
// test and the image's self-tests "draw-game" and "draw-edit".
namespace rt {

enum class FixturePass { game, edit };

// Builds the scene in the current namespace and sets every key the passes read.
void draw_fixture_build();
// Fills a w x h view with the scene's background and draws one pass of the fixture
// (the editing pass with two nodes selected) through the camera of the fixture.
void draw_fixture_frame(FixturePass pass, double w, double h);
// Adds "draw-game" and "draw-edit", which draw a pass and print its hash, to the
// self-tests.
void register_draw_selftests();

}  // namespace rt
