#pragma once
// The editor window's bands and colours: the bar heights every bar and the layout
// share, and the colours of the window background, panels, dock and splitters.

namespace editor::layout {

inline constexpr double kMenuBarH = 24;
inline constexpr double kPanelBarH = 28;
inline constexpr double kToolbarH = 34;
inline constexpr double kStatusBarH = 22;
// Content top: the three bars above it.
inline constexpr double kContentTop = kMenuBarH + kPanelBarH + kToolbarH;

inline constexpr double kWindowColour = 0x15181E;
inline constexpr double kPanelColour = 0x1E232B;
inline constexpr double kBarColour = 0x252B35;
inline constexpr double kDockColour = 0x1A1E25;
inline constexpr double kSplitterColour = 0x508EDF;
inline constexpr double kBadgeColour = 0xF2C14E;
inline constexpr double kStatusText = 0xE6E9EF;

}  // namespace editor::layout
