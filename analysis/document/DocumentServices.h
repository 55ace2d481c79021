#pragma once

// Installs the survey document's own implementations of its slots (the
// password dialogs); the program's start-up calls it once.
namespace quorin
{

void InstallDocumentServices();

} // namespace quorin
