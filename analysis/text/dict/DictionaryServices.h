#pragma once

// Fills the slots through which the coding panel and the repeated segments
// reach the dictionaries and the expression list (the designer's slot is
// filled by the program's start-up, above both).
namespace quorin
{

void InstallDictionaryServices();

} // namespace quorin
