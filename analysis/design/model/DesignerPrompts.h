#pragma once

#include <string>
#include <vector>

// The designer's messages and questions: French texts of the sources, their
// '#' filled in order, translated and shown in the program's boxes.
namespace quorin
{

void ShowDesignerMessage(const char* frenchUtf8, const std::vector<std::string>& arguments = {});
// True for yes.
bool AskDesignerYesNo(const char* frenchUtf8, const std::vector<std::string>& arguments = {});
// 1 yes, 2 no, 3 cancel.
int AskDesignerYesNoCancel(const char* frenchUtf8, const std::vector<std::string>& arguments = {});

} // namespace quorin
