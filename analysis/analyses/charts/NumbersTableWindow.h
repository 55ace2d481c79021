#pragma once

// The tables of numbers in the analysis window: their steps of the result
// building (layout, values, title, comment, cell texts), the "Valeurs" and
// "Tests" buttons, and their rebuild after a change of the selection. They
// are served beside the tables of means, which stay served as before.
namespace quorin
{

// Installs the tables of numbers in front of the kinds served before; after
// the tables of means.
void InstallNumbersTables();

} // namespace quorin
