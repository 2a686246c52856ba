// The project document: the writer's exact text, the reader's messages with their
// places, the normalisation of a load, and write-read-write giving the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "daw/json_read.h"
#include "daw/json_write.h"
#include "daw/project_json.h"
#include "daw_fixture.h"

using namespace daw;

namespace {

// Two tracks with effects, clips and notes, the sections entry, and texts that need
// every kind of escape.
ProjectDoc fixture_project() {
    // The start is the new-project document, so members not set below, such as the limiter flag
    // and the launch quantize, reach the golden file with their default values. A change to those
    // defaults changes the expected bytes too.
    ProjectDoc p = project_new_defaults();
    // Quotes and the backslash must be escaped, while the two-byte and three-byte UTF-8 characters
    // are expected to pass through as they are.
    p.name = "Say \"hi\" \\ to caf\xC3\xA9 \xE2\x99\xAB";
    p.tempo_bpm = 96.5;
    // A load sorts this map, drops negative positions and holds tempos within 20 to 400. These
    // entries already obey that, as do the tempo, loop and master level around them. A value that
    // a load would alter could not give the same bytes after reading.
    p.tempo_map = {{0, 96.5}, {16, 140}};
    p.master_level = 0.8f;
    p.master_effects = {{"Limiter", {{"ceiling", -0.3f}, {"release", 50}}, false}};
    p.loop_on = true;
    p.loop_start = 4;
    p.loop_end = 12.75;
    p.meta = {{"sections", "0:8:Intro;8:24:Verse"}, {"notes", "line one\nline two\ttab\x01\x1F/"}};
    TrackDoc lead;
    lead.name = "Lead";
    lead.color = kTrackPalette[4];
    lead.kind = "instrument";
    lead.instrument = "synth";
    lead.patch = "Warm Saw";
    lead.level = 0.75f;
    lead.pan = -0.25f;
    lead.effects = {{"Delay", {{"time", 0.375f}, {"mix", 0.3f}}, true}};
    ClipDoc riff;
    riff.name = "Riff";
    riff.start = 0;
    riff.len = 8;
    riff.loop_len = 4;
    // Members are filled by position, beginning with start, length, key and velocity. The last
    // three differ from one another in the second note, so swapping two of them in the writer or
    // reader shows up; the first note has 0.5 twice and would hide that.
    riff.midi_notes = {{0, 1, 69, 0.9f, 0, 0.5f, 0.5f}, {1.5, 0.5, 72, 0.7f, 0.1f, 0.8f, 0.2f}};
    lead.clips.push_back(riff);
    TrackDoc drums;
    drums.name = "Drums";
    drums.color = kTrackPalette[0];
    drums.instrument = "drums";
    drums.muted = true;
    drums.solo = true;
    ClipDoc beat;
    beat.name = "Beat";
    beat.start = 8;
    beat.len = 4;
    beat.midi_notes = {{0, 0.25, 36, 1, 0, 0.5f, 0.5f}, {1, 0.25, 38, 0.8f, 0, 0.5f, 0.5f}};
    ClipDoc audio;
    audio.name = "Vox";
    audio.start = 12;
    // The second clip on this track carries an audio path and no notes, so the golden text covers
    // both sorts of clip, with offset, gain, pitch and warp all given explicit values.
    audio.len = 2.5;
    audio.audio_path = "audio/vox.wav";
    audio.offset_s = 0.125;
    audio.gain = 1.5f;
    audio.pitch = -2;
    audio.warp = 1;
    drums.clips = {beat, audio};
    p.tracks = {lead, drums};
    return p;
}

// Gives the reader's message, or the marker "<read>" when the text parses. Success can then stand
// in the same table as the expected errors, and a text that wrongly parses shows up as a plain
// mismatch.
std::string parse_error(std::string_view text) {
    ProjectDoc p;
    std::string error;
    if (project_parse(text, p, error)) return "<read>";
    return error;
}

ProjectDoc parse_ok(std::string_view text) {
    ProjectDoc p;
    std::string error;
    // EXPECT is used because the ASSERT macros cannot return from a function that yields a value.
    // After a failure the caller goes on with whatever the parse left in the document, so the
    // first reported failure is the one to look at.
    EXPECT_TRUE(project_parse(text, p, error)) << error << "\n" << text;
    return p;
}

}  // namespace

