#pragma once

// Set while the study server reads a study file: the sheet readers pass over
// embedded objects, which a server has no use for. Process-wide.
void SetSkipEmbeddedObjects(bool skip);
bool AreEmbeddedObjectsSkipped();
