// The audio workstation: one render of 1,024 frames with 64 held synthesizer voices as a
// share of the 21.3 ms it plays for, and writing and reading a 50-track document.
// No argument: every figure. "render N" or "doc N" does N of one kind only, and "N" = 0
// only the set-up, for whole-process timing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "daw/engine.h"
#include "daw/project_json.h"
#include "desktop/system_register.h"
#include "host/host_board.h"

using namespace daw;

namespace {

using Clock = std::chrono::steady_clock;

// Replaces the project's tracks with one synth track whose clip holds 64 notes, each starting at 0
// and lasting 1e6, so the same voices sound in every chunk that is timed. The last call renders
// one chunk here, which keeps the first render after the start out of the caller's timed loop.
void setup_voices() {
    ProjectDoc& p = daw_project();
    TrackDoc t;
    t.instrument = "synth";
    ClipDoc c;
    c.start = 0;
    c.len = 1e6;
    for (int k = 0; k < 64; k++) {
        NoteDoc n;
        n.start = 0;
        n.len = 1e6;
        // Keys run from 36 to 99, so no two voices share a pitch.
        n.key = static_cast<uint8_t>(36 + k);
        n.vel = 0.8f;
        n.cutoff = 0.7f;
        n.reso = 0.3f;
        c.midi_notes.push_back(n);
    }
    t.clips.push_back(c);
    p.tracks = {t};
    daw_engine_start(0);
    daw_render();
}

// Builds 50 tracks of 4 clips with 16 notes each, 3,200 notes in all. Every value comes from the
// loop indexes, so each run writes and reads the same document.
ProjectDoc fifty_tracks() {
    ProjectDoc p = project_new_defaults();
    p.tempo_map = {{0, 120}, {32, 140}};
    p.meta = {{"sections", "0:8:Intro;8:24:Verse;24:40:Chorus"}};
    for (int i = 0; i < 50; i++) {
        TrackDoc t;
        t.name = "Track " + std::to_string(i);
        t.color = kTrackPalette[i % 7];
        t.instrument = i % 5 == 0 ? "drums" : "synth";
        t.patch = "Patch";
        t.level = 0.8f;
        t.effects = {{"EQ", {{"low", 0.1f}, {"mid", -0.2f}, {"high", 0.3f}}, false}};
        for (int c = 0; c < 4; c++) {
            ClipDoc clip;
            clip.name = "Clip " + std::to_string(c);
            clip.start = c * 8;
            clip.len = 8;
            for (int n = 0; n < 16; n++) {
                NoteDoc note;
                // Notes start every 0.5 and last 0.45, so they never overlap; the sixteenth runs
                // from 7.5 to 7.95, inside the clip's length of 8.
                note.start = n * 0.5;
                note.len = 0.45;
                // Keys stay between 40 and 79. Since 7 and 40 share no factor, the 16 keys of a
                // clip all differ: track 3, note 6 gives 45 % 40 = 5, so key 45.
                note.key = static_cast<uint8_t>(40 + (n * 7 + i) % 40);
                note.vel = 0.7f + n * 0.01f;
                clip.midi_notes.push_back(note);
            }
            t.clips.push_back(clip);
        }
        p.tracks.push_back(t);
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    board::host_console_echo(false);
    std::string_view mode = argc > 1 ? argv[1] : "";
    // -1 stands for no count given, which leaves 0 free to mean set-up only.
    long n = argc > 2 ? std::atol(argv[2]) : -1;
    if (mode.empty() || mode == "render") {
        setup_voices();
        long chunks = n >= 0 ? n : 400;
        auto start = Clock::now();
        for (long i = 0; i < chunks; i++) daw_render();
        // A count of 0 divides by 1 instead of by zero.
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / (chunks ? chunks : 1);
        // The playing time of one chunk in milliseconds; a mean of 2.13 ms against 21.3 ms prints
        // as 10.0%.
        double budget = 1000.0 * kRenderFrames / kSampleRate;
        if (mode.empty()) std::printf("render, 64 held synth voices: %.3f ms per chunk, %.1f%% of %.1f ms\n", ms, 100 * ms / budget, budget);
    }
    if (mode.empty() || mode == "doc") {
        ProjectDoc p = fifty_tracks();
        long rounds = n >= 0 ? n : 200;
        std::string text = project_to_json(p);
        double write_ms = 0, read_ms = 0;
        for (long i = 0; i < rounds; i++) {
            auto start = Clock::now();
            text = project_to_json(p);
            auto mid = Clock::now();
            // A fresh document each round, so no parse builds on the last one. It is destroyed
            // after both times are taken, so freeing it counts in neither.
            ProjectDoc back;
            std::string error;
            if (!project_parse(text, back, error)) return 1;
            write_ms += std::chrono::duration<double, std::milli>(mid - start).count();
            read_ms += std::chrono::duration<double, std::milli>(Clock::now() - mid).count();
        }
        if (mode.empty() && rounds) {
            std::printf("50-track document (%zu bytes): write %.3f ms + read %.3f ms = %.3f ms\n", text.size(),
                        write_ms / rounds, read_ms / rounds, (write_ms + read_ms) / rounds);
        }
    }
    return 0;
}
