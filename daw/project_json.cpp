/*
 * Turns a ProjectDoc into JSON text and builds one again from text or a file. Writing walks the
 * document from the project down to its notes, with the write_* helpers sharing one JsonWriter.
 * Reading is driven by tables: each record type has a list of keys with their readers, and
 * read_record applies that list to the input, going down through read_list and read_pair. The key
 * strings in the writers and in the tables must stay the same, because a key the table lacks is
 * skipped on reading. A load parses into a local document, normalises it and only then hands it
 * over.
 */
#include "daw/project_json.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "daw/json_read.h"
#include "daw/json_write.h"
#include "runtime/files.h"

namespace daw {

// ---- Writing ----------------------------------------------------------------------

namespace {

// Parameters go out as an array of [name, value] pairs instead of an object, so their order and
// any repeated names survive a round trip; read_pairs expects just this shape.
void write_fx_list(JsonWriter& w, const std::vector<FxDoc>& effects) {
    w.begin_array();
    for (const FxDoc& fx : effects) {
        // Each array value is announced with element() and each object value with key(), nested
        // ones included, before anything of the value itself is written.
        w.element();
        w.begin_object();
        w.key("name");
        w.string(fx.name);
        w.key("params");
        w.begin_array();
        for (const auto& [name, value] : fx.params) {
            w.element();
            w.begin_array();
            w.element();
            w.string(name);
            w.element();
            // Float members use number_f32 and doubles use number, the counterparts of read_f32
            // and read_f64 in the reading tables. Changing a member's type means changing both
            // sides.
            w.number_f32(value);
            w.end_array();
        }
        w.end_array();
        w.key("bypass");
        w.boolean(fx.bypass);
        w.end_object();
    }
    w.end_array();
}

void write_fxdoc(JsonWriter& w, std::string_view key, const std::vector<FxDoc>& effects) {
    w.key(key);
    write_fx_list(w, effects);
}

// Writes every member, even those that may be absent on reading. The reader refuses a note without
// start, len, key or vel, so dropping one of these four here would make saved projects fail to
// load.
void write_note(JsonWriter& w, const NoteDoc& n) {
    w.begin_object();
    w.key("start");
    w.number(n.start);
    w.key("len");
    w.number(n.len);
    w.key("key");
    w.integer(n.key);
    w.key("vel");
    w.number_f32(n.vel);
    w.key("pan");
    w.number_f32(n.pan);
    w.key("cutoff");
    w.number_f32(n.cutoff);
    w.key("reso");
    w.number_f32(n.reso);
    w.end_object();
}

// The note list and the audio members are both written whatever the clip holds; a clip without
// notes gets an empty midi_notes array.
void write_clip(JsonWriter& w, const ClipDoc& c) {
    w.begin_object();
    w.key("name");
    w.string(c.name);
    w.key("start");
    w.number(c.start);
    w.key("len");
    w.number(c.len);
    w.key("midi_notes");
    w.begin_array();
    for (const NoteDoc& n : c.midi_notes) {
        w.element();
        write_note(w, n);
    }
    w.end_array();
    w.key("audio_path");
    w.string(c.audio_path);
    w.key("offset_s");
    w.number(c.offset_s);
    w.key("gain");
    w.number_f32(c.gain);
    w.key("pitch");
    w.number_f32(c.pitch);
    w.key("warp");
    w.number_f32(c.warp);
    w.key("loop_len");
    w.number(c.loop_len);
    w.end_object();
}

// Writes only the elements: the caller must have opened the array and must close it afterwards,
// unlike write_fx_list, which does both itself.
void write_trackdoc(JsonWriter& w, const std::vector<TrackDoc>& tracks) {
    for (const TrackDoc& t : tracks) {
        w.element();
        w.begin_object();
        w.key("name");
        w.string(t.name);
        w.key("color");
        w.integer(t.color);
        w.key("kind");
        w.string(t.kind);
        w.key("instrument");
        w.string(t.instrument);
        w.key("patch");
        w.string(t.patch);
        w.key("level");
        w.number_f32(t.level);
        w.key("pan");
        w.number_f32(t.pan);
        w.key("muted");
        w.boolean(t.muted);
        w.key("solo");
        w.boolean(t.solo);
        write_fxdoc(w, "effects", t.effects);
        w.key("clips");
        w.begin_array();
        for (const ClipDoc& c : t.clips) {
            w.element();
            write_clip(w, c);
        }
        w.end_array();
        w.end_object();
    }
}

}  // namespace

// The document is written as it stands, without being normalised first. Members come in the order
// of kProjectFields, though the reader accepts an object's members in any order.
std::string project_to_json(const ProjectDoc& p) {
    JsonWriter w;
    w.begin_object();
    w.key("name");
    w.string(p.name);
    w.key("tempo_bpm");
    w.number(p.tempo_bpm);
    w.key("tempo_map");
    w.begin_array();
    // Each tempo point becomes an inner array with the beat first and the tempo second, so points
    // at beats 0 and 16 give two inner arrays. Swapping the two values would still parse, but with
    // beats read as tempos.
    for (const auto& [beat, bpm] : p.tempo_map) {
        w.element();
        w.begin_array();
        w.element();
        w.number(beat);
        w.element();
        w.number(bpm);
        w.end_array();
    }
    w.end_array();
    w.key("master_level");
    w.number_f32(p.master_level);
    w.key("limiter");
    w.boolean(p.limiter);
    write_fxdoc(w, "master_effects", p.master_effects);
    w.key("loop_on");
    w.boolean(p.loop_on);
    w.key("loop_start");
    w.number(p.loop_start);
    w.key("loop_end");
    w.number(p.loop_end);
    w.key("meta");
    w.begin_array();
    for (const auto& [key, value] : p.meta) {
        w.element();
        w.begin_array();
        w.element();
        w.string(key);
        w.element();
        w.string(value);
        w.end_array();
    }
    w.end_array();
    w.key("performance_launch_quantize_beats");
    w.number(p.performance_launch_quantize_beats);
    w.key("tracks");
    w.begin_array();
    write_trackdoc(w, p.tracks);
    w.end_array();
    w.end_object();
    return w.take();
}

std::string project_to_json() { return project_to_json(daw_project()); }

// ---- Reading ----------------------------------------------------------------------

namespace {

// One member of a record: its key, how its value is read, and whether the record
// fails without it.
template <class R>
struct Field {
    std::string_view key;
    // A plain function pointer, so the lambdas in the tables can capture nothing and reach the
    // record only through their argument. It returns false once the reader has failed.
    bool (*read)(JsonReader&, R&);
    // An optional member that is absent keeps the value the record had before reading, which is
    // the default of its type for the records built here.
    bool required;
};

// N must equal the number of rows: with a larger N the remaining entries would have a null read
// pointer, which the array form would call. Row order matters as well, since it gives each member
// its position in the array form, so a row inserted in the middle shifts all the later ones.
template <class R, size_t N>
using Fields = std::array<Field<R>, N>;

// A record from an object (members in any order, unknown keys read over) or from an
// array of its member values in table order.
template <class R, size_t N>
bool read_record(JsonReader& in, R& out, const Fields<R, N>& fields, const char* name) {
    // A lambda, so that the text is built only when an error needs it.
    auto expected = [&] { return std::string("struct ") + name; };
    char open = in.peek_open();
    // Zero covers two cases: the reader has already failed, and its message is kept, or the value
    // is neither an object nor an array, which is reported as a wrong type.
    if (open == 0) return in.failed() ? false : in.invalid_type(expected().c_str());
    if (!in.enter()) return false;
    if (open == '[') {
        bool first = true;
        for (size_t i = 0; i < N; i++) {
            int next = in.array_next(first);
            if (next < 0) return false;
            // The array ended before position i. That is accepted when no remaining field is
            // required: a note of four values keeps its default pan, cutoff and reso, while one of
            // three values stops at i = 3, where vel is required, and gives "invalid length 3,
            // expected struct NoteDoc with 7 elements".
            if (next == 0) {
                for (size_t k = i; k < N; k++) {
                    if (fields[k].required) {
                        return in.fail("invalid length " + std::to_string(i) + ", expected " + expected() +
                                       " with " + std::to_string(N) + " elements");
                    }
                }
                return true;
            }
            if (!fields[i].read(in, out)) return false;
        }
        // After N values nothing has looked for the closing bracket yet, so array_end does. The
        // short form above returns directly because array_next has already reported the end.
        return in.array_end();
    }
    // One flag per table row, used to refuse a repeated key during the loop and to find missing
    // required ones after it.
    std::array<bool, N> seen{};
    bool first = true;
    std::string key;
    for (;;) {
        int next = in.object_next(first, key);
        if (next < 0) return false;
        if (next == 0) break;
        size_t i = 0;
        while (i < N && fields[i].key != key) i++;
        // Checked before the colon and the value are read, so the second value never overwrites
        // the first. Only known keys are tracked; an unknown key may be repeated.
        if (i < N && seen[i]) return in.fail("duplicate field `" + key + "`");
        if (!in.colon()) return false;
        // The value of an unknown key still has to be consumed, or the next object_next would
        // start in the middle of it. Errors inside it fail the whole record.
        if (i == N) {
            in.skip_value();
            if (in.failed()) return false;
            continue;
        }
        seen[i] = true;
        if (!fields[i].read(in, out)) return false;
    }
    // Runs in table order, so of several missing members the first in the table is named: an empty
    // note object reports `start`.
    for (size_t i = 0; i < N; i++) {
        if (fields[i].required && !seen[i]) return in.fail("missing field `" + std::string(fields[i].key) + "`");
    }
    return true;
}

// Appends to out and leaves the items read so far in it when a later one fails. That does no harm
// in project_parse, which drops its local document on failure.
template <class T, class ReadOne>
bool read_list(JsonReader& in, std::vector<T>& out, ReadOne read_one) {
    if (!in.open_array("a sequence")) return false;
    bool first = true;
    for (;;) {
        int next = in.array_next(first);
        if (next < 0) return false;
        if (next == 0) return true;
        // A new item for each turn, so that a member left out of one element takes its default and
        // not the value of the element before.
        T item{};
        if (!read_one(in, item)) return false;
        out.push_back(std::move(item));
    }
}

// A pair: an array of exactly two values.
template <class A, class B, class ReadA, class ReadB>
bool read_pair(JsonReader& in, std::pair<A, B>& out, ReadA read_a, ReadB read_b) {
    // Used for the type error and both length errors: an empty array reports length 0 and an array
    // with one value reports length 1.
    constexpr const char* kPair = "a tuple of size 2";
    if (!in.open_array(kPair)) return false;
    bool first = true;
    int next = in.array_next(first);
    if (next == 0) return in.fail(std::string("invalid length 0, expected ") + kPair);
    // With a negative result the reader already holds its error, so false is returned without
    // adding a message.
    if (next < 0 || !read_a(in, out.first)) return false;
    next = in.array_next(first);
    if (next == 0) return in.fail(std::string("invalid length 1, expected ") + kPair);
    if (next < 0 || !read_b(in, out.second)) return false;
    return in.array_end();
}

// These three give the reader's member functions the plain function shape that read_pairs takes as
// its arguments.
bool text(JsonReader& in, std::string& s) { return in.read_string(s); }
bool f64(JsonReader& in, double& d) { return in.read_f64(d); }
bool f32(JsonReader& in, float& f) { return in.read_f32(f); }

// The two readers must take exactly the pair's first and second types, since function pointers do
// not convert: a float value needs f32, and f64 would not compile.
template <class T>
bool read_pairs(JsonReader& in, std::vector<T>& out, bool (*a)(JsonReader&, typename T::first_type&),
                bool (*b)(JsonReader&, typename T::second_type&)) {
    return read_list(in, out, [&](JsonReader& r, T& p) { return read_pair(r, p, a, b); });
}

// Declared ahead because read_fx_chain passes it on before the table it depends on exists. The
// chain reader serves both the tracks' effects and the master effects.
bool read_fxdoc(JsonReader& in, FxDoc& fx);
bool read_fx_chain(JsonReader& in, std::vector<FxDoc>& chain) { return read_list(in, chain, read_fxdoc); }

// Nothing is required, so an empty object or an empty array is a valid effect made of defaults.
const Fields<FxDoc, 3> kFxFields{{
    {"name", [](JsonReader& in, FxDoc& r) { return in.read_string(r.name); }, false},
    {"params", [](JsonReader& in, FxDoc& r) { return read_pairs(in, r.params, text, f32); }, false},
    {"bypass", [](JsonReader& in, FxDoc& r) { return in.read_bool(r.bypass); }, false},
}};

bool read_fxdoc(JsonReader& in, FxDoc& fx) { return read_record(in, fx, kFxFields, "FxDoc"); }

const Fields<NoteDoc, 7> kNoteFields{{
    {"start", [](JsonReader& in, NoteDoc& r) { return in.read_f64(r.start); }, true},
    {"len", [](JsonReader& in, NoteDoc& r) { return in.read_f64(r.len); }, true},
    {"key",
     [](JsonReader& in, NoteDoc& r) {
         uint64_t k = 0;
         // The limit of 255 is what keeps the cast lossless: an unlimited 256 would become key 0.
         // On failure r.key is left as it was.
         if (!in.read_uint(255, "u8", k)) return false;
         r.key = static_cast<uint8_t>(k);
         return true;
     },
     true},
    {"vel", [](JsonReader& in, NoteDoc& r) { return in.read_f32(r.vel); }, true},
    {"pan", [](JsonReader& in, NoteDoc& r) { return in.read_f32(r.pan); }, false},
    {"cutoff", [](JsonReader& in, NoteDoc& r) { return in.read_f32(r.cutoff); }, false},
    {"reso", [](JsonReader& in, NoteDoc& r) { return in.read_f32(r.reso); }, false},
}};

bool read_notedoc(JsonReader& in, NoteDoc& n) { return read_record(in, n, kNoteFields, "NoteDoc"); }

// A clip must give start and len; the other members fall back to the defaults of ClipDoc.
const Fields<ClipDoc, 10> kClipFields{{
    {"name", [](JsonReader& in, ClipDoc& r) { return in.read_string(r.name); }, false},
    {"start", [](JsonReader& in, ClipDoc& r) { return in.read_f64(r.start); }, true},
    {"len", [](JsonReader& in, ClipDoc& r) { return in.read_f64(r.len); }, true},
    {"midi_notes", [](JsonReader& in, ClipDoc& r) { return read_list(in, r.midi_notes, read_notedoc); }, false},
    {"audio_path", [](JsonReader& in, ClipDoc& r) { return in.read_string(r.audio_path); }, false},
    {"offset_s", [](JsonReader& in, ClipDoc& r) { return in.read_f64(r.offset_s); }, false},
    {"gain", [](JsonReader& in, ClipDoc& r) { return in.read_f32(r.gain); }, false},
    {"pitch", [](JsonReader& in, ClipDoc& r) { return in.read_f32(r.pitch); }, false},
    {"warp", [](JsonReader& in, ClipDoc& r) { return in.read_f32(r.warp); }, false},
    {"loop_len", [](JsonReader& in, ClipDoc& r) { return in.read_f64(r.loop_len); }, false},
}};

bool read_clipdoc(JsonReader& in, ClipDoc& c) { return read_record(in, c, kClipFields, "ClipDoc"); }

const Fields<TrackDoc, 11> kTrackFields{{
    {"name", [](JsonReader& in, TrackDoc& r) { return in.read_string(r.name); }, false},
    {"color",
     [](JsonReader& in, TrackDoc& r) {
         uint64_t c = 0;
         // Limited to 32 bits for the same reason as a note's key: 0x100000000 would otherwise be
         // cut to 0.
         if (!in.read_uint(0xFFFFFFFFu, "u32", c)) return false;
         r.color = static_cast<uint32_t>(c);
         return true;
     },
     false},
    {"kind", [](JsonReader& in, TrackDoc& r) { return in.read_string(r.kind); }, false},
    {"instrument", [](JsonReader& in, TrackDoc& r) { return in.read_string(r.instrument); }, false},
    {"patch", [](JsonReader& in, TrackDoc& r) { return in.read_string(r.patch); }, false},
    {"level", [](JsonReader& in, TrackDoc& r) { return in.read_f32(r.level); }, false},
    {"pan", [](JsonReader& in, TrackDoc& r) { return in.read_f32(r.pan); }, false},
    {"muted", [](JsonReader& in, TrackDoc& r) { return in.read_bool(r.muted); }, false},
    {"solo", [](JsonReader& in, TrackDoc& r) { return in.read_bool(r.solo); }, false},
    {"effects", [](JsonReader& in, TrackDoc& r) { return read_fx_chain(in, r.effects); }, false},
    {"clips", [](JsonReader& in, TrackDoc& r) { return read_list(in, r.clips, read_clipdoc); }, false},
}};

bool read_trackdoc(JsonReader& in, TrackDoc& t) { return read_record(in, t, kTrackFields, "TrackDoc"); }

// No member is required, so an empty object parses as a default project and is then normalised
// like any other.
const Fields<ProjectDoc, 12> kProjectFields{{
    {"name", [](JsonReader& in, ProjectDoc& r) { return in.read_string(r.name); }, false},
    {"tempo_bpm", [](JsonReader& in, ProjectDoc& r) { return in.read_f64(r.tempo_bpm); }, false},
    {"tempo_map", [](JsonReader& in, ProjectDoc& r) { return read_pairs(in, r.tempo_map, f64, f64); }, false},
    {"master_level", [](JsonReader& in, ProjectDoc& r) { return in.read_f32(r.master_level); }, false},
    {"limiter", [](JsonReader& in, ProjectDoc& r) { return in.read_bool(r.limiter); }, false},
    {"master_effects", [](JsonReader& in, ProjectDoc& r) { return read_fx_chain(in, r.master_effects); }, false},
    {"loop_on", [](JsonReader& in, ProjectDoc& r) { return in.read_bool(r.loop_on); }, false},
    {"loop_start", [](JsonReader& in, ProjectDoc& r) { return in.read_f64(r.loop_start); }, false},
    {"loop_end", [](JsonReader& in, ProjectDoc& r) { return in.read_f64(r.loop_end); }, false},
    {"meta", [](JsonReader& in, ProjectDoc& r) { return read_pairs(in, r.meta, text, text); }, false},
    {"performance_launch_quantize_beats",
     [](JsonReader& in, ProjectDoc& r) { return in.read_f64(r.performance_launch_quantize_beats); }, false},
    {"tracks", [](JsonReader& in, ProjectDoc& r) { return read_list(in, r.tracks, read_trackdoc); }, false},
}};

// An infinity from a number beyond single precision becomes the largest float, so what
// was read is written back as a number and reads again.
void hold_finite(float& f) {
    constexpr float kMax = std::numeric_limits<float>::max();
    // The sign is kept: 1e39 in the text overflows a float and becomes the largest one, -1e39 its
    // negative. Finite values and NaN pass through unchanged.
    if (std::isinf(f)) f = f > 0 ? kMax : -kMax;
}

void hold_finite(std::vector<FxDoc>& chain) {
    for (FxDoc& fx : chain)
        for (auto& param : fx.params) hold_finite(param.second);
}

}  // namespace

void project_normalise(ProjectDoc& p) {
    // A positive tempo outside the range moves to the nearest limit, while zero, negative,
    // infinite and NaN tempos are replaced by the default. NaN fails the first comparison and so
    // takes the else branch.
    if (p.tempo_bpm > 0 && std::isfinite(p.tempo_bpm)) p.tempo_bpm = std::clamp<double>(p.tempo_bpm, kTempoMin, kTempoMax);
    else p.tempo_bpm = kNewTempoBpm;

    auto& map = p.tempo_map;
    // Has to run before the sort, because a NaN beat would break the ordering that stable_sort
    // relies on. The negated comparison drops NaN along with negative beats. A finite tempo of
    // zero or less is not dropped; the next step raises it to kTempoMin.
    std::erase_if(map, [](const std::pair<double, double>& pt) {
        return !(pt.first >= 0) || std::isinf(pt.first) || !std::isfinite(pt.second);
    });
    for (auto& pt : map) pt.second = std::clamp<double>(pt.second, kTempoMin, kTempoMax);
    // Stable, so points on the same beat keep the order they had in the document.
    std::stable_sort(map.begin(), map.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // Written as a negation so that a NaN end is caught together with an end equal to or before
    // the start. With start and end both 8, the end becomes 8 + kNewLoopEnd.
    if (!(p.loop_end > p.loop_start)) p.loop_end = p.loop_start + kNewLoopEnd;

    // Unlike the other floats, an infinite master level goes back to the default instead of the
    // largest float, and a finite one is also limited to 0..kLevelMax.
    if (!std::isfinite(p.master_level)) p.master_level = kNewMasterLevel;
    else p.master_level = static_cast<float>(std::clamp<double>(p.master_level, 0, kLevelMax));

    hold_finite(p.master_effects);
    for (TrackDoc& t : p.tracks) {
        hold_finite(t.level);
        hold_finite(t.pan);
        hold_finite(t.effects);
        for (ClipDoc& c : t.clips) {
            hold_finite(c.gain);
            hold_finite(c.pitch);
            hold_finite(c.warp);
            for (NoteDoc& n : c.midi_notes) {
                hold_finite(n.vel);
                hold_finite(n.pan);
                hold_finite(n.cutoff);
                hold_finite(n.reso);
            }
        }
    }
}

bool project_parse(std::string_view text, ProjectDoc& out, std::string& error) {
    JsonReader in(text);
    ProjectDoc doc;
    // finish() runs only after the record was read, so the first error is the one reported. On
    // this path `out` is untouched; on success it is `error` that stays as it was.
    if (!read_record(in, doc, kProjectFields, "ProjectDoc") || !in.finish()) {
        size_t line, column;
        in.error_place(line, column);
        error = in.message() + " at line " + std::to_string(line) + " column " + std::to_string(column);
        return false;
    }
    project_normalise(doc);
    out = std::move(doc);
    return true;
}

bool project_from_json(std::string_view path, std::string& error) {
    std::optional<std::vector<uint8_t>> bytes = runtime::read_file(path);
    if (!bytes) {
        error = std::string(path) + ": not found";
        return false;
    }
    ProjectDoc doc;
    std::string message;
    // The view reads the file's bytes in place, so `bytes` must live until parsing is done.
    if (!project_parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), doc, message)) {
        error = std::string(path) + ": " + message;
        return false;
    }
    // Global state is touched only from here on, after every step that can fail, which is what
    // keeps the open project intact when a load is refused.
    daw_ensure_project();
    daw_project_replace(std::move(doc));
    DawState& s = daw_state();
    s.project_path = path;
    s.revision++;
    // The old play position belongs to the replaced project, so both beats return to the start and
    // playback is marked stopped. The document counts as saved, having just come from its file.
    s.play_from_beat = 0;
    s.position_beat = 0;
    s.unsaved = false;
    s.transport_playing = false;
    s.status_text = "Opened " + std::string(path);
    return true;
}

}  // namespace daw
