#pragma once

// Installs what the lexical listings, navigation and variables offer the
// rest of the program: the brief listing, the browsers' text filter, the
// coding panel's characterised observations, the pipeline's computations
// and the side panel's main lexical variables and thematic analysis.
namespace quorin
{

void InstallTextVariableServices();

} // namespace quorin