TEST(ProjectJson, NewProjectDocument) {
    // The whole text is compared, which fixes the member order, the two-space indent, empty lists
    // on one line and the absence of a final newline. Whole numbers keep a ".0". The master level
    // is a float and must come out as 0.9, not as the longer digits of its double value,
    // 0.8999999761581421.
    EXPECT_EQ(project_to_json(project_new_defaults()),
              "{\n"
              "  \"name\": \"Untitled\",\n"
              "  \"tempo_bpm\": 120.0,\n"
              "  \"tempo_map\": [],\n"
              "  \"master_level\": 0.9,\n"
              "  \"limiter\": true,\n"
              "  \"master_effects\": [],\n"
              "  \"loop_on\": false,\n"
              "  \"loop_start\": 0.0,\n"
              "  \"loop_end\": 16.0,\n"
              "  \"meta\": [],\n"
              "  \"performance_launch_quantize_beats\": 4.0,\n"
              "  \"tracks\": []\n"
              "}");
}

TEST(ProjectJson, TempoMapMember) {
    ProjectDoc p = project_new_defaults();
    p.tempo_map = {{0, 120}};
    std::string text = project_to_json(p);
    // The fragment includes the comma before the member and the key after it, so it matches only
    // if the map is placed directly ahead of master_level and each pair is spread over its own
    // lines.
    EXPECT_NE(text.find(",\n"
                        "  \"tempo_map\": [\n"
                        "    [\n"
                        "      0.0,\n"
                        "      120.0\n"
                        "    ]\n"
                        "  ],\n"
                        "  \"master_level\""),
              std::string::npos)
        << text;
}

TEST(ProjectJson, FixtureWritesReadsAndWritesTheSameBytes) {
    // The path depends on VESK_SOURCE, or on the working directory when that is unset. A file that
    // cannot be opened gives an empty string, so a wrong directory appears as a mismatch in the
    // first comparison.
    std::string golden = daw_data_file("fixture_project.json");
    std::string written = project_to_json(fixture_project());
    EXPECT_EQ(written, golden);
    // The checked-in text is parsed, not the text just written, so this check of the reader still
    // means something when the writer comparison above has failed.
    std::string again = project_to_json(parse_ok(golden));
    EXPECT_EQ(again, golden);
}

