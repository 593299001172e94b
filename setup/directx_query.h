// The installed DirectX version, asked for on a thread of its own as soon as the installer
// starts, and awaited by the gate before the Welcome page. The diagnostics provider can take
// most of a second to answer (under Wine about 0.8 s); asked early, that time passes while the
// payload is copied and cfg\ is unpacked instead of after them.
#pragma once

#include <windows.h>

#include <cstdint>

struct DirectXQuery {
    HANDLE thread = nullptr;  // null: not started, or no thread could be made
    uint32_t version = 0;
    int result = 0;           // GetDirectXVersion's result code
};

void StartDirectXQuery(DirectXQuery& query);

// GetDirectXVersion's result code, and the version in *version: the started query's answer,
// waited for, or else asked for now.
int FinishDirectXQuery(DirectXQuery& query, uint32_t* version);
