#pragma once
// The playback engine: advances its own playhead over the tempo map, starts the notes of
// the project that begin on the way and mixes up to 64 voices of the built-in
// synthesizer and drum kit into 1,024 stereo frames at 48 kHz per render.
#include <cstdint>
#include <vector>

#include "daw/project.h"

namespace daw {

constexpr int kSampleRate = 48000;
constexpr int kRenderFrames = 1024;
constexpr int kSliceFrames = 64;
constexpr size_t kMaxVoices = 64;

struct DawVoice {
    double filter_a = 0;
    double filter_b = 0;
    uint64_t track = 0;
    double freq = 0;
    double vel = 0;
    double pan = 0;
    double cutoff = 0;
    double reso = 0;
    double age = 0;
    double off_beat = 0;
    double phase1 = 0, phase2 = 0, phase3 = 0;
    double env = 0;
    uint32_t noise = 0;
    uint8_t kind = 0;  // 0 synthesizer, 1 kick, 2 snare, 3 closed hat, 4 open hat, 5 tom, 6 cymbal, 7 click
    uint8_t held = 0;
};

// What a voice's sample is multiplied by on its way into the frame: constant for a slice,
// so the pan angle's cosine and sine are taken once per slice, not per sample.
struct VoiceMix {
    bool has_level;  // the voice's track is in the table: its level applies
    double level;
    double left;
    double right;
};

// A note of a clip that starts in a trigger window, at `on` beats.
struct NoteStart {
    size_t note;
    double on;
};

struct DawEngineState {
    bool playing = false;
    double playhead = 0;
    std::vector<DawVoice> voices;  // start order
    std::vector<int16_t> output;   // 2,048 samples, left then right, once rendered
    std::vector<VoiceMix> mix;     // per voice, for the slice being rendered
    std::vector<NoteStart> starts;  // one clip's note starts, reused by every trigger
};

DawEngineState& daw_engine();
// Tests: a fresh engine.
void daw_engine_reset();

// Transport hooks of the builtins.
void daw_engine_start(double playhead);  // voices emptied, playhead set, playing
void daw_engine_stop();                  // not playing, every voice released

// 1,024 interleaved stereo frames, or nullptr when there is no project or nothing plays
// or rings. Valid until the next render.
const int16_t* daw_render();
// Starts the notes of the project whose start lies in [from, to).
void daw_trigger(const ProjectDoc& p, double from, double to);

// A voice for a note (key, velocity ...) of track `track`, released at off_beat.
DawVoice make_voice(bool drums, uint64_t track, const NoteDoc& note, double off_beat);

}  // namespace daw
