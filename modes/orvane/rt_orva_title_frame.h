#pragma once
// One frame of the Orvane title screen, drawn the same way by the host's
// "orva_title" command and the image's self-test "orva-title", so the two screens can
// be compared pixel for pixel.
namespace modes {

// Enters the title scene (built in the store, no files) and draws the overlay of a
// w x h view at 0.3 s of title time over black.
void orva_title_frame(double w, double h);
// Adds "orva-title", which draws the frame and prints its hash, to the self-tests.
void register_orva_title_selftests();

}  // namespace modes
