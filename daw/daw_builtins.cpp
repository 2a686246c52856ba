#include "daw/daw_builtins.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/f64_int.h"
#include "daw/engine.h"
#include "daw/project.h"
#include "daw/project_json.h"
#include "kernel/uptime.h"
#include "runtime/builtin_args.h"
#include "runtime/embedded_files.h"
#include "runtime/files.h"
#include "runtime/files_card.h"
#include "runtime/name_table.h"
#include "runtime/number_text.h"
#include "runtime/unicode.h"

using namespace runtime;

namespace daw {

namespace {

// clang-format off
enum class Daw : uint8_t {
    New, ProjectName, SetProjectName, ProjectPath, SetProjectPath, ProjectLoad, ProjectSave,
    ProjectSaveAs, ProjectSaveCopy, Dirty, SetDirty, Rev, Status, Device, Palette, EndBeat, ArrTags,
    Play, Stop, Pause, Seek, Playing, Position, Bpm, SetBpm, TempoPoints, SecsAt, LoopOn, LoopStart,
    LoopEnd, SetLoop,
    MasterGet, MasterSet, LimiterGet, LimiterSet,
    TrackCount, TrackName, TrackSetName, TrackKind, TrackInst, TrackPatch, TrackGet, TrackSet,
    ClipCount, ClipName, ClipSetName, ClipGet, ClipSet, ClipDup, ClipRemove, ClipNotes,
    FxCount, FxName, FxParams, FxBypassed,
    FixedNone, FixedFalse, FixedMinusOne, FixedEmptyList,
};

constexpr auto kDawNames = sorted_names<Daw>(std::array<NameEntry<Daw>, 76>{{
    {"daw_new", Daw::New}, {"daw_project_name", Daw::ProjectName},
    {"daw_set_project_name", Daw::SetProjectName}, {"daw_project_path", Daw::ProjectPath},
    {"daw_set_project_path", Daw::SetProjectPath}, {"daw_project_load", Daw::ProjectLoad},
    {"daw_project_save", Daw::ProjectSave}, {"daw_project_save_as", Daw::ProjectSaveAs},
    {"daw_project_save_copy", Daw::ProjectSaveCopy}, {"daw_dirty", Daw::Dirty},
    {"daw_set_dirty", Daw::SetDirty}, {"daw_rev", Daw::Rev}, {"daw_status", Daw::Status},
    {"daw_device", Daw::Device}, {"daw_palette", Daw::Palette}, {"daw_end_beat", Daw::EndBeat},
    {"daw_arr_tags", Daw::ArrTags},
    {"daw_play", Daw::Play}, {"daw_stop", Daw::Stop}, {"daw_pause", Daw::Pause}, {"daw_seek", Daw::Seek},
    {"daw_playing", Daw::Playing}, {"daw_position", Daw::Position}, {"daw_bpm", Daw::Bpm},
    {"daw_set_bpm", Daw::SetBpm}, {"daw_tempo_points", Daw::TempoPoints}, {"daw_secs_at", Daw::SecsAt},
    {"daw_loop_on", Daw::LoopOn}, {"daw_loop_start", Daw::LoopStart}, {"daw_loop_end", Daw::LoopEnd},
    {"daw_set_loop", Daw::SetLoop},
    {"daw_master_get", Daw::MasterGet}, {"daw_master_set", Daw::MasterSet},
    {"daw_limiter_get", Daw::LimiterGet}, {"daw_limiter_set", Daw::LimiterSet},
    {"daw_track_count", Daw::TrackCount}, {"daw_track_name", Daw::TrackName},
    {"daw_track_set_name", Daw::TrackSetName}, {"daw_track_kind", Daw::TrackKind},
    {"daw_track_inst", Daw::TrackInst}, {"daw_track_patch", Daw::TrackPatch},
    {"daw_track_get", Daw::TrackGet}, {"daw_track_set", Daw::TrackSet},
    {"daw_clip_count", Daw::ClipCount}, {"daw_clip_name", Daw::ClipName},
    {"daw_clip_set_name", Daw::ClipSetName}, {"daw_clip_get", Daw::ClipGet}, {"daw_clip_set", Daw::ClipSet},
    {"daw_clip_dup", Daw::ClipDup}, {"daw_clip_remove", Daw::ClipRemove}, {"daw_clip_notes", Daw::ClipNotes},
    {"daw_fx_count", Daw::FxCount}, {"daw_fx_name", Daw::FxName}, {"daw_fx_params", Daw::FxParams},
    {"daw_fx_bypassed", Daw::FxBypassed},
    {"daw_undo", Daw::FixedNone}, {"daw_redo", Daw::FixedNone}, {"daw_undo_push", Daw::FixedNone},
    {"daw_midi_open", Daw::FixedNone}, {"daw_midi_channel", Daw::FixedNone},
    {"daw_set_device", Daw::FixedNone}, {"daw_gm_sf2_set", Daw::FixedNone},
    {"daw_audio_config", Daw::FixedNone}, {"daw_audio_gain_set", Daw::FixedNone},
    {"daw_audio_norm_set", Daw::FixedNone}, {"daw_audio_input_set", Daw::FixedNone},
    {"daw_can_undo", Daw::FixedFalse}, {"daw_can_redo", Daw::FixedFalse}, {"daw_rec_arm", Daw::FixedFalse},
    {"daw_auto_rec", Daw::FixedFalse}, {"daw_perf_rec", Daw::FixedFalse},
    {"daw_audio_rec_active", Daw::FixedFalse},
    {"daw_midi_target", Daw::FixedMinusOne},
    {"daw_midi_inputs", Daw::FixedEmptyList}, {"daw_audio_rec_info", Daw::FixedEmptyList},
    {"daw_clip_peaks", Daw::FixedEmptyList},
}});
// clang-format on

constexpr std::string_view kPrefix = "daw_";
constexpr std::string_view kProjectsFolder = "projects/";
constexpr std::string_view kTemplatesFolder = "assets/templates/";
constexpr std::string_view kProjectFile = "/project.json";
constexpr const char* kDeviceText = "VeskOS (no audio output yet)";
constexpr const char* kNoPathStatus = "No project path yet -- use Save As";
constexpr const char* kNoStorageStatus = "Saving needs storage (no SD card driver on the Pi yet)";

// Every stored "projects/NAME/project.json" of the image's file table is offered as
// "assets/templates/NAME/project.json".
void register_templates() {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < embedded_count(); i++) {
        std::string_view path = embedded_row(i).path;
        if (!path.starts_with(kProjectsFolder)) continue;
        std::string_view rest = path.substr(kProjectsFolder.size());
        size_t slash = rest.find('/');
        if (slash == std::string_view::npos) continue;
        std::string name(rest.substr(0, slash));
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    for (const std::string& name : names) {
        auto stored = embedded_lookup(std::string(kProjectsFolder) + name + std::string(kProjectFile));
        std::string template_path = std::string(kTemplatesFolder) + name + std::string(kProjectFile);
        if (!stored || embedded_lookup(template_path)) continue;
        embedded_add_owned(template_path, std::vector<uint8_t>(stored->begin(), stored->end()));
    }
}

// Brings position_beat up to date from the clock while the transport plays.
void transport_clock() {
    DawState& s = daw_state();
    if (!s.transport_playing) return;
    const ProjectDoc& p = daw_project();
    uint64_t now = kernel::uptime_ms();
    double left = now > s.play_from_ms ? static_cast<double>(now - s.play_from_ms) / 1000 : 0;
    double beat = s.play_from_beat;
    double bpm = tempo_at(p, beat);
    for (;;) {
        const std::pair<double, double>* next = nullptr;
        for (const auto& point : p.tempo_map) {
            if (point.first > beat) {
                next = &point;
                break;
            }
        }
        if (!next) break;
        double need = (next->first - beat) * 60 / bpm;
        if (!(need < left)) break;
        left -= need;
        beat = next->first;
        bpm = tempo_at(p, beat);
    }
    beat += left * bpm / 60;
    if (p.loop_on) {
        if (p.loop_end > p.loop_start && beat >= p.loop_end) {
            beat = p.loop_start + std::fmod(beat - p.loop_start, p.loop_end - p.loop_start);
            s.play_from_beat = beat;
            s.play_from_ms = now;
        }
    } else if (beat > std::max(project_length(p), 4.0) + 4) {
        s.transport_playing = false;
        beat = 0;
    }
    s.position_beat = beat;
}

Value text_value(std::string_view s) { return make_string(s); }
Value num(double d) { return Value::number(d); }

Value changed() {
    DawState& s = daw_state();
    s.unsaved = true;
    s.revision++;
    return Value::none();
}

Value save(const Value* args, uint64_t count, bool adopt_path) {
    DawState& s = daw_state();
    TextArg given(args, count, 0);
    std::string path = given.text().empty() ? s.project_path : std::string(given.text());
    if (path.empty()) {
        s.status_text = kNoPathStatus;
        return Value::boolean(false);
    }
    if (file_write(path, project_to_json()) == veskfs::Status::ok) {
        if (adopt_path) {
            s.project_path = path;
            s.unsaved = false;
        }
        s.status_text = "Saved " + path;
        return Value::boolean(true);
    }
    s.status_text = card_ops().mounted() ? "Could not write " + path : std::string(kNoStorageStatus);
    return Value::boolean(false);
}

Value arr_tags(const ProjectDoc& p) {
    std::vector<Value> items;
    const auto* entry = sections_entry(p.meta);
    if (entry) {
        std::string_view rest = entry->second;
        for (;;) {
            size_t end = rest.find(';');
            std::string_view record = rest.substr(0, end);
            std::vector<std::string_view> fields;
            for (;;) {
                size_t colon = record.find(':');
                fields.push_back(record.substr(0, colon));
                if (colon == std::string_view::npos) break;
                record = record.substr(colon + 1);
            }
            double a, b;
            if (fields.size() >= 3 && parse_decimal(uni_trim(fields[0]), a) && parse_decimal(uni_trim(fields[1]), b)) {
                items.push_back(num(a));
                items.push_back(num(b));
                items.push_back(text_value(fields[2]));
            }
            if (end == std::string_view::npos) break;
            rest = rest.substr(end + 1);
        }
    }
    return list_value_new(items.data(), items.size());
}

void start_transport(DawState& s, uint64_t now) {
    s.play_from_beat = s.position_beat;
    s.play_from_ms = now;
}

Value transport(Daw id, const Value* args, uint64_t count) {
    ProjectDoc& p = daw_project();
    DawState& s = daw_state();
    switch (id) {
        case Daw::Play:
            if (s.transport_playing) return Value::none();
            s.transport_playing = true;
            start_transport(s, kernel::uptime_ms());
            daw_engine_start(s.position_beat);
            return Value::none();
        case Daw::Stop:
        case Daw::Pause:
            daw_engine_stop();
            s.transport_playing = false;
            if (id == Daw::Stop) s.position_beat = 0;
            return Value::none();
        case Daw::Seek: {
            double beat = num_arg(args, count, 0);
            if (!std::isfinite(beat)) return Value::none();  // a NaN would stall the clock
            s.position_beat = std::max(beat, 0.0);
            if (s.transport_playing) daw_engine_start(s.position_beat);
            start_transport(s, kernel::uptime_ms());
            return Value::none();
        }
        case Daw::Playing: return Value::boolean(s.transport_playing);
        case Daw::Position: return num(s.position_beat);
        case Daw::Bpm: return num(p.tempo_bpm);
        case Daw::SetBpm: {
            double bpm = num_arg(args, count, 0);
            if (!std::isfinite(bpm)) return Value::none();
            p.tempo_bpm = std::clamp<double>(bpm, kTempoMin, kTempoMax);
            return changed();
        }
        case Daw::TempoPoints: {
            std::vector<Value> items;
            for (const auto& [beat, bpm] : p.tempo_map) {
                items.push_back(num(beat));
                items.push_back(num(bpm));
            }
            return list_value_new(items.data(), items.size());
        }
        case Daw::SecsAt: return num(tempo_map_seconds(p, std::max(num_arg(args, count, 0), 0.0)));
        case Daw::LoopOn: return Value::boolean(p.loop_on);
        case Daw::LoopStart: return num(p.loop_start);
        case Daw::LoopEnd: return num(p.loop_end);
        case Daw::SetLoop: {
            double start = num_arg(args, count, 1), end = num_arg(args, count, 2);
            if (count >= 3 && !(std::isfinite(start) && std::isfinite(end))) return Value::none();
            p.loop_on = num_arg(args, count, 0) > 0.5;
            if (count >= 3) {
                p.loop_start = std::max(start, 0.0);
                p.loop_end = std::max(end, start + 0.25);
            }
            return Value::none();
        }
        default: return Value::none();
    }
}

Value track_call(Daw id, const Value* args, uint64_t count) {
    ProjectDoc& p = daw_project();
    uint64_t ti = index_arg(args, count, 0);
    TrackDoc* t = ti < p.tracks.size() ? &p.tracks[ti] : nullptr;
    switch (id) {
        case Daw::TrackCount: return num(static_cast<double>(p.tracks.size()));
        case Daw::TrackName: return text_value(t ? t->name : "");
        case Daw::TrackSetName:
            if (!t) return Value::none();
            t->name = TextArg(args, count, 1).text();
            return changed();
        case Daw::TrackKind: {
            std::optional<TrackDoc> copy = track_clone(p, ti);
            return text_value(copy ? track_kind_or_instrument(std::move(*copy)) : "");
        }
        case Daw::TrackInst: {
            if (!t || t->kind == "audio") return text_value("Audio");
            std::string inst = t->instrument;
            if (!inst.empty() && inst[0] >= 'a' && inst[0] <= 'z') inst[0] = static_cast<char>(inst[0] - 'a' + 'A');
            return text_value(inst);
        }
        case Daw::TrackPatch: return text_value(t ? t->patch : "");
        case Daw::TrackGet: {
            if (!t) return num(0);
            TextArg key(args, count, 1);
            std::string_view k = key;
            if (k == "mute") return num(t->muted);
            if (k == "solo") return num(t->solo);
            if (k == "clips") return num(static_cast<double>(t->clips.size()));
            if (k == "audio") return num(t->kind == "audio");
            if (k == "cr") return num((t->color >> 16) & 255);
            if (k == "cg") return num((t->color >> 8) & 255);
            if (k == "cb") return num(t->color & 255);
            if (k == "fx") return num(static_cast<double>(t->effects.size()));
            if (k == "vol") return num(t->level);
            if (k == "pan") return num(t->pan);
            return num(0);
        }
        case Daw::TrackSet: {
            if (!t) return Value::none();
            double v = num_arg(args, count, 2);
            if (!std::isfinite(v)) return Value::none();
            TextArg key(args, count, 1);
            std::string_view k = key;
            if (k == "color") t->color = kTrackPalette[base::f64_to_int<uint64_t>(std::max(v, 0.0)) % 7];
            else if (k == "mute") t->muted = v > 0.5;
            else if (k == "solo") t->solo = v > 0.5;
            else if (k == "vol") t->level = static_cast<float>(std::clamp<double>(v, 0, kLevelMax));
            else if (k == "pan") t->pan = static_cast<float>(std::clamp<double>(v, -1, 1));
            return changed();
        }
        default: return Value::none();
    }
}

Value clip_call(Daw id, const Value* args, uint64_t count) {
    ProjectDoc& p = daw_project();
    uint64_t ti = index_arg(args, count, 0);
    TrackDoc* t = ti < p.tracks.size() ? &p.tracks[ti] : nullptr;
    if (id == Daw::ClipCount) return num(t ? static_cast<double>(t->clips.size()) : 0);
    ClipDoc* c = t ? clip_arg(args, count, t->clips) : nullptr;
    bool audio = c && !c->audio_path.empty();
    switch (id) {
        case Daw::ClipName: return text_value(c ? c->name : "");
        case Daw::ClipSetName:
            if (!c) return Value::none();
            c->name = TextArg(args, count, 2).text();
            return changed();
        case Daw::ClipGet: {
            if (!c) return num(0);
            TextArg key(args, count, 2);
            std::string_view k = key;
            if (k == "start") return num(c->start);
            if (k == "len") return num(c->len);
            if (k == "end") return num(c->start + c->len);
            if (k == "loop") return num(c->loop_len);
            if (k == "notes") return num(audio ? 0 : static_cast<double>(c->midi_notes.size()));
            if (k == "audio") return num(audio);
            if (!audio) return num(0);
            if (k == "offset") return num(c->offset_s);
            if (k == "gain") return num(c->gain);
            if (k == "pitch") return num(c->pitch);
            if (k == "warp") return num(c->warp);
            return num(0);
        }
        case Daw::ClipSet: {
            if (!c) return Value::none();
            double v = num_arg(args, count, 3);
            if (!std::isfinite(v)) return Value::none();  // an infinity passes max()
            TextArg key(args, count, 2);
            std::string_view k = key;
            if (k == "start") c->start = std::max(v, 0.0);
            else if (k == "len") c->len = std::max(v, 0.25);
            else if (k == "loop") c->loop_len = v < 0.25 ? 0 : v;
            else if (audio && k == "offset") c->offset_s = std::max(v, 0.0);
            else if (audio && k == "gain") c->gain = static_cast<float>(std::clamp<double>(v, 0, 4));
            else if (audio && k == "pitch") c->pitch = static_cast<float>(std::clamp<double>(v, -24, 24));
            return changed();
        }
        case Daw::ClipDup: {
            uint64_t ci = index_arg(args, count, 1);
            double beat = num_arg(args, count, 2);
            if (!t || ci >= t->clips.size() || !std::isfinite(beat)) return num(-1);
            ClipDoc copy = t->clips[ci];
            copy.start = std::max(beat, 0.0);
            t->clips.push_back(std::move(copy));
            changed();
            return num(static_cast<double>(t->clips.size() - 1));
        }
        case Daw::ClipRemove: {
            uint64_t ci = index_arg(args, count, 1);
            if (!t || ci >= t->clips.size()) return Value::none();
            t->clips.erase(t->clips.begin() + static_cast<ptrdiff_t>(ci));
            return changed();
        }
        case Daw::ClipNotes: {
            std::vector<Value> items;
            if (c && !audio) {
                for (const NoteDoc& n : c->midi_notes) {
                    for (double d : {n.start, n.len, static_cast<double>(n.key), static_cast<double>(n.vel),
                                     static_cast<double>(n.pan), static_cast<double>(n.cutoff),
                                     static_cast<double>(n.reso)})
                        items.push_back(num(d));
                }
            }
            return list_value_new(items.data(), items.size());
        }
        default: return Value::none();
    }
}

Value fx_call(Daw id, const Value* args, uint64_t count) {
    ProjectDoc& p = daw_project();
    int64_t chain_index = base::f64_to_int<int64_t>(num_arg(args, count, 0));
    const std::vector<FxDoc>* chain = nullptr;
    if (chain_index < 0) chain = &p.master_effects;
    else if (static_cast<uint64_t>(chain_index) < p.tracks.size()) chain = &p.tracks[chain_index].effects;
    if (id == Daw::FxCount) return num(chain ? static_cast<double>(chain->size()) : 0);
    const FxDoc* fx = chain ? fx_arg(args, count, *chain) : nullptr;
    switch (id) {
        case Daw::FxName: return text_value(fx ? fx->name : "");
        case Daw::FxParams: {
            std::vector<Value> items;
            if (fx) items = fx_params_list(fx->params);
            return list_value_new(items.data(), items.size());
        }
        case Daw::FxBypassed: return Value::boolean(fx && fx->bypass);
        default: return Value::none();
    }
}

Value project_call(Daw id, const Value* args, uint64_t count) {
    ProjectDoc& p = daw_project();
    DawState& s = daw_state();
    switch (id) {
        case Daw::New:
            daw_project_replace(project_new_defaults());
            s.project_path.clear();
            s.unsaved = false;
            s.transport_playing = false;
            s.position_beat = 0;
            s.revision++;
            return Value::none();
        case Daw::ProjectName: return text_value(p.name);
        case Daw::SetProjectName:
            p.name = TextArg(args, count, 0).text();
            return changed();
        case Daw::ProjectPath: return text_value(s.project_path);
        case Daw::SetProjectPath:
            s.project_path = TextArg(args, count, 0).text();
            return Value::none();
        case Daw::ProjectLoad: {
            std::string error;
            if (project_from_json(path_to_slashes(TextArg(args, count, 0).text()), error)) return Value::boolean(true);
            s.status_text = "Open failed: " + error;
            return num(0);
        }
        case Daw::ProjectSave:
        case Daw::ProjectSaveAs: return save(args, count, true);
        case Daw::ProjectSaveCopy: return save(args, count, false);
        case Daw::Dirty: return Value::boolean(s.unsaved);
        case Daw::SetDirty:
            s.unsaved = num_arg(args, count, 0) > 0.5;
            return Value::none();
        case Daw::Rev: return num(static_cast<double>(s.revision));
        case Daw::Status: {
            Value v = text_value(s.status_text);
            s.status_text.clear();
            return v;
        }
        case Daw::Device: return text_value(kDeviceText);
        case Daw::Palette: return track_palette();
        case Daw::EndBeat: return num(project_length(p));
        case Daw::ArrTags: return arr_tags(p);
        case Daw::MasterGet: return num(TextArg(args, count, 0).text() == "vol" ? p.master_level : 0);
        case Daw::MasterSet: {
            double v = num_arg(args, count, 1);
            if (TextArg(args, count, 0).text() != "vol" || !std::isfinite(v)) return Value::none();
            p.master_level = static_cast<float>(std::clamp<double>(v, 0, kLevelMax));
            return changed();
        }
        case Daw::LimiterGet: return Value::boolean(p.limiter);
        case Daw::LimiterSet:
            p.limiter = num_arg(args, count, 0) > 0.5;
            return Value::none();
        default: return Value::none();
    }
}

Value daw_run(Daw id, const Value* args, uint64_t count) {
    switch (id) {
        case Daw::Play: case Daw::Stop: case Daw::Pause: case Daw::Seek: case Daw::Playing:
        case Daw::Position: case Daw::Bpm: case Daw::SetBpm: case Daw::TempoPoints: case Daw::SecsAt:
        case Daw::LoopOn: case Daw::LoopStart: case Daw::LoopEnd: case Daw::SetLoop:
            return transport(id, args, count);
        case Daw::TrackCount: case Daw::TrackName: case Daw::TrackSetName: case Daw::TrackKind:
        case Daw::TrackInst: case Daw::TrackPatch: case Daw::TrackGet: case Daw::TrackSet:
            return track_call(id, args, count);
        case Daw::ClipCount: case Daw::ClipName: case Daw::ClipSetName: case Daw::ClipGet: case Daw::ClipSet:
        case Daw::ClipDup: case Daw::ClipRemove: case Daw::ClipNotes:
            return clip_call(id, args, count);
        case Daw::FxCount: case Daw::FxName: case Daw::FxParams: case Daw::FxBypassed:
            return fx_call(id, args, count);
        case Daw::FixedNone: return Value::none();
        case Daw::FixedFalse: return Value::boolean(false);
        case Daw::FixedMinusOne: return num(-1);
        case Daw::FixedEmptyList: return list_new();
        default: return project_call(id, args, count);
    }
}

// One body per name for the dispatcher's table; each runs the prelude first.
template <Daw id>
Value body(const Value* args, uint64_t count) {
    daw_call_prelude();
    return daw_run(id, args, count);
}

template <size_t... I>
constexpr auto make_bodies(std::index_sequence<I...>) {
    return std::array<NameEntry<BuiltinBody>, sizeof...(I)>{
        {{kDawNames[I].name, &body<kDawNames[I].id>}...}};
}

constexpr auto kDawBodies = make_bodies(std::make_index_sequence<kDawNames.size()>());

// A "daw_" name no family takes still starts the workstation and its clock.
void unknown_name(std::string_view name) {
    if (name.starts_with(kPrefix)) daw_call_prelude();
}

}  // namespace

void register_daw_builtins() {
    builtin_register(kDawBodies);
    builtin_register_unknown_hook(unknown_name);
}

void daw_call_prelude() {
    if (!daw_project_exists()) {
        register_templates();
        daw_ensure_project();
    }
    transport_clock();
}

BuiltinFamilyResult builtin_daw_family(const char* name, uint64_t len, const Value* args, uint64_t count) {
    std::string_view n(name, len);
    if (!n.starts_with(kPrefix)) return {false, Value::none()};
    daw_call_prelude();
    const NameEntry<Daw>* e = find_name(kDawNames, name, len);
    if (!e) return {false, Value::none()};
    return {true, daw_run(e->id, count ? args : nullptr, count)};
}

}  // namespace daw
