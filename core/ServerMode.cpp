/*
 * Keeps one process-wide atomic flag, false until it is set.
 */
#include "core/ServerMode.h"

#include <atomic>

namespace
{
std::atomic<bool> serverMode{false};
} // namespace

void SetServerMode(bool value) { serverMode.store(value); }
bool IsServerMode() { return serverMode.load(); }
