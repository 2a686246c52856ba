#pragma once
// Shared by the clip editor dialog's frame and its per-track sections.
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace editor {

// Where one section draws: the window's content origin and the top of its first row.
struct ClipRows {
    double i, X, Y, R;
};

// A field write of the dialog: no checkpoint, but the scene now has unsaved changes.
void clip_write(double i, std::string_view field, const runtime::Value& v);
std::string clip_field_text(double i, std::string_view field);
void clip_label_at(const ClipRows& at, double top, std::string_view label);

void clip_camera_section(const ClipRows& at, const std::string& kind);
void clip_dialog_section(const ClipRows& at);
void clip_anim_section(const ClipRows& at, const std::string& kind);
void clip_audio_section(const ClipRows& at, const std::string& kind);
void clip_fx_section(const ClipRows& at);
void clip_event_section(const ClipRows& at, const std::string& kind);

}  // namespace editor
