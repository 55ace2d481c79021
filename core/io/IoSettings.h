#pragma once

// The block size of the bulk file code: the setting "TamponEcriture" of the
// settings section "MiseAuPoint". The buffered input stream reads in blocks of
// this size and the answers-file writers flush past it. The shell sets it from
// the settings file; until then, and for a value that is not positive, it is
// the default.
inline constexpr int DefaultWriteBufferSize = 1048576;

int GetWriteBufferSize();
void SetWriteBufferSize(int bytes);
