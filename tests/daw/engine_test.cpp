// The playback engine, rendered to a WAV file and measured: pitches, decays, note starts
// and releases, the voice limit, loops and the mix.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "base/byte_order.h"
#include "daw/engine.h"
#include "daw_fixture.h"

using namespace daw;

namespace {

constexpr double kRate = kSampleRate;

NoteDoc note(double start, double len, uint8_t key, float vel = 1, float cutoff = 1) {
    NoteDoc n;
    n.start = start;
    n.len = len;
    n.key = key;
    n.vel = vel;
    n.cutoff = cutoff;
    n.reso = 0;
    return n;
}

ClipDoc clip(double start, double len, std::vector<NoteDoc> notes, double loop_len = 0) {
    ClipDoc c;
    c.start = start;
    c.len = len;
    c.midi_notes = std::move(notes);
    c.loop_len = loop_len;
    return c;
}

TrackDoc track(const char* instrument, std::vector<ClipDoc> clips) {
    TrackDoc t;
    t.instrument = instrument;
    t.clips = std::move(clips);
    return t;
}

// Renders `chunks` chunks into a 16-bit stereo WAV file, as the host's audio sink would
// play them, and reads the left channel back from the file.
std::vector<double> render_left(int chunks, const std::string& name) {
    std::vector<int16_t> samples;
    for (int i = 0; i < chunks; i++) {
        const int16_t* out = daw_render();
        if (out) samples.insert(samples.end(), out, out + 2 * kRenderFrames);
        else samples.insert(samples.end(), 2 * kRenderFrames, 0);
    }
    std::string path = testing::TempDir() + name + ".wav";
    std::vector<uint8_t> wav(44 + samples.size() * 2);
    auto put = [&](size_t at, const char* tag) { memcpy(&wav[at], tag, 4); };
    put(0, "RIFF");
    base::put_le32(&wav[4], static_cast<uint32_t>(wav.size() - 8));
    put(8, "WAVE");
    put(12, "fmt ");
    base::put_le32(&wav[16], 16);
    base::put_le16(&wav[20], 1);
    base::put_le16(&wav[22], 2);
    base::put_le32(&wav[24], kSampleRate);
    base::put_le32(&wav[28], kSampleRate * 4);
    base::put_le16(&wav[32], 4);
    base::put_le16(&wav[34], 16);
    put(36, "data");
    base::put_le32(&wav[40], static_cast<uint32_t>(samples.size() * 2));
    for (size_t i = 0; i < samples.size(); i++) base::put_le16(&wav[44 + 2 * i], static_cast<uint16_t>(samples[i]));
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_TRUE(f);
    fwrite(wav.data(), 1, wav.size(), f);
    fclose(f);

    f = fopen(path.c_str(), "rb");
    std::vector<uint8_t> back(wav.size());
    EXPECT_EQ(fread(back.data(), 1, back.size(), f), back.size());
    fclose(f);
    std::vector<double> left;
    for (size_t i = 44; i + 3 < back.size(); i += 4) left.push_back(static_cast<int16_t>(base::get_le16(&back[i])));
    return left;
}

// Power at one frequency over [from, to) seconds, through a Hann window.
double power_at(const std::vector<double>& x, double hz, double from, double to) {
    size_t a = static_cast<size_t>(from * kRate), b = static_cast<size_t>(to * kRate);
    double re = 0, im = 0;
    for (size_t i = a; i < b; i++) {
        double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (i - a) / (b - a));
        double ph = 2 * std::numbers::pi * hz * i / kRate;
        re += w * x[i] * std::cos(ph);
        im += w * x[i] * std::sin(ph);
    }
    return re * re + im * im;
}

// Frequency from the rising zero crossings in [from, to) seconds.
double crossing_hz(const std::vector<double>& x, double from, double to) {
    double first = -1, last = -1;
    int cycles = -1;
    for (size_t i = static_cast<size_t>(from * kRate); i + 1 < static_cast<size_t>(to * kRate); i++) {
        if (x[i] < 0 && x[i + 1] >= 0) {
            double t = (i + (-x[i]) / (x[i + 1] - x[i])) / kRate;
            if (first < 0) first = t;
            last = t;
            cycles++;
        }
    }
    return cycles / (last - first);
}

