// The file layer of the link-safe walks over the real system.
#pragma once

#include <windows.h>

#include <string>

#include "safety/file_layer.h"

// The one layer over the system's files; it keeps no state of its own, so every thread may use it.
FileLayer& SystemFileLayer();

inline HANDLE SystemHandle(FileHandle handle) { return reinterpret_cast<HANDLE>(handle); }

// A path the system gives in its "\\?\" form, as the rest of the programs write paths; the UNC
// form keeps its two leading separators.
std::string WithoutLongPathPrefix(const std::string& path);

// Sets a file's attributes through a handle with FILE_WRITE_ATTRIBUTES: where a path would be
// looked up again, and could by then name a link. False when the system refuses.
bool SetAttributesThroughHandle(HANDLE handle, DWORD attributes);
