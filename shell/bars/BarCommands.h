#pragma once

#include <utility>
#include <vector>

// The command ids of the frame's bars, in button order; 0 is a separator.
const std::vector<int>& ApplicationBarCommands();
const std::vector<int>& QuestionnaireBarCommands();
const std::vector<int>& InsertionBarCommands();
const std::vector<int>& InsertionBarFormCommands();
const std::vector<int>& FormatBarCommands();
const std::vector<int>& GraphBarCommands();
const std::vector<int>& ImageBarCommands();

// (command id, icon resource id) in the order the icons are registered; a
// command may appear twice.
const std::vector<std::pair<int, int>>& CommandIconTable();
