#pragma once

#include "platform/win/WinTypes.h"

// The read-only answer text of the workshop, painted word by word in the
// colour of each word's state in the lexicon; a click on a word opens the
// word menu.
namespace quorin
{

inline constexpr const char* AnswerTextViewClass = "QvnTextView";

[[nodiscard]] bool RegisterAnswerTextView();
// The word menu of the click at (x, y) of the view; its chosen command is carried out.
void OpenWordMenuAt(platform::HWND view, int x, int y, bool ctrlDown);
// A command of the word menu on the word (its group root, -1 none): 11 marks
// or unmarks, 13 the environment, 14 the brief listing of the observations
// holding the word, 15 the replace dialog on it, 16 the next line with a
// marked word at the top, 18 the coding panel and 19 the observation viewer
// on the current observation, 160 and 161 the previous and next corpus text.
void RunWordMenuCommand(platform::HWND view, int command, int word, bool ctrlDown);
// The first line shown (the view starts at the top of each new text).
int AnswerTextFirstLine(platform::HWND view);

} // namespace quorin