class Engine : public DawTest {
protected:
    ProjectDoc& project() { return daw_project(); }
};

}  // namespace

TEST_F(Engine, SynthPlaysTheKeyItsDetunedSawAndTheSubOctave) {
    project().tracks = {track("synth", {clip(0, 1000, {note(0, 1000, 69)})})};
    daw_engine_start(0);
    std::vector<double> left = render_left(120, "synth69");
    double lines[] = {440, 440 * 1.0058, 220};
    double gaps[] = {436, 446, 215, 226, 330, 500};
    double weakest_line = INFINITY, strongest_gap = 0;
    for (double hz : lines) weakest_line = std::min(weakest_line, power_at(left, hz, 0.5, 2.5));
    for (double hz : gaps) strongest_gap = std::max(strongest_gap, power_at(left, hz, 0.5, 2.5));
    EXPECT_GT(weakest_line, 100 * strongest_gap);
    // On a synthesizer track the drum names only count exactly.
    daw_engine_reset();
    project().tracks = {track("Drums", {clip(0, 1000, {note(0, 1000, 36)})})};
    daw_engine_start(0);
    daw_render();
    ASSERT_EQ(daw_engine().voices.size(), 1u);
    EXPECT_EQ(daw_engine().voices[0].kind, 0);
    EXPECT_NEAR(daw_engine().voices[0].freq, 65.406, 0.001);
}

TEST_F(Engine, KickSettlesAt55HzAndDecaysAsExpMinus9t) {
    project().master_level = 0.5f;  // keeps the mix nearly linear
    project().tracks = {track("drums", {clip(0, 4, {note(0, 1, 36)})})};
    daw_engine_start(0);
    std::vector<double> left = render_left(30, "kick");
    EXPECT_NEAR(crossing_hz(left, 0.25, 0.45), 55, 0.05);
    // The peaks of one cycle, eleven cycles (0.2 s) apart, fall by e^(-9 × 0.2).
    auto peak = [&](double t) {
        double m = 0;
        for (size_t i = static_cast<size_t>(t * kRate); i < static_cast<size_t>((t + 1 / 55.0) * kRate); i++)
            m = std::max(m, std::fabs(left[i]));
        return m;
    };
    EXPECT_NEAR(peak(0.35) / peak(0.15), std::exp(-9 * 0.2), 0.03 * std::exp(-9 * 0.2));
    EXPECT_NEAR(peak(0.45) / peak(0.25), std::exp(-9 * 0.2), 0.03 * std::exp(-9 * 0.2));
}

TEST_F(Engine, SnareEndsAtHalfASecond) {
    project().tracks = {track("drum", {clip(0, 4, {note(0, 4, 38)})})};
    daw_engine_start(0);
    std::vector<double> left = render_left(30, "snare");
    size_t last = 0;
    for (size_t i = 0; i < left.size(); i++)
        if (left[i] != 0) last = i;
    EXPECT_GE(last, 23900u);
    EXPECT_LE(last, 24000u);
}

TEST_F(Engine, ReleasedSynthFallsByItsTimeConstant) {
    project().tracks = {track("synth", {clip(0, 8, {note(0, 1, 60)})})};
    daw_engine_start(0);
    daw_render();
    while (daw_engine().voices.at(0).held) daw_render();  // released after beat 1 (0.5 s)
    daw_render();
    double before = daw_engine().voices.at(0).env;
    daw_render();
    double after = daw_engine().voices.at(0).env;
    EXPECT_NEAR(after / before, std::exp(-kRenderFrames / kRate / 0.08), 1e-9);
    // Below 0.0005 it ends: ln(0.7 / 0.0005) × 0.08 s is about 0.58 s, 27 renders.
    int renders = 0;
    while (!daw_engine().voices.empty() && renders < 60) daw_render(), renders++;
    EXPECT_GE(renders, 24);
    EXPECT_LE(renders, 28);
}

