#pragma once

// The program's own clipboard format: the XML text of copied objects,
// exactly its bytes. It stays inside the process.
inline constexpr const char* ViewObjectsClipboardFormat = "768";
