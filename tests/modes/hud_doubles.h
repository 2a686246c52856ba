#pragma once
// What the game modes' HUD tests share: a recording raster with finders for its texts
// and discs, and a real window canvas with the built-in font for reviewed pictures.
#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx/font.h"
#include "host/rt_doubles.h"
#include "rt/core_keys.h"
#include "rt/raster.h"
#include "rt/store.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"

// Mixed into a mode's fixture: the HUD draws into `raster` for the object's lifetime.
class HudRecorder {
protected:
    // The text calls that drew exactly this text, shadows included.
    std::vector<host::RasterCall> texts(std::string_view t) const {
        std::vector<host::RasterCall> out;
        for (const host::RasterCall& c : raster.of("text"))
            if (c.text == t) out.push_back(c);
        return out;
    }
    // The discs of this radius.
    std::vector<host::RasterCall> discs(double r) const {
        std::vector<host::RasterCall> out;
        for (const host::RasterCall& c : raster.of("disc"))
            if (c.args[2] == r) out.push_back(c);
        return out;
    }

    host::RecordingRaster raster;
    host::UseRaster use_raster{raster};
};

// The run's window canvas at w x h with the built-in Latin face as the font, for the
// object's lifetime (the live raster draws there).
class HudCanvas {
public:
    HudCanvas(double w, double h) {
        rt::set_raster(nullptr);
        gfx::WindowCanvas& c = runtime::run_context().window;
        c = gfx::WindowCanvas{};
        c.exists = true;
        c.open = 1;
        c.surface.allocate(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
        runtime::embedded_add_builtin_assets();
        rt::put(rt::keys::font, gfx::font_load("assets/fonts/Daemon.otf"));
    }
    ~HudCanvas() { runtime::run_context().window = gfx::WindowCanvas{}; }
    HudCanvas(const HudCanvas&) = delete;
    HudCanvas& operator=(const HudCanvas&) = delete;
    const gfx::Surface& surface() const { return runtime::run_context().window.surface; }
};
