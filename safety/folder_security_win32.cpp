// Folders made with given rights.
#include "safety/folder_security_win32.h"

#include <aclapi.h>
#include <sddl.h>

#include "text/wide.h"

// On failure descriptor_ is set back to null, so Valid() is false and Attributes() gives null;
// attributes_ is then left zeroed.
SecurityAttributesHolder::SecurityAttributesHolder(const char* descriptorText) {
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(Wide(descriptorText).c_str(), SDDL_REVISION_1,
                                                              &descriptor_, nullptr)) {
        descriptor_ = nullptr;
        return;
    }
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = descriptor_;
    attributes_.bInheritHandle = FALSE;
}

SecurityAttributesHolder::~SecurityAttributesHolder() {
    if (descriptor_) LocalFree(descriptor_);
}

// CreateDirectoryW fails when anything already has the name, so the folder carries these rights
// from the moment it exists; its GetLastError() reaches the caller.
bool CreateFolderWithRights(const std::string& path, const char* descriptorText) {
    SecurityAttributesHolder security(descriptorText);
    if (!security.Valid()) return false;
    return CreateDirectoryW(WidePath(path).c_str(), security.Attributes()) != 0;
}

std::string ReadAccessListText(const std::string& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring widePath = WidePath(path);
    // The path goes through a copy because this call takes a non-const string; the descriptor it
    // allocates is released with LocalFree at the end.
    if (GetNamedSecurityInfoW(&widePath[0], SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                              nullptr, &descriptor) != ERROR_SUCCESS) {
        return std::string();
    }
    LPWSTR text = nullptr;
    std::string result;
    // Only the access list is written out; a failed conversion leaves the result empty, as a
    // failed read does.
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                             &text, nullptr)) {
        result = Narrow(text);
        LocalFree(text);
    }
    LocalFree(descriptor);
    return result;
}