TEST_F(Engine, NoteStartsAndReleases) {
    ProjectDoc& p = project();
    auto offs = [&](double from, double to) {
        daw_engine_reset();
        daw_trigger(p, from, to);
        std::vector<double> out;
        for (const DawVoice& v : daw_engine().voices) out.push_back(v.off_beat);
        return out;
    };
    // A zero-length note sounds 0.02 beats; a note past its clip ends with the clip.
    p.tracks = {track("synth", {clip(2, 1, {note(0.5, 0, 60), note(0.25, 4, 62)})})};
    EXPECT_EQ(offs(0, 10), (std::vector<double>{2.52, 3}));
    // loop_len 4 in a 10-beat clip: repeats at 0, 4 and 8; nothing starts at or after 10,
    // and a note at or after the period never starts.
    p.tracks = {track("synth", {clip(0, 10, {note(0, 0.5, 60), note(3, 0.5, 62), note(5, 0.5, 64)}, 4)})};
    EXPECT_EQ(offs(0, 100), (std::vector<double>{0.5, 3.5, 4.5, 7.5, 8.5}));
    EXPECT_EQ(offs(3, 8), (std::vector<double>{3.5, 4.5, 7.5}));
    // Audio tracks, audio clips and muted tracks are silent; solo keeps only solo tracks.
    TrackDoc audio = track("synth", {clip(0, 4, {note(0, 1, 60)})});
    audio.kind = "audio";
    TrackDoc muted = track("synth", {clip(0, 4, {note(0, 2, 60)})});
    muted.muted = true;
    TrackDoc plain = track("synth", {clip(0, 4, {note(0, 3, 60)})});
    ClipDoc sample = clip(0, 4, {note(0, 4, 60)});
    sample.audio_path = "a.wav";
    plain.clips.push_back(sample);
    p.tracks = {audio, muted, plain};
    EXPECT_EQ(offs(0, 1), (std::vector<double>{3}));
    p.tracks[1].solo = true;
    EXPECT_EQ(offs(0, 1), (std::vector<double>{}));  // muted wins over solo
    p.tracks[1].muted = false;
    EXPECT_EQ(offs(0, 1), (std::vector<double>{2}));
}

TEST_F(Engine, TheSixtyFifthVoice) {
    std::vector<NoteDoc> notes;
    for (int k = 0; k < 64; k++) notes.push_back(note(0, 1, static_cast<uint8_t>(k)));
    ProjectDoc& p = project();
    p.tracks = {track("synth", {clip(0, 4, notes), clip(1, 4, {note(0, 1, 100)})})};
    // All held: the oldest goes.
    daw_trigger(p, 0, 2);
    ASSERT_EQ(daw_engine().voices.size(), 64u);
    EXPECT_EQ(daw_engine().voices.front().freq, 440 * std::pow(2.0, (1 - 69) / 12.0));
    EXPECT_EQ(daw_engine().voices.back().freq, 440 * std::pow(2.0, (100 - 69) / 12.0));
    // A released voice goes before any held one.
    daw_engine_reset();
    daw_trigger(p, 0, 1);
    daw_engine().voices[3].held = 0;
    daw_trigger(p, 1, 2);
    ASSERT_EQ(daw_engine().voices.size(), 64u);
    EXPECT_EQ(daw_engine().voices[0].freq, 440 * std::pow(2.0, -69 / 12.0));
    EXPECT_EQ(daw_engine().voices[3].freq, 440 * std::pow(2.0, (4 - 69) / 12.0));
}

TEST_F(Engine, LoopWrapRestartsNotesAndReleasesVoices) {
    ProjectDoc& p = project();
    p.loop_on = true;
    p.loop_start = 0;
    p.loop_end = 4;
    p.tracks = {track("synth", {clip(0, 8, {note(0, 8, 60)})})};
    daw_engine_start(0);
    int renders = 0;
    for (double before = -1; daw_engine().playhead > before;) {  // until it wraps past 4 beats
        before = daw_engine().playhead;
        daw_render();
        ASSERT_LT(++renders, 200);
    }
    EXPECT_EQ(renders, 94);  // 4 beats at 120 bpm: 96,000 frames
    ASSERT_EQ(daw_engine().voices.size(), 2u);
    EXPECT_EQ(daw_engine().voices[0].held, 0);
    EXPECT_EQ(daw_engine().voices[1].held, 1);
    EXPECT_LT(daw_engine().voices[1].age, kRenderFrames / kRate);

    // A loop far shorter than a slice still wraps inside itself on every slice.
    p.loop_start = 1;
    p.loop_end = 1 + 1e-9;
    daw_engine_start(1);
    for (int i = 0; i < 3; i++) {
        daw_render();
        EXPECT_GE(daw_engine().playhead, p.loop_start);
        EXPECT_LT(daw_engine().playhead, p.loop_end);
    }
}

