#pragma once

#include "platform/ui/ui_types.h"

// The interface's one palette and type scale: every view takes its colours and text sizes from
// here, so a panel, a caption or a button looks the same in every popup.
namespace morvale::ui_style {

using platform::ui::Color;

// Dark slate panels, the warm accent of what can be pressed.
inline constexpr Color kPanel{31, 39, 51, 235};
inline constexpr Color kCard{47, 59, 76, 255};
inline constexpr Color kAccent{242, 158, 56, 255};
// A dialog hides what lies under it: no caption of the screen behind shows through its text.
inline constexpr Color kDialog{31, 39, 51, 255};
// Text on an accent button, and the opaque slate of small marks.
inline constexpr Color kDark{31, 39, 51, 255};
// What is gained, and what is refused or cannot be paid.
inline constexpr Color kGreen{92, 184, 112, 255};
inline constexpr Color kRed{214, 84, 70, 255};
inline constexpr Color kDanger{240, 90, 40, 255};
// Claimed or done (the calendar's and the tasks' cells).
inline constexpr Color kDone{62, 158, 181, 255};
// An offer for watching an advertisement stands out from the cells of its list.
inline constexpr Color kOffer{36, 82, 108, 255};
// The glow around the entry in question: a specialisation being confirmed, today's reward.
inline constexpr Color kChosen{242, 158, 56, 90};
// Over a claimed day: the colour of what is done, with the cell still showing through.
inline constexpr Color kDoneCover{62, 158, 181, 150};
// The empty part of a progress bar.
inline constexpr Color kTrack{20, 26, 34, 255};

// Behind a popup: the screen darkened, and still visible.
inline constexpr Color kShade{10, 12, 16, 160};
// Behind the reward received, which comes over the popup that paid it: darker, so that popup
// recedes.
inline constexpr Color kShadeOverPopup{15, 18, 24, 190};
// Over a build menu's choice that cannot be taken: lighter, the choice stays readable.
inline constexpr Color kMenuShade{15, 18, 24, 170};
// Behind a full-screen view that hides the game (the advertisement, the game over).
inline constexpr Color kOverlay{15, 18, 24, 238};
// A locked menu shows its lock alone, not the caption under it.
inline constexpr Color kLocked{15, 18, 24, 255};
// The simulated advertisement's screen: opaque, the game waits behind it.
inline constexpr Color kAdScreen{20, 24, 32, 255};
// Small lines over everything else: a refusal, the name of a button's key.
inline constexpr Color kNotice{23, 28, 36, 240};
inline constexpr Color kTooltip{12, 14, 18, 235};

// Text: plain, secondary, and what is not available.
inline constexpr Color kText{234, 242, 245, 255};
inline constexpr Color kMuted{168, 182, 196, 255};
inline constexpr Color kDim{120, 132, 148, 255};

// The lists the toolkit opens by itself (a drop-down's options) and their chosen entry.
inline constexpr Color kListPanel{31, 39, 51, 240};
inline constexpr Color kListChosen{242, 158, 56, 110};

// Text sizes in canvas units (the canvas is 1080 wide).
inline constexpr float kTitleSize = 58.0f;    // a popup's title
inline constexpr float kHeadingSize = 44.0f;  // a section or a card's name
inline constexpr float kButtonSize = 40.0f;   // a button's caption, a cell's title
inline constexpr float kBodySize = 36.0f;     // values, prices, running text
inline constexpr float kSmallSize = 28.0f;    // descriptions, notes under a value
inline constexpr float kMinTextSize = 16.0f;  // the smallest a shrinking text may get

// Corners and widths.
inline constexpr float kPopupWidth = 960.0f;
inline constexpr float kDialogRadius = 36.0f;
inline constexpr float kCardRadius = 24.0f;
inline constexpr float kButtonRadius = 22.0f;
// Canvas units between a view kept inside the screen and the screen's edges.
inline constexpr float kScreenMargin = 8.0f;

}  // namespace morvale::ui_style
