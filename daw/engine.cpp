/*
 * Turns a project's notes into sound, one block of stereo samples per call. daw_render cuts the
 * block into slices; while playing, a slice turns its span of beats into a window, daw_trigger
 * finds the notes starting there, and start_voice adds them to the voice list. The voices then run
 * sample by sample through the synthesizer or the drum formulas and are summed. Everything lives
 * in one static engine state, so starting, stopping and rendering act on the same voices and
 * playhead. The list stays in start order, which voice stealing relies on.
 */
#include "daw/engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/f64_int.h"

namespace daw {

namespace {

constexpr double kDt = 1.0 / kSampleRate;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kEnd = 0.0005;      // a decaying voice below this level has ended
constexpr double kMinNoteLen = 0.02;  // beats a zero-length note sounds

struct TrackMix {
    double level;
    double pan;
};

// Xorshift step on the voice's own state, scaled to -1..1. A state of zero would stay zero and
// give a constant -1.
double noise_step(DawVoice& v) {
    uint32_t x = v.noise;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    v.noise = x;
    return 2.0 * x / 4294967295.0 - 1;
}

// Noise minus its low-passed copy: the metal of hats and cymbals.
double hiss(DawVoice& v) {
    double h = noise_step(v) - v.filter_a;
    v.filter_a += 0.35 * h;
    return h;
}

// Keeps a phase within one cycle, which the sawtooth and square formulas in synth_sample assume.
double wrap(double phase) { return phase - std::floor(phase); }

// A held voice settles at level 0.7 and never ends here; only a released one can return false.
bool synth_sample(DawVoice& v, double t, double& s) {
    static const double kReleaseStep = std::exp(-kDt / 0.08);
    if (v.held) {
        // Linear attack over 8 ms, then a decay towards 0.7. Both branches give 1 at t = 0.008, so
        // the level does not jump.
        v.env = t < 0.008 ? t / 0.008 : 0.7 + 0.3 * std::exp(-6 * (t - 0.008));
    } else {
        // Fades from whatever level was reached, so a release during the attack does not click.
        // From 0.7 it takes about 0.58 s to fall below kEnd.
        v.env *= kReleaseStep;
        if (v.env < kEnd) return false;
    }
    v.phase1 = wrap(v.phase1 + kDt * v.freq);
    v.phase2 = wrap(v.phase2 + kDt * v.freq * 1.0058);
    v.phase3 = wrap(v.phase3 + kDt * v.freq * 0.5);
    double osc = 0.33 * ((2 * v.phase1 - 1) + (2 * v.phase2 - 1) + (v.phase3 < 0.5 ? 0.6 : -0.6));
    // The envelope opens the filter: cutoff 0.5 at env 1 gives 300 + 1500 + 2500 = 4300 Hz.
    double fc = std::min(300 + 6000 * v.cutoff * v.cutoff + 2500 * v.env, 16000.0);
    double a = 1 - std::exp(-kTwoPi * fc * kDt);
    // Two one-pole stages in series, with the difference between them fed back by reso. The second
    // stage reads the first one's updated value, so the order of these two lines shapes the sound.
    v.filter_a += a * ((osc - v.filter_a) - 0.6 * v.reso * (v.filter_b - v.filter_a));
    v.filter_b += a * (v.filter_a - v.filter_b);
    s = v.env * v.filter_b;
    return true;
}

// Drums follow their age alone and ignore held: a release neither shortens nor fades them. With a
// decay rate k a voice ends after about 7.6 / k seconds, so the kick at 9 lasts about 0.84 s.
bool drum_sample(DawVoice& v, double t, double& s) {
    switch (v.kind) {
        case 1: {  // kick
            // The pitch drops from freq + 110 towards freq: 165 Hz to 55 Hz for the kit's kick.
            v.phase1 += kDt * (v.freq + 110 * std::exp(-30 * t));
            double a = std::exp(-9 * t);
            if (a < kEnd) return false;
            s = 1.2 * a * std::sin(kTwoPi * v.phase1);
            return true;
        }
        case 2: {  // snare
            v.phase1 += kDt * v.freq;
            if (t > 0.5) return false;
            s = 0.8 * (0.5 * std::exp(-25 * t) * std::sin(kTwoPi * v.phase1) +
                       0.7 * std::exp(-14 * t) * noise_step(v));
            return true;
        }
        case 3:
        case 4:
        case 6: {  // closed hat, open hat, cymbal
            double a = std::exp((v.kind == 3 ? -45 : v.kind == 4 ? -9 : -3.5) * t);
            if (a < kEnd) return false;
            s = 0.45 * a * hiss(v);
            return true;
        }
        case 5: {  // tom
            v.phase1 += kDt * v.freq * (1 + 0.5 * std::exp(-20 * t));
            double a = std::exp(-7 * t);
            if (a < kEnd) return false;
            s = 0.9 * a * std::sin(kTwoPi * v.phase1);
            return true;
        }
        default: {  // click
            v.phase1 += kDt * v.freq;
            double a = std::exp(-40 * t);
            if (a < kEnd) return false;
            s = a * (0.5 * std::sin(kTwoPi * v.phase1) + 0.3 * noise_step(v));
            return true;
        }
    }
}

// Equal-power panning: centre gives about 0.707 on both sides, full left gives 1 and 0. A voice
// whose track index is past the table still sounds, with its own pan and no track level.
VoiceMix voice_mix(const std::vector<TrackMix>& tracks, const DawVoice& v) {
    double track_pan = 0;
    VoiceMix m{false, 1, 0, 0};
    if (v.track < tracks.size()) {
        m.has_level = true;
        m.level = tracks[v.track].level;
        track_pan = tracks[v.track].pan;
    }
    double p = std::clamp<double>(track_pan + v.pan, -1, 1);
    double angle = (p + 1) * std::numbers::pi / 4;
    m.left = std::cos(angle);
    m.right = std::sin(angle);
    return m;
}

// One sample of a voice added to the frame; false when the voice has ended.
bool daw_voice(const VoiceMix& m, DawVoice& v, double& left, double& right) {
    v.age += kDt;
    double t = v.age, s = 0;
    if (!(v.kind == 0 ? synth_sample(v, t, s) : drum_sample(v, t, s))) return false;
    // Velocity 0 is still audible at 0.35 of full level; 0.5 gives 0.675.
    s *= 0.35 + 0.65 * v.vel;
    if (m.has_level) s *= m.level;
    left += s * m.left;
    right += s * m.right;
    return true;
}

struct DrumSound {
    uint8_t kind;
    double freq;
};

DrumSound drum_sound(uint8_t key) {
    switch (key) {
        case 35: case 36: return {1, 55};
        case 37: case 39: return {7, 1800};
        case 38: case 40: return {2, 190};
        case 41: return {5, 70};
        case 43: return {5, 98};
        case 45: return {5, 126};
        case 47: return {5, 154};
        case 48: return {5, 168};
        case 50: return {5, 196};
        case 42: case 44: return {3, 0};
        case 46: return {4, 0};
        case 49: case 51: case 52: case 53: case 55: case 57: case 59: return {6, 0};
        default: return {7, 900};  // 54, 56, 58 and every key outside the kit
    }
}

// At the limit the oldest released voice makes room, or the oldest of all if none is released.
// Erasing in place keeps the rest in start order.
void start_voice(DawEngineState& e, DawVoice v) {
    if (e.voices.size() >= kMaxVoices) {
        auto released = std::find_if(e.voices.begin(), e.voices.end(), [](const DawVoice& x) { return !x.held; });
        e.voices.erase(released != e.voices.end() ? released : e.voices.begin());
    }
    e.voices.push_back(v);
}

void release_all(DawEngineState& e) {
    for (DawVoice& v : e.voices) v.held = 0;
}

// Repeats a window may meet are found from the window, not by walking from the first:
// a loaded clip may repeat a billion times. Beyond this many candidate repeats the walk
// goes backwards and keeps only the last kMaxVoices starts, which are all that survive
// the voice limit when more start in one window.
constexpr double kForwardRepeats = 256;

// Fills out with the starts in [from, to), repeat by repeat and in note order within a repeat. The
// half-open window lets adjoining windows share an edge without starting a note twice.
void clip_starts(const ClipDoc& c, double from, double to, std::vector<NoteStart>& out) {
    out.clear();
    double clip_end = c.start + c.len;
    bool looped = c.loop_len > 0;
    double period = looped ? c.loop_len : c.len;
    // A length of 10 with a loop of 4 gives 3 repeats; note_on cuts the last one at the clip's
    // end.
    double count = looped ? std::max(1.0, std::ceil(c.len / c.loop_len)) : 1;
    auto meets = [&](double rs) { return rs < to && rs + period > from; };
    auto note_on = [&](double rs, size_t i, double& on) {
        const NoteDoc& n = c.midi_notes[i];
        if (n.start >= period) return false;
        on = rs + n.start;
        return from <= on && on < to && on < clip_end;
    };
    double lo = 0, hi = count - 1;
    if (looped) {
        // The spare repeat on each side absorbs rounding in the division; meets and note_on make
        // the exact decision.
        lo = std::max(0.0, std::floor((from - c.start) / period) - 1);
        hi = std::min(hi, std::ceil((to - c.start) / period) + 1);
        if (!(lo >= 0)) lo = 0;
    }
    // Negated so that a NaN difference also takes the bounded backward walk.
    if (!(hi - lo <= kForwardRepeats)) {
        double latest = -INFINITY;  // the latest note start that repeats
        for (const NoteDoc& n : c.midi_notes)
            if (n.start < period) latest = std::max(latest, n.start);
        if (latest == -INFINITY) return;
        int steps = 0;
        // The step limit bounds the walk when repeats yield no notes, and also ends it when r is
        // so large that subtracting 1 no longer changes it.
        for (double r = hi; r >= lo && out.size() < kMaxVoices && steps < 4 * static_cast<int>(kMaxVoices); r -= 1, steps++) {
            double rs = c.start + r * period;
            // Once even the latest note of a repeat lies before the window, so do those of all
            // earlier repeats.
            if (rs + latest < from || rs + period <= from) break;
            if (!meets(rs)) continue;
            for (size_t i = c.midi_notes.size(); i-- > 0 && out.size() < kMaxVoices;) {
                double on;
                if (note_on(rs, i, on)) out.push_back({i, on});
            }
        }
        // Both loops ran backwards, so this restores the order of the forward walk, which decides
        // which voices are stolen first.
        std::reverse(out.begin(), out.end());
        return;
    }
    for (double r = lo; r <= hi; r += 1) {
        double rs = c.start + r * period;
        if (!meets(rs)) continue;
        for (size_t i = 0; i < c.midi_notes.size(); i++) {
            double on;
            if (note_on(rs, i, on)) out.push_back({i, on});
        }
    }
}

DawEngineState& engine_state() {
    static DawEngineState e;
    return e;
}

}  // namespace

DawEngineState& daw_engine() { return engine_state(); }

void daw_engine_reset() { engine_state() = DawEngineState{}; }

void daw_engine_start(double playhead) {
    DawEngineState& e = engine_state();
    e.voices.clear();
    e.playhead = playhead;
    e.playing = true;
}

// The voices stay in the list, so daw_render goes on producing sound until their tails have died
// away. The playhead keeps its position.
void daw_engine_stop() {
    DawEngineState& e = engine_state();
    e.playing = false;
    release_all(e);
}

DawVoice make_voice(bool drums, uint64_t track, const NoteDoc& note, double off_beat) {
    DawVoice v;
    v.track = track;
    if (drums) {
        DrumSound d = drum_sound(note.key);
        v.kind = d.kind;
        v.freq = d.freq;
    } else {
        // Equal temperament around key 69 at 440 Hz; key 81 gives 880.
        v.freq = 440 * std::pow(2.0, (note.key - 69) / 12.0);
    }
    v.vel = std::clamp<double>(note.vel, 0, 1);
    v.pan = std::clamp<double>(note.pan, -1, 1);
    v.cutoff = std::clamp<double>(note.cutoff, 0, 1);
    v.reso = std::clamp<double>(note.reso, 0, 1);
    v.off_beat = off_beat;
    // Seeded from the key alone, so the same key starts with the same noise each time.
    v.noise = static_cast<uint32_t>(note.key * 2654435761u) ^ 0x12345678u;
    v.held = 1;
    return v;
}

void daw_trigger(const ProjectDoc& p, double from, double to) {
    DawEngineState& e = engine_state();
    bool any_solo = std::any_of(p.tracks.begin(), p.tracks.end(), [](const TrackDoc& t) { return t.solo; });
    std::vector<NoteStart>& starts = e.starts;
    for (size_t ti = 0; ti < p.tracks.size(); ti++) {
        const TrackDoc& t = p.tracks[ti];
        // Mute wins over solo: a track with both set stays silent.
        if (t.kind == "audio" || t.muted || (any_solo && !t.solo)) continue;
        bool drums = t.instrument == "drum" || t.instrument == "drums";
        for (const ClipDoc& c : t.clips) {
            if (!c.audio_path.empty() || c.start >= to || c.start + c.len <= from) continue;
            clip_starts(c, from, to, starts);
            for (const NoteStart& s : starts) {
                const NoteDoc& n = c.midi_notes[s.note];
                // A zero-length note at beat 3.5 is released at 3.52; one of length 2 in a clip
                // ending at 4 is released at 4. The end of a loop repeat does not cut a note.
                double off = std::min(s.on + std::max(n.len, kMinNoteLen), c.start + c.len);
                start_voice(e, make_voice(drums, ti, n, off));
            }
        }
    }
}

const int16_t* daw_render() {
    if (!daw_project_exists()) return nullptr;
    DawEngineState& e = engine_state();
    if (!e.playing && e.voices.empty()) return nullptr;
    e.output.resize(2 * kRenderFrames);
    const ProjectDoc& p = daw_project();
    std::vector<TrackMix> mix;
    mix.reserve(p.tracks.size());
    for (const TrackDoc& t : p.tracks) mix.push_back({t.level, std::clamp<double>(t.pan, -1, 1)});
    std::vector<VoiceMix>& gains = e.mix;
    double gain = 0.35 * p.master_level;
    for (int slice = 0; slice < kRenderFrames; slice += kSliceFrames) {
        if (e.playing) {
            double bpm = tempo_at(p, e.playhead);
            // At 120 bpm a slice advances about 0.00267 beats. Tempo is read once per slice, and a
            // note due anywhere in it sounds from the slice's first frame.
            double next = e.playhead + kSliceFrames * kDt * bpm / 60;
            // A playhead already at or past the loop's end plays on without jumping back.
            if (p.loop_on && e.playhead < p.loop_end && p.loop_end > p.loop_start && next >= p.loop_end) {
                daw_trigger(p, e.playhead, p.loop_end);
                // Must come between the two triggers: old voices may have an off_beat that the
                // rewound playhead would not reach soon, while notes from the loop's start must
                // stay held.
                release_all(e);
                // One subtraction may not bring a long step back inside a very short loop.
                double span = p.loop_end - p.loop_start;
                double over = next - p.loop_end;
                if (over >= span) over = std::fmod(over, span);
                next = p.loop_start + over;
                // Rounding can put the sum on loop_end itself, and the playhead would then escape
                // the loop at the next slice.
                if (!(next < p.loop_end)) next = p.loop_start;
                daw_trigger(p, p.loop_start, next);
            } else {
                daw_trigger(p, e.playhead, next);
            }
            e.playhead = next;
            for (DawVoice& v : e.voices)
                if (v.held && v.off_beat <= e.playhead) v.held = 0;
        }
        gains.clear();
        // Built after triggering, so gains[i] belongs to voices[i]; the compaction below moves
        // both together to keep that true.
        for (const DawVoice& v : e.voices) gains.push_back(voice_mix(mix, v));
        for (int f = slice; f < slice + kSliceFrames; f++) {
            double left = 0, right = 0;
            size_t kept = 0;
            for (size_t i = 0; i < e.voices.size(); i++) {
                if (!daw_voice(gains[i], e.voices[i], left, right)) continue;
                if (kept != i) {
                    e.voices[kept] = e.voices[i];
                    gains[kept] = gains[i];
                }
                kept++;
            }
            e.voices.resize(kept);
            gains.resize(kept);
            // tanh limits the sum smoothly to within ±1, so the sample stays within ±32000 however
            // many voices add up. A sum of 1 at master level 1 gives about 10764.
            e.output[2 * f] = base::f64_to_int<int16_t>(std::tanh(gain * left) * 32000);
            e.output[2 * f + 1] = base::f64_to_int<int16_t>(std::tanh(gain * right) * 32000);
        }
    }
    return e.output.data();
}

}  // namespace daw
