#pragma once

#include <string>

// The texts of the entry tools: from the program's string table when it has
// them (translated into the screen or paper language), else the French text
// these tools are written with.
namespace quorin
{

std::string EntryScreenText(int id);
// Paper text n (id 20000 + n).
std::string EntryPaperText(int n);

} // namespace quorin

namespace quorin
{

// Asks the yes/no question of text id on the message buffer; 1 for yes.
int EntryConfirm(int id);

} // namespace quorin
