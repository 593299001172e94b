// Holders of COM's resources for the Win32 code that uses COM objects (the shell's, the DirectX
// diagnostics): interface pointers and the calling thread's apartment, released where they were
// taken, also on early returns.
#pragma once

#include <objbase.h>

// A COM interface pointer, released when it goes out of scope; holders declared one after
// another therefore release in the reverse order of acquisition.
template <typename Interface>
class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (pointer_) pointer_->Release();
    }
    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // For the calls that hand out an interface through a void** or Interface** argument.
    void** ReceiveVoid() { return reinterpret_cast<void**>(&pointer_); }
    Interface** Receive() { return &pointer_; }

private:
    Interface* pointer_ = nullptr;
};

// COM initialised (apartment-threaded) on the calling thread for the scope's duration;
// uninitialised at its end only when this scope's initialisation succeeded, so the calls stay
// balanced also when the thread was already in another mode.
class ComApartment {
public:
    ComApartment() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() {
        if (initialised_) CoUninitialize();
    }

private:
    bool initialised_;
};
