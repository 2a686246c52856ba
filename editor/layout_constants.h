#pragma once
// The editor window's bands and colours: the bar heights every bar and the layout
// share, and the colours of the window background, panels, dock and splitters.
#include "rt/theme.h"

namespace editor::layout {

inline constexpr double kMenuBarH = 24;
inline constexpr double kPanelBarH = 28;
inline constexpr double kToolbarH = 34;
inline constexpr double kStatusBarH = 22;
// Content top: the three bars above it.
inline constexpr double kContentTop = kMenuBarH + kPanelBarH + kToolbarH;

inline constexpr double kWindowColour = rt::theme::window;
inline constexpr double kPanelColour = rt::theme::panel;
inline constexpr double kBarColour = rt::theme::bar;
inline constexpr double kDockColour = rt::theme::dock;
inline constexpr double kSplitterColour = rt::theme::accent;
inline constexpr double kBadgeColour = rt::theme::menu_badge;
inline constexpr double kStatusText = rt::theme::text;

}  // namespace editor::layout