TEST(ProjectJson, NumbersAreShortestAndReadBack) {
    // The doubles sit on both sides of the switch in notation: 1e15 is written out in full but
    // 1e16 takes an exponent, and 0.00001 stays plain while 1.5e-7 does not.
    struct Case {
        double x;
        const char* text;
    } doubles[] = {
        {120, "120.0"}, {0.1, "0.1"}, {-0.0, "-0.0"}, {0, "0.0"}, {2.5, "2.5"}, {-7, "-7.0"},
        {1e15, "1000000000000000.0"}, {1e16, "1e16"}, {1e21, "1e21"}, {1.5e300, "1.5e300"},
        {123456.789, "123456.789"}, {0.00001, "0.00001"}, {1.5e-7, "1.5e-7"}, {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e308"}, {NAN, "null"}, {INFINITY, "null"},
        {-INFINITY, "null"},
    };
    for (const Case& c : doubles) {
        std::string out;
        json_number(out, c.x);
        EXPECT_EQ(out, c.text) << c.x;
        // JSON has no form for NaN or the infinities, so they are written as null, which the
        // reader refuses where it expects a number. There is nothing to read back.
        if (!std::isfinite(c.x)) continue;
        JsonReader in(out);
        // Starts at a value that none of the doubles has, so a read that reported success without
        // storing anything would be noticed.
        double back = 1;
        ASSERT_TRUE(in.read_f64(back)) << out << ": " << in.message();
        // 0.0 == -0.0 holds, so equality alone would accept a lost minus sign; the sign bit is
        // compared as well.
        EXPECT_TRUE(back == c.x && std::signbit(back) == std::signbit(c.x)) << out;
    }
    // Shortest is judged at single precision here. 1e-45f is really stored as 2^-149, about
    // 1.4e-45, yet the one digit is enough because it reads back as the same float.
    struct FloatCase {
        float x;
        const char* text;
    } floats[] = {
        {0.9f, "0.9"}, {1, "1.0"}, {0.1f, "0.1"}, {-0.25f, "-0.25"}, {16777216, "16777216.0"},
        {3.4028235e38f, "3.4028235e38"}, {1e-45f, "1e-45"}, {0.3f, "0.3"},
    };
    for (const FloatCase& c : floats) {
        std::string out;
        json_number_f32(out, c.x);
        EXPECT_EQ(out, c.text) << c.x;
        JsonReader in(out);
        float back = 1;
        ASSERT_TRUE(in.read_f32(back)) << out;
        EXPECT_EQ(back, c.x) << out;
    }
}

TEST(ProjectJson, TextsAreEscapedAndAlwaysValidUtf8) {
    struct Case {
        // A std::string and not a C string, since one case contains a zero byte and passes its
        // length of 4 explicitly; otherwise it would end before its first character.
        std::string text;
        const char* json;
    } cases[] = {
        {"plain / slash", "\"plain / slash\""},
        {"q\"b\\", "\"q\\\"b\\\\\""},
        {"\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
        {std::string("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
        {"caf\xC3\xA9 \xF0\x9F\x8E\xB5", "\"caf\xC3\xA9 \xF0\x9F\x8E\xB5\""},
        // Bytes that are not UTF-8 (a lone continuation, a cut sequence, an encoded
        // surrogate, an overlong form) each become U+FFFD.
        {"a\x80z", "\"a\xEF\xBF\xBDz\""},
        {"\xE2\x99", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const Case& c : cases) {
        std::string out;
        json_string(out, c.text);
        EXPECT_EQ(out, c.json);
        JsonReader in(out);
        std::string back;
        // Only success is required. The text is not compared with the input, because the cases
        // with invalid bytes come back holding U+FFFD in their place.
        EXPECT_TRUE(in.read_string(back)) << out << ": " << in.message();
    }
    // A project whose texts were set to any bytes still writes a document that reads.
    ProjectDoc p = project_new_defaults();
    // Both a plain member and the key and value of a meta pair get invalid bytes, so the
    // replacement has to apply to each of them. Two bad bytes here become two replacement
    // characters.
    p.name = "\xFF\xFE name";
    p.meta = {{"\x80", "\xC3"}};
    std::string text = project_to_json(p);
    ProjectDoc back = parse_ok(text);
    EXPECT_EQ(back.name, "\xEF\xBF\xBD\xEF\xBF\xBD name");
    // Bytes are lost only in the first write. What it produced is valid UTF-8, so reading and
    // writing once more changes nothing.
    EXPECT_EQ(project_to_json(back), text);
}

TEST(ProjectJson, ReaderMessagesWithTheirPlace) {
    // The root object counts as one level. With 126 arrays the depth is 127, which still reads;
    // with 127 arrays the last bracket opens level 128 and is refused. That bracket is character 5
    // + 127 = 132, the column expected below. The key is unknown to the document, so the limit
    // also holds inside skipped values.
    std::string deep_ok = "{\"x\":" + std::string(126, '[') + std::string(126, ']') + "}";
    std::string deep = "{\"x\":" + std::string(127, '[');
    struct Case {
        std::string text;
        // Lines count from 1 and the column is the number of characters consumed on the line,
        // hence column 0 for empty input. A missing field is reported where its record closes: in
        // the case without `len`, the clip's brace is character 12 + 11 + 12 = 35.
        const char* error;
    } cases[] = {
        // Syntax.
        {"", "EOF while parsing a value at line 1 column 0"},
        {"  \n ", "EOF while parsing a value at line 2 column 1"},
        {"{\"tracks\": [", "EOF while parsing a list at line 1 column 12"},
        {"{\"tracks\": [{}, ", "EOF while parsing a value at line 1 column 16"},
        {"{\"name\": \"ab", "EOF while parsing a string at line 1 column 12"},
        {"{\"name\": \"a\\u12", "EOF while parsing a string at line 1 column 15"},
        {"{\"name\"", "EOF while parsing an object at line 1 column 7"},
        {"{\"name\": \"a\"", "EOF while parsing an object at line 1 column 12"},
        {"{\"loop_on\": tr", "EOF while parsing a value at line 1 column 14"},
        {"{\"name\" 1}", "expected `:` at line 1 column 9"},
        {"{\"tempo_map\": [[1, 2] [3, 4]]}", "expected `,` or `]` at line 1 column 23"},
        {"{\"name\": \"a\" \"b\": 1}", "expected `,` or `}` at line 1 column 14"},
        {"{\"loop_on\": trux}", "expected ident at line 1 column 16"},
        {"{\"tempo_bpm\": +1}", "expected value at line 1 column 15"},
        {"{name: 1}", "expected `\"` at line 1 column 2"},
        {"{null: 1}", "key must be a string at line 1 column 2"},
        {"{1: 1}", "key must be a string at line 1 column 2"},
        {"{\"name\": \"a\\x\"}", "invalid escape at line 1 column 13"},
        {"{\"name\": \"\\u12G4\"}", "invalid escape at line 1 column 15"},
        {"{\"tempo_bpm\": 01}", "invalid number at line 1 column 16"},
        {"{\"tempo_bpm\": 1.}", "invalid number at line 1 column 17"},
        {"{\"tempo_bpm\": -x}", "invalid number at line 1 column 16"},
        {"{\"tempo_bpm\": 1e}", "invalid number at line 1 column 17"},
        {"{\"tempo_bpm\": 1e400}", "number out of range at line 1 column 19"},
        {"{\"tempo_bpm\": -2e308}", "number out of range at line 1 column 20"},
        {"{\"name\": \"\xFF\"}", "invalid unicode code point at line 1 column 11"},
        {"{\"name\": \"\\uDC00\"}", "invalid unicode code point at line 1 column 16"},
        {"{\"name\": \"tab\there\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 14"},
        {"{\"name\": \"\\uD800\\u0041\"}", "lone leading surrogate in hex escape at line 1 column 22"},
        {"{\"name\": \"\\uD800x\"}", "unexpected end of hex escape at line 1 column 17"},
        {"{\"tracks\": [{},]}", "trailing comma at line 1 column 16"},
        {"{\"name\": \"a\",}", "trailing comma at line 1 column 14"},
        {"{} x", "trailing characters at line 1 column 4"},
        {"{}\n{}", "trailing characters at line 2 column 1"},
        {deep, "recursion limit exceeded at line 1 column 132"},
        // The document's own rules.
        {"{\"name\": \"a\", \"name\": \"b\"}", "duplicate field `name` at line 1 column 20"},
        {"{\"tracks\": [{\"clips\": [{\"start\": 0}]}]}", "missing field `len` at line 1 column 35"},
        {"{\"tracks\": [{\"clips\": [{\"start\": 0, \"len\": 1, \"midi_notes\": [{\"start\": 0, \"len\": 1, \"key\": 60}]}]}]}",
         "missing field `vel` at line 1 column 94"},
        {"{\"tracks\": [{\"color\": 1.5}]}", "invalid type: floating point `1.5`, expected u32 at line 1 column 25"},
        {"{\"tracks\": [{\"color\": 4294967296}]}", "invalid value: integer `4294967296`, expected u32 at line 1 column 32"},
        {"{\"tracks\": [{\"clips\": [[\"c\", 0, 1, [[0, 1, 256, 1]]]]}]}",
         "invalid value: integer `256`, expected u8 at line 1 column 46"},
        {"{\"tracks\": [{\"clips\": [[\"c\", 0, 1, [[0, 1, -1, 1]]]]}]}",
         "invalid value: integer `-1`, expected u8 at line 1 column 45"},
        {"{\"tracks\": [{\"level\": null}]}", "invalid type: null, expected f32 at line 1 column 26"},
        {"{\"tempo_bpm\": null}", "invalid type: null, expected f64 at line 1 column 18"},
        {"{\"tempo_bpm\": \"120\"}", "invalid type: string \"120\", expected f64 at line 1 column 19"},
        {"{\"name\": 5}", "invalid type: integer `5`, expected a string at line 1 column 10"},
        {"{\"limiter\": 1}", "invalid type: integer `1`, expected a boolean at line 1 column 13"},
        {"{\"loop_on\": \"yes\"}", "invalid type: string \"yes\", expected a boolean at line 1 column 17"},
        {"{\"tracks\": {}}", "invalid type: map, expected a sequence at line 1 column 12"},
        {"{\"tracks\": [true]}", "invalid type: boolean `true`, expected struct TrackDoc at line 1 column 16"},
        {"{\"master_effects\": [7.5]}", "invalid type: floating point `7.5`, expected struct FxDoc at line 1 column 23"},
        {"{\"tracks\": [{\"clips\": [\"x\"]}]}", "invalid type: string \"x\", expected struct ClipDoc at line 1 column 26"},
        {"{\"tracks\": [{\"clips\": [{\"start\": 0, \"len\": 1, \"midi_notes\": [[]]}]}]}",
         "invalid length 0, expected struct NoteDoc with 7 elements at line 1 column 63"},
        {"{\"tracks\": [{\"clips\": [[\"c\", 0]]}]}", "invalid length 2, expected struct ClipDoc with 10 elements at line 1 column 31"},
        {"{\"tracks\": [[\"t\", 0, \"\", \"\", \"\", 1, 0, false, false, [], [], 9]]}",
         "trailing characters at line 1 column 60"},
        {"[]x", "trailing characters at line 1 column 3"},
        {"5", "invalid type: integer `5`, expected struct ProjectDoc at line 1 column 1"},
        {"{\"meta\": [[\"a\", 1]]}", "invalid type: integer `1`, expected a string at line 1 column 17"},
        {"{\"tempo_map\": [[1, 2, 3]]}", "trailing characters at line 1 column 21"},
        {"{\"tempo_map\": [[1]]}", "invalid length 1, expected a tuple of size 2 at line 1 column 18"},
        {"{\"tempo_map\": [{}]}", "invalid type: map, expected a tuple of size 2 at line 1 column 16"},
        // An ignored member must still be well formed.
        {"{\"other\": [1, {\"a\": }]}", "expected value at line 1 column 21"},
        {deep_ok, "<read>"},
    };
    // EXPECT keeps the loop going, so one run lists each message that differs, together with its
    // input.
    for (const Case& c : cases) EXPECT_EQ(parse_error(c.text), c.error) << c.text;
}

TEST(ProjectJson, AbsentMembersAndTheArrayForm) {
    // Absent members do not take the values of a new project: the name is empty rather than
    // "Untitled" and the master level is 1.0 rather than 0.9. Using the new-project defaults in
    // the reader would change how sparse documents load.
    ProjectDoc empty = parse_ok("{}");
    EXPECT_EQ(empty.name, "");
    EXPECT_EQ(empty.tempo_bpm, 120);
    EXPECT_TRUE(empty.tempo_map.empty());
    EXPECT_EQ(empty.master_level, 1.0f);
    EXPECT_TRUE(empty.limiter);
    EXPECT_FALSE(empty.loop_on);
    EXPECT_EQ(empty.loop_start, 0);
    EXPECT_EQ(empty.loop_end, 16);
    EXPECT_EQ(empty.performance_launch_quantize_beats, 4);
    EXPECT_TRUE(empty.tracks.empty());

    // Records in array form, members missing at the end taking their absent values;
    // unknown keys are read over, blank lines after the root are fine.
    ProjectDoc p = parse_ok(
        "{\"future\": {\"x\": [1, {\"y\": null}]}, \"tracks\": [[\"T\", 7, \"\", \"drums\"], "
        "{\"clips\": [[\"c\", 1, 2, [[0.5, 1, 36, 0.25]]]], \"effects\": [[\"fx\", [[\"p\", 2]]]]}]}\n\n  \r\n");
    // The indexing below needs both tracks, so the test stops here if the count is wrong.
    ASSERT_EQ(p.tracks.size(), 2u);
    EXPECT_EQ(p.tracks[0].name, "T");
    EXPECT_EQ(p.tracks[0].color, 7u);
    EXPECT_EQ(p.tracks[0].instrument, "drums");
    // The first track's array ends after its fourth element, the instrument, so the level is never
    // reached and takes its absent value.
    EXPECT_EQ(p.tracks[0].level, 1.0f);
    // This track is an object whose clip is an array, so the two forms may be mixed from one level
    // to the next. The clip's array gives name, start, length and notes in that order.
    const ClipDoc& c = p.tracks[1].clips.at(0);
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.len, 2);
    EXPECT_EQ(c.gain, 1.0f);
    ASSERT_EQ(c.midi_notes.size(), 1u);
    EXPECT_EQ(c.midi_notes[0].key, 36);
    EXPECT_EQ(c.midi_notes[0].vel, 0.25f);
    // The note's array stops after the velocity; the cutoff then falls back to 0.5.
    EXPECT_EQ(c.midi_notes[0].cutoff, 0.5f);
    // A parameter is a name and value pair, and the integer 2 is accepted where a float is held.
    EXPECT_EQ(p.tracks[1].effects.at(0).params.at(0).second, 2.0f);
}

TEST(ProjectJson, LoadNormalises) {
    struct Case {
        const char* doc;
        // A positive tempo is held within 20 to 400, but zero or less becomes 120 and not the
        // lower limit. A loop end that is absent, or not after the start, becomes start + 16: a
        // start of 8 gives 24, and -3 gives 13. An end of 9 after a start of 8 is kept.
        double tempo, loop_start, loop_end;
        // The master level is held within 0 to 2, except that 1e39, too large for a float, gives
        // 0.9 instead of the upper limit.
        float master;
    } cases[] = {
        {"{\"tempo_bpm\": 10}", 20, 0, 16, 1},
        {"{\"tempo_bpm\": 500}", 400, 0, 16, 1},
        {"{\"tempo_bpm\": 0}", 120, 0, 16, 1},
        {"{\"tempo_bpm\": -90}", 120, 0, 16, 1},
        {"{\"loop_start\": 8}", 120, 8, 24, 1},
        {"{\"loop_start\": 8, \"loop_end\": 4}", 120, 8, 24, 1},
        {"{\"loop_start\": 8, \"loop_end\": 9}", 120, 8, 9, 1},
        {"{\"loop_start\": -3, \"loop_end\": -3}", 120, -3, 13, 1},
        {"{\"master_level\": 3}", 120, 0, 16, 2},
        {"{\"master_level\": -1}", 120, 0, 16, 0},
        {"{\"master_level\": 1e39}", 120, 0, 16, 0.9f},
        {"{\"master_level\": 0.5}", 120, 0, 16, 0.5f},
    };
    for (const Case& c : cases) {
        ProjectDoc p = parse_ok(c.doc);
        EXPECT_EQ(p.tempo_bpm, c.tempo) << c.doc;
        EXPECT_EQ(p.loop_start, c.loop_start) << c.doc;
        EXPECT_EQ(p.loop_end, c.loop_end) << c.doc;
        EXPECT_EQ(p.master_level, c.master) << c.doc;
    }
    // The entry at -1 is dropped, and the tempos 1000 and 5 are pulled to 400 and 20. Sorting by
    // position must be stable: 0 and -0.0 compare equal, as do the two entries at 8, so each pair
    // keeps its input order and duplicates survive.
    ProjectDoc map = parse_ok("{\"tempo_map\": [[8, 140], [-1, 90], [0, 1000], [8, 100], [-0.0, 5]]}");
    std::vector<std::pair<double, double>> want = {{0, 400}, {-0.0, 20}, {8, 140}, {8, 100}};
    EXPECT_EQ(map.tempo_map, want);
    // The comparison above cannot tell 0 from -0.0, so the signs are what prove that these two
    // entries were not exchanged.
    EXPECT_FALSE(std::signbit(map.tempo_map[0].first));
    EXPECT_TRUE(std::signbit(map.tempo_map[1].first));

    // A float beyond single precision is held at the largest float, so the document the
    // project writes reads back.
    ProjectDoc big = parse_ok("{\"tracks\": [{\"level\": 1e39, \"pan\": -1e39}]}");
    // Unlike the master level, a track's level is not brought into 0 to 2 here. An infinity would
    // be written as null, which the reader rejects for a float, and the saved project could no
    // longer be opened.
    EXPECT_EQ(big.tracks[0].level, std::numeric_limits<float>::max());
    EXPECT_EQ(big.tracks[0].pan, -std::numeric_limits<float>::max());
    std::string text = project_to_json(big);
    EXPECT_EQ(project_to_json(parse_ok(text)), text);
}
