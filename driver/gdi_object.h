// GdiObject: owns one GDI object (a brush, font or bitmap) and deletes it when it is replaced,
// reset or destroyed, so that every object created is deleted exactly once. It converts to its
// handle, so that drawing code passes it where the handle is wanted.
#pragma once

#include <windows.h>

template <typename Handle>
class GdiObject {
public:
    GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    ~GdiObject() { reset(); }

    // Takes ownership of handle (null is fine), deleting the object held before.
    GdiObject& operator=(Handle handle) {
        reset(handle);
        return *this;
    }
    void reset(Handle handle = nullptr) {
        if (handle_ && handle_ != handle) DeleteObject(handle_);
        handle_ = handle;
    }
    operator Handle() const { return handle_; }

private:
    Handle handle_ = nullptr;
};
