#include "daw/project.h"

#include <cmath>

#include "base/f64_int.h"

namespace daw {

namespace {

struct Workstation {
    std::optional<ProjectDoc> project;
    DawState state;
};

Workstation& workstation() {
    static Workstation w;
    return w;
}

}  // namespace

ProjectDoc project_new_defaults() {
    ProjectDoc p;
    p.name = kNewProjectName;
    p.tempo_bpm = kNewTempoBpm;
    p.master_level = kNewMasterLevel;
    p.limiter = true;
    p.loop_end = kNewLoopEnd;
    p.performance_launch_quantize_beats = kNewQuantizeBeats;
    return p;
}

bool daw_project_exists() { return workstation().project.has_value(); }

ProjectDoc& daw_project() {
    daw_ensure_project();
    return *workstation().project;
}

DawState& daw_state() { return workstation().state; }

void daw_ensure_project() {
    Workstation& w = workstation();
    if (w.project) return;
    w.project = project_new_defaults();
    w.state = DawState{};
}

void daw_project_replace(ProjectDoc doc) { workstation().project = std::move(doc); }

void daw_project_forget() {
    workstation().project.reset();
    workstation().state = DawState{};
}

Value track_palette() {
    Value items[7];
    for (int i = 0; i < 7; i++) items[i] = Value::number(kTrackPalette[i]);
    return runtime::list_value_new(items, 7);
}

double tempo_map_seconds(const ProjectDoc& p, double beat) {
    if (!(beat > 0)) return 0;
    const auto& map = p.tempo_map;
    double tempo = p.tempo_bpm;
    if (!map.empty() && !(map[0].first > 0)) {
        for (const auto& [b, t] : map) {
            if (!(b <= 0)) break;
            tempo = t;
        }
    }
    double at = 0, seconds = 0;
    for (const auto& [b, t] : map) {
        if (at < b && b < beat) {
            seconds += (b - at) * 60 / tempo;
            tempo = t;
            at = b;
        }
    }
    return seconds + (beat - at) * 60 / tempo;
}

double tempo_at(const ProjectDoc& p, double beat) {
    double bpm = p.tempo_bpm;
    for (const auto& [b, t] : p.tempo_map) {
        if (b > beat) break;
        bpm = t;
    }
    return bpm;
}

double project_length(const ProjectDoc& p) {
    double end = 0;
    for (const TrackDoc& t : p.tracks) {
        for (const ClipDoc& c : t.clips) {
            double e = c.start + c.len;
            if (e > end) end = e;  // a NaN end never wins
        }
    }
    return end;
}

std::string path_to_slashes(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

double num_arg(const Value* args, uint64_t count, uint64_t i) {
    return i < count ? runtime::value_to_f64(args[i]) : 0;
}

uint64_t index_arg(const Value* args, uint64_t count, uint64_t i) {
    return base::f64_to_int<uint64_t>(num_arg(args, count, i));
}

namespace {
uint64_t second_index(const Value* args, uint64_t count) {
    return count < 2 ? 0 : index_arg(args, count, 1);
}
}  // namespace

const FxDoc* fx_arg(const Value* args, uint64_t count, const std::vector<FxDoc>& chain) {
    uint64_t i = second_index(args, count);
    return i < chain.size() ? &chain[i] : nullptr;
}

ClipDoc* clip_arg(const Value* args, uint64_t count, std::vector<ClipDoc>& clips) {
    uint64_t i = second_index(args, count);
    return i < clips.size() ? &clips[i] : nullptr;
}

std::vector<Value> fx_params_list(const std::vector<std::pair<std::string, float>>& params) {
    std::vector<Value> out;
    out.reserve(params.size() * 2);
    for (const auto& [name, value] : params) {
        out.push_back(runtime::make_string(name));
        out.push_back(Value::number(static_cast<double>(value)));
    }
    return out;
}

std::optional<TrackDoc> track_clone(const ProjectDoc& p, uint64_t i) {
    if (i >= p.tracks.size()) return std::nullopt;
    return p.tracks[i];
}

const std::pair<std::string, std::string>* sections_entry(
    const std::vector<std::pair<std::string, std::string>>& meta) {
    for (const auto& entry : meta)
        if (entry.first == "sections") return &entry;
    return nullptr;
}

std::string track_kind_or_instrument(TrackDoc track) {
    if (track.kind == "audio") return "audio";
    return std::move(track.instrument);
}

}  // namespace daw
