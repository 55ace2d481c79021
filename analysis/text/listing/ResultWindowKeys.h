#pragma once

// What F1 and F3 run from the result windows: the help of the context, the
// viewer of the current observation (Shift+F3), the short list of the
// observations (Ctrl+F3) and the brief listing of the current stratum (F3).
namespace quorin
{

void InstallResultWindowKeys();

} // namespace quorin
