#pragma once

// Fills the side panel's slot of the text results and the copy and report
// entries of the lexical results window and of the workshop's verbatim.
namespace quorin
{

void InstallLexicalResultServices();
// The lexical results window as the survey's view in front of the views
// installed before it: the menu commands (print, copy, export) act on it,
// and closing the view closes it.
void InstallLexicalResultView();

} // namespace quorin
