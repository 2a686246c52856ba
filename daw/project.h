#pragma once
// The audio workstation's one music project as it lives in memory, the workstation
// state beside it, and the small operations the daw_ builtins pick arguments with.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/value.h"

namespace daw {

using runtime::Value;

struct FxDoc {
    std::string name;
    std::vector<std::pair<std::string, float>> params;
    bool bypass = false;
};

struct NoteDoc {
    double start = 0;
    double len = 0;
    uint8_t key = 0;
    float vel = 0;
    float pan = 0;
    float cutoff = 0.5f;
    float reso = 0.5f;
};

struct ClipDoc {
    std::string name;
    double start = 0;
    double len = 0;
    std::vector<NoteDoc> midi_notes;
    std::string audio_path;  // empty for a note clip
    double offset_s = 0;
    float gain = 1.0f;
    float pitch = 0;
    float warp = 0;
    double loop_len = 0;  // above 0: the notes repeat with this period inside len
};

struct TrackDoc {
    std::string name;
    uint32_t color = 0;
    std::string kind;  // "audio" marks an audio track
    std::string instrument;
    std::string patch;
    float level = 1.0f;
    float pan = 0;
    bool muted = false;
    bool solo = false;
    std::vector<FxDoc> effects;
    std::vector<ClipDoc> clips;
};

// Field defaults are those a document takes for an absent member; a new project
// (project_new_defaults) differs in its name and master level.
struct ProjectDoc {
    std::string name;
    double tempo_bpm = 0;
    std::vector<std::pair<double, double>> tempo_map;  // (beat, bpm)
    float master_level = 1.0f;
    bool limiter = true;
    std::vector<FxDoc> master_effects;
    bool loop_on = false;
    double loop_start = 0;
    double loop_end = 0;
    std::vector<std::pair<std::string, std::string>> meta;
    double performance_launch_quantize_beats = 4;
    std::vector<TrackDoc> tracks;
};

struct DawState {
    std::string project_path;
    std::string status_text;
    uint64_t revision = 1;
    double play_from_beat = 0;
    uint64_t play_from_ms = 0;
    double position_beat = 0;
    bool unsaved = false;
    bool transport_playing = false;
};

// A new project's values.
constexpr const char* kNewProjectName = "Untitled";
constexpr double kNewTempoBpm = 120;
constexpr float kNewMasterLevel = 0.9f;
constexpr double kNewLoopEnd = 16;
constexpr double kNewQuantizeBeats = 4;

// The ranges the setters and the load keep.
constexpr double kTempoMin = 20, kTempoMax = 400;
constexpr double kLevelMax = 2;

constexpr uint32_t kTrackPalette[7] = {0xED4A37, 0xF7941E, 0xF7D846, 0x45C870,
                                       0x3BAAEB, 0x4A64D8, 0x9A53D6};

ProjectDoc project_new_defaults();

// The one project and its state. The project does not exist before the first daw_
// call (daw_project_exists); daw_ensure_project creates both then.
bool daw_project_exists();
ProjectDoc& daw_project();
DawState& daw_state();
// Creates the project and the workstation state when they do not exist yet.
void daw_ensure_project();
// Puts a new project in place of the old one (a new project or a load).
void daw_project_replace(ProjectDoc doc);
// Tests: back to "never called".
void daw_project_forget();

Value track_palette();
// Seconds from beat 0 to `beat` under the tempo map of the project.
double tempo_map_seconds(const ProjectDoc& p, double beat);
// The tempo at a beat: that of the last tempo-map point at or before it, scanning in list
// order up to the first point beyond it; tempo_bpm before the first point.
double tempo_at(const ProjectDoc& p, double beat);
// The project's end beat: the largest clip end, at least 0.
double project_length(const ProjectDoc& p);
std::string path_to_slashes(std::string_view path);

// Argument pickers of the builtins.
double num_arg(const Value* args, uint64_t count, uint64_t i);
uint64_t index_arg(const Value* args, uint64_t count, uint64_t i);
const FxDoc* fx_arg(const Value* args, uint64_t count, const std::vector<FxDoc>& chain);
ClipDoc* clip_arg(const Value* args, uint64_t count, std::vector<ClipDoc>& clips);
std::vector<Value> fx_params_list(const std::vector<std::pair<std::string, float>>& params);
std::optional<TrackDoc> track_clone(const ProjectDoc& p, uint64_t i);
const std::pair<std::string, std::string>* sections_entry(
    const std::vector<std::pair<std::string, std::string>>& meta);
std::string track_kind_or_instrument(TrackDoc track);

}  // namespace daw
