// Folders made with the rights of safety/folder_rights.h, and the descriptors behind them.
#pragma once

#include <windows.h>

#include <string>

// A security descriptor made from a descriptor text, and the attributes that carry it to a
// creating call; released when it goes out of scope.
class SecurityAttributesHolder {
public:
    explicit SecurityAttributesHolder(const char* descriptorText);
    ~SecurityAttributesHolder();
    SecurityAttributesHolder(const SecurityAttributesHolder&) = delete;
    SecurityAttributesHolder& operator=(const SecurityAttributesHolder&) = delete;

    // False when the text is no descriptor the system takes.
    bool Valid() const { return descriptor_ != nullptr; }
    SECURITY_ATTRIBUTES* Attributes() { return Valid() ? &attributes_ : nullptr; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_ = {};
};

// Makes the folder path, which must not exist yet, with the rights of descriptorText. False when
// it exists already (whatever it is: a folder, a file, a link), when the descriptor is not valid
// or when the system refuses; GetLastError() then says why.
bool CreateFolderWithRights(const std::string& path, const char* descriptorText);

// The descriptor text of the access list of a folder or file as the system holds it; empty when
// it cannot be read.
std::string ReadAccessListText(const std::string& path);