TEST_F(Engine, MixStaysInsideFullScaleAndSilenceIsRendered) {
    EXPECT_EQ(daw_render(), nullptr);  // no project yet
    ProjectDoc& p = project();
    daw_engine_start(0);
    const int16_t* out = daw_render();  // an empty project that plays renders silence
    ASSERT_NE(out, nullptr);
    for (int i = 0; i < 2 * kRenderFrames; i++) ASSERT_EQ(out[i], 0);
    daw_engine_stop();
    EXPECT_EQ(daw_render(), nullptr);

    std::vector<NoteDoc> notes;
    for (int k = 0; k < 40; k++) notes.push_back(note(0, 8, static_cast<uint8_t>(30 + k)));
    TrackDoc loud = track("synth", {clip(0, 8, notes)});
    loud.level = 2;
    p.tracks = {loud, track("drums", {clip(0, 8, {note(0, 1, 36), note(0, 1, 38), note(0, 1, 49)})})};
    p.master_level = 2;
    daw_engine_start(0);
    std::vector<double> left = render_left(20, "loud");
    double peak = 0;
    for (double s : left) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 32000);
    EXPECT_GT(peak, 31000);
}

// The note starts of the engine equal those of walking every repeat from the first, also
// where the engine skips to the repeats that meet the window.
TEST_F(Engine, RepeatWalkMatchesTheWalkFromTheFirstRepeat) {
    auto reference = [](const ProjectDoc& p, double from, double to) {
        std::vector<double> offs;
        for (const ClipDoc& c : p.tracks[0].clips) {
            if (c.start >= to || c.start + c.len <= from) continue;
            double period = c.loop_len > 0 ? c.loop_len : c.len;
            double count = c.loop_len > 0 ? std::max(1.0, std::ceil(c.len / c.loop_len)) : 1;
            for (double r = 0; r < count; r++) {
                double rs = c.start + r * period;
                if (!(rs < to && rs + period > from)) continue;
                for (const NoteDoc& n : c.midi_notes) {
                    if (n.start >= period) continue;
                    double on = rs + n.start;
                    if (from <= on && on < to && on < c.start + c.len) {
                        if (offs.size() == 64) offs.erase(offs.begin());
                        offs.push_back(std::min(on + std::max(n.len, 0.02), c.start + c.len));
                    }
                }
            }
        }
        return offs;
    };
    std::mt19937 rng(50);
    std::uniform_real_distribution<double> u(0, 1);
    ProjectDoc& p = project();
    for (int round = 0; round < 60; round++) {
        double len = 1 + u(rng) * 400;
        double loop = round % 5 == 0 ? 0 : std::pow(10, -3 + 3.5 * u(rng));
        std::vector<NoteDoc> notes;
        for (int k = 0, n = 1 + static_cast<int>(u(rng) * 4); k < n; k++)
            notes.push_back(note((u(rng) - 0.1) * (loop > 0 ? loop * 1.2 : len), u(rng) * 0.1, 60));
        p.tracks = {track("synth", {clip(u(rng) * 10, len, notes, loop)})};
        double from = u(rng) * (len + 10), to = from + u(rng) * (round % 3 == 0 ? 5 : 0.01);
        daw_engine_reset();
        daw_trigger(p, from, to);
        std::vector<double> got;
        for (const DawVoice& v : daw_engine().voices) got.push_back(v.off_beat);
        EXPECT_EQ(got, reference(p, from, to)) << "round " << round << " loop " << loop << " from " << from;
    }
    // A loaded clip that repeats a billion times renders at once.
    p.tracks = {track("synth", {clip(0, 1e6, {note(0, 0.0005, 60)}, 0.001)})};
    daw_engine_start(5e5);
    auto t0 = std::chrono::steady_clock::now();
    daw_render();
    EXPECT_EQ(daw_engine().voices.size(), 43u);  // a note every 0.001 beats for 0.0427 beats
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));  // not minutes
}
