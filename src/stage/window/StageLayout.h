#pragma once
// Where everything sits on the 800 x 570 stage: a title strip and four rows
// of panels. The panels place their controls from these, and tests read them
// instead of repeating pixel numbers.

#include <QRect>
#include <QSize>

namespace velorin::StageLayout {

inline constexpr QSize StageSize(800, 570);
inline constexpr int TitleHeight = 30;
inline constexpr QRect CloseButton(768, 4, 24, 22);
inline constexpr QRect PracticeButton(612, 5, 48, 21);
inline constexpr QRect OnTopButton(664, 5, 48, 21);
inline constexpr QRect ToBottomButton(714, 5, 48, 21);

// Row 1: dancer, note log, jianpu grid, status.
inline constexpr QRect DancerFrame(8, 36, 191, 127);
inline constexpr QRect LogPanel(205, 36, 110, 128);
inline constexpr QRect GridPanel(321, 36, 262, 128);
inline constexpr int GridLeft = 361, GridTop = 59, CellWidth = 18, CellHeight = 17;
inline constexpr QRect StatusPanel(589, 36, 203, 128);
inline constexpr QRect LastKeyLabel(StatusPanel.right() - 50, StatusPanel.top() + 2, 42, 24);  // Label155
// Row 2: instruments, key / volume / device, the silencing panel.
inline constexpr QRect InstrumentStrip(8, 170, 466, 120);
inline constexpr int QuickLeft = 16, QuickTop = 190, QuickWidth = 46, QuickHeight = 47;
inline constexpr QRect InstrumentList(344, 192, 122, 92);
inline constexpr QRect ChoicePanel(480, 170, 200, 120);
inline constexpr QRect SilencePanel(686, 170, 106, 120);
// Row 3: accompaniment, recorder, library.
inline constexpr QRect AccompanimentPanel(8, 296, 404, 150);
inline constexpr QRect RecorderPanel(418, 296, 182, 150);
inline constexpr QRect LibraryPanel(606, 296, 186, 150);
// Label53: wide enough for the largest count a list may hold (five digits).
inline constexpr QRect LibraryCountLabel(LibraryPanel.right() - 62, LibraryPanel.top() + 3, 40, 18);  // Label53
// Row 4: keyboard and the character buttons.
inline constexpr QRect KeyboardPanel(8, 452, 592, 114);
inline constexpr QRect DancersPanel(606, 452, 186, 114);
inline constexpr int KeysLeft = 19, KeysTop = 462, WhiteWidth = 15, WhiteHeight = 96, BlackWidth = 11,
                     BlackHeight = 60;
inline constexpr int WhiteKeyCount = 38;

// The dancer picture, its resting place inside its frame and its slide in
// from below at the start.
inline constexpr QSize DancerSize(175, 111);
inline constexpr int DancerLeft = 8, DancerTop = 8, SlideDistance = 200, SlideStep = 10, SlideTickMs = 10;

}  // namespace velorin::StageLayout
