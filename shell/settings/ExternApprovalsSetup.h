#pragma once

// The approved full paths of external objects' libraries, kept in the
// settings file ("[Modules] LibrairiesApprouvées", a section the key table
// does not hold, so saving the settings leaves it as it is).

// Installs the store of the approvals as Service<ExternLibraryApprovals>:
// each new approval is written to the settings file at once.
void InstallExternLibraryApprovals();

// Hands the stored list to the external objects (Setup::PublishSettings).
void PublishApprovedExternLibraries();
