#pragma once
// SDL2, loaded the first time a window is opened rather than at process start: a
// program run that never shows a window does not pay for loading SDL and the display
// libraries behind it.
#if VESK_HAVE_SDL2
#include <SDL.h>

namespace host {

struct SdlLibrary {
    decltype(&SDL_Init) Init;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_CreateWindow) CreateWindow;
    decltype(&SDL_DestroyWindow) DestroyWindow;
    decltype(&SDL_CreateRenderer) CreateRenderer;
    decltype(&SDL_DestroyRenderer) DestroyRenderer;
    decltype(&SDL_CreateTexture) CreateTexture;
    decltype(&SDL_DestroyTexture) DestroyTexture;
    decltype(&SDL_UpdateTexture) UpdateTexture;
    decltype(&SDL_RenderClear) RenderClear;
    decltype(&SDL_RenderCopy) RenderCopy;
    decltype(&SDL_RenderPresent) RenderPresent;
    decltype(&SDL_PollEvent) PollEvent;
    decltype(&SDL_GetTicks) GetTicks;
    decltype(&SDL_StartTextInput) StartTextInput;
};

// The library's entry points, loaded on the first call; null when it cannot be loaded.
const SdlLibrary* sdl_library();

}  // namespace host
#endif
