#pragma once

// Fills the side panel's slot of the text results and the copy and report
// entries of the lexical results window and of the workshop's verbatim.
namespace quorin
{

void InstallLexicalResultServices();

} // namespace quorin
