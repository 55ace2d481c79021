#pragma once

// The floating-point environment of the user-interface thread.

namespace platform {

// Masks every floating-point exception again (a loaded library may have
// unmasked some): invalid operations, divisions by zero and overflows give
// their IEEE results instead of a signal.
void MaskFloatingPointExceptions();

// Whether every exception is masked now.
bool AreFloatingPointExceptionsMasked();

} // namespace platform
