#pragma once

#include "platform/win/WinTypes.h"

class Question;
class Survey;

// The survey's questions in the controls of the dialogs. Each operation works
// on the questions whose type bit is in the mask (every question for 0), in
// survey order, so that item i of a box is question i of that list.

// Fills the box with the questions' names, "n. name" when numbered.
void FillComboBox(const Survey& survey, platform::HWND comboBox, unsigned typeMask, bool numbered = false);
void FillListBox(const Survey& survey, platform::HWND listBox, unsigned typeMask, bool numbered = false);
// The question of the selected item; null when nothing is selected.
Question* GetSelectedQuestion(const Survey& survey, platform::HWND comboBox, unsigned typeMask);
Question* GetSelectedListQuestion(const Survey& survey, platform::HWND listBox, unsigned typeMask);
// Selects the question's item; nothing is selected when the question is not in the box.
void SelectQuestionInComboBox(const Survey& survey, platform::HWND comboBox, unsigned typeMask,
                              const Question* question);

// How many questions AppendQuestionMenus puts into one menu.
inline constexpr int QuestionsPerMenu = 20;

// Appends up to QuestionsPerMenu questions from the first one on: a closed
// question becomes a sub-menu named after it with one item per category
// label, any other question an item "name...". Items take their ids from
// nextId, which moves on. True when the survey's last question was reached.
bool AppendQuestionMenus(const Survey& survey, platform::HMENU menu, int firstQuestion, unsigned& nextId);
// The reverse, for a menu whose item firstPosition holds firstQuestion: the
// question whose item or category item has the command id, and in modality
// the 1-based category of a sub-menu item (0 for a question item). Null when
// no item has the id.
Question* FindMenuQuestion(const Survey& survey, platform::HMENU menu, unsigned command, int firstQuestion,
                           int firstPosition, int* modality = nullptr);
