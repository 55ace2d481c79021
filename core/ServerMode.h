#pragma once

// Set at start-up while the program runs the study server without a main
// window: then no question may be asked at all, and the callers that would
// ask take the answer No and show nothing. A process flag, not a service.
void SetServerMode(bool serverMode);
bool IsServerMode();
