/*
 * Loads SDL2 at run time and fills a table of its entry points; callers get the whole table or
 * null, never a partly filled one.
 */
#include "host/sdl_library.h"

#if VESK_HAVE_SDL2
#include <dlfcn.h>

namespace host {

namespace {
SdlLibrary library;
const SdlLibrary* loaded;
bool tried;

// F is deduced from the table field, so each symbol gets the type declared in the SDL header.
template <typename F>
bool find(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    return out != nullptr;
}
}  // namespace

const SdlLibrary* sdl_library() {
    // The outcome of the first attempt stands for the whole process: a failure is not retried, and
    // later calls return null too.
    if (tried) return loaded;
    tried = true;
    void* h = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!h) return nullptr;
    SdlLibrary& l = library;
    bool ok = find(h, "SDL_Init", l.Init) && find(h, "SDL_QuitSubSystem", l.QuitSubSystem) &&
              find(h, "SDL_CreateWindow", l.CreateWindow) && find(h, "SDL_DestroyWindow", l.DestroyWindow) &&
              find(h, "SDL_CreateRenderer", l.CreateRenderer) &&
              find(h, "SDL_DestroyRenderer", l.DestroyRenderer) &&
              find(h, "SDL_CreateTexture", l.CreateTexture) && find(h, "SDL_DestroyTexture", l.DestroyTexture) &&
              find(h, "SDL_UpdateTexture", l.UpdateTexture) && find(h, "SDL_RenderClear", l.RenderClear) &&
              find(h, "SDL_RenderCopy", l.RenderCopy) && find(h, "SDL_RenderPresent", l.RenderPresent) &&
              find(h, "SDL_PollEvent", l.PollEvent) && find(h, "SDL_GetTicks", l.GetTicks) &&
              find(h, "SDL_StartTextInput", l.StartTextInput);
    if (!ok) {
        // Pointers already found are useless once the library is closed, so `loaded` stays null.
        dlclose(h);
        return nullptr;
    }
    loaded = &library;
    return loaded;
}
}  // namespace host
#endif
