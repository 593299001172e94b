// The early DirectX query (see directx_query.h).
#include "setup/directx_query.h"

#include "install/directx_version.h"

namespace {

DWORD WINAPI AskDirectX(void* context) {
    auto& query = *static_cast<DirectXQuery*>(context);
    query.result = GetDirectXVersion(&query.version, nullptr, 0);
    return 0;
}

}  // namespace

// If CreateThread fails, thread stays null and FinishDirectXQuery asks on the caller's thread
// instead.
void StartDirectXQuery(DirectXQuery& query) {
    query.thread = CreateThread(nullptr, 0, AskDirectX, &query, 0, nullptr);
}

int FinishDirectXQuery(DirectXQuery& query, uint32_t* version) {
    if (query.thread == nullptr) {
        AskDirectX(&query);
    } else {
        // Waiting for the thread to end ensures its writes to version and result are finished
        // before they are read. Resetting thread afterwards stops a second call from waiting on a
        // closed handle.
        WaitForSingleObject(query.thread, INFINITE);
        CloseHandle(query.thread);
        query.thread = nullptr;
    }
    *version = query.version;
    return query.result;
}
