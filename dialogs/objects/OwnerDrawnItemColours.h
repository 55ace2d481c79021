#pragma once

// The item states and system colours the owner-drawn combo items of the object pages paint with.
namespace owneritem {

inline constexpr unsigned SelectedState = 1u;
inline constexpr unsigned FocusState = 16u;
inline constexpr int WindowColour = 0xFFFFFF;
inline constexpr int TextColour = 0x000000;
inline constexpr int HighlightColour = 0x6A240A; // 0x00BBGGRR
inline constexpr int HighlightTextColour = 0xFFFFFF;

} // namespace owneritem
