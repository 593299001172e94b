// Existing folders: judged through the link-safe walk and their access list, taken over through
// handles opened as the entries themselves, so that no link planted inside redirects the change.
#include "safety/existing_folder_win32.h"

#include <aclapi.h>
#include <sddl.h>

#include <vector>

#include "safety/access_list.h"
#include "safety/file_layer_win32.h"
#include "safety/folder_rights.h"
#include "safety/folder_security_win32.h"
#include "safety/link_safe_walk.h"
#include "text/wide.h"

namespace {

// The owner and rights a taken-over entry gets: an empty list that inherits (what it held is
// replaced by what the folder passes down) unless rights are given.
bool SetOwnerAndRights(HANDLE handle, PSID administrators, const char* rights) {
    PACL list = nullptr;
    SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ACL empty;
    if (rights) {
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(Wide(rights).c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
            return false;
        }
        BOOL present = FALSE, defaulted = FALSE;
        GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted);
        parts |= PROTECTED_DACL_SECURITY_INFORMATION;
    } else {
        InitializeAcl(&empty, sizeof empty, ACL_REVISION);
        list = &empty;
        parts |= UNPROTECTED_DACL_SECURITY_INFORMATION;
    }
    DWORD result = SetSecurityInfo(handle, SE_FILE_OBJECT, parts, administrators, nullptr, list, nullptr);
    if (descriptor) LocalFree(descriptor);
    return result == ERROR_SUCCESS;
}

// Opens the entry at path as itself (a link is not followed) to change its owner and rights.
HANDLE OpenToChangeRights(const std::string& path) {
    // READ_CONTROL too: the change reads the descriptor it changes.
    return CreateFileW(WidePath(path).c_str(), READ_CONTROL | WRITE_DAC | WRITE_OWNER | FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Takes over what the folder (held by the chain) holds, entering no link.
bool TakeOverContents(FolderChain& chain, const std::string& folder, PSID administrators) {
    std::vector<std::string> names;
    if (!chain.layer.List(folder, names)) return false;
    bool all = true;
    for (const std::string& name : names) {
        const std::string path = folder + "\\" + name;
        HANDLE handle = OpenToChangeRights(path);
        if (handle == INVALID_HANDLE_VALUE) {
            all = false;
            continue;
        }
        BY_HANDLE_FILE_INFORMATION information;
        bool known = GetFileInformationByHandle(handle, &information) != 0;
        bool link = !known || (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
        if (!link) all = SetOwnerAndRights(handle, administrators, nullptr) && all;
        CloseHandle(handle);
        if (!link && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            all = ReachFolder(chain, path, false) == WalkResult::Reached && TakeOverContents(chain, path, administrators) && all;
        }
    }
    return all;
}

// The SID of the account the program runs as: an administrator, whom a folder's entries may name.
std::string RunningAccount() {
    std::string account;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return account;
    union {
        TOKEN_USER user;
        BYTE bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    } information;
    DWORD size = 0;
    LPWSTR text = nullptr;
    if (GetTokenInformation(token, TokenUser, &information, sizeof information, &size) &&
        ConvertSidToStringSidW(information.user.User.Sid, &text)) {
        account = Narrow(text);
        LocalFree(text);
    }
    CloseHandle(token);
    return account;
}

// Whether the access list of the folder open as handle (with READ_CONTROL) lets someone other
// than the administrators change it; a list that cannot be read, or none at all (everyone may
// do everything), does.
bool AccessListLetsOthersChange(HANDLE handle) {
    const std::string running = RunningAccount();
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(handle, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
        return true;
    }
    bool others = list == nullptr;
    for (DWORD index = 0; list && index < list->AceCount && !others; ++index) {
        void* ace = nullptr;
        if (!GetAce(list, index, &ace)) {
            others = true;
            break;
        }
        const ACE_HEADER* header = static_cast<const ACE_HEADER*>(ace);
        AccessEntry entry;
        entry.inheritOnly = (header->AceFlags & INHERIT_ONLY_ACE) != 0;
        if (header->AceType == ACCESS_DENIED_ACE_TYPE || header->AceType == ACCESS_DENIED_CALLBACK_ACE_TYPE) {
            entry.allows = false;
        } else if (header->AceType == ACCESS_ALLOWED_ACE_TYPE || header->AceType == ACCESS_ALLOWED_CALLBACK_ACE_TYPE) {
            // both laid out as ACCESS_ALLOWED_ACE: the mask, then the account
            const ACCESS_ALLOWED_ACE* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
            entry.rights = allowed->Mask;
            LPWSTR account = nullptr;
            if (!ConvertSidToStringSidW(const_cast<DWORD*>(&allowed->SidStart), &account)) {
                others = true;
                break;
            }
            entry.account = Narrow(account);
            LocalFree(account);
        } else {
            // a kind no folder of a file system holds: counted as granting anyone anything
            entry.rights = ~0u;
            entry.account = "?";
        }
        others = LetsOthersChange(entry, running);
    }
    LocalFree(descriptor);
    return others;
}

}  // namespace

ExistingFolder JudgeExistingFolder(const std::string& path, bool& empty) {
    empty = false;
    FolderChain chain(SystemFileLayer());
    switch (ReachFolder(chain, path, false)) {
        case WalkResult::Reached: break;
        case WalkResult::Missing: return ExistingFolder::Missing;
        case WalkResult::Refused: return ExistingFolder::OthersMayChange;
        default: return ExistingFolder::Link;
    }
    std::vector<std::string> names;
    empty = chain.layer.List(chain.held.back().path, names) && names.empty();
    return AccessListLetsOthersChange(SystemHandle(chain.held.back().handle)) ? ExistingFolder::OthersMayChange
                                                                              : ExistingFolder::Safe;
}

bool TakeOverFolder(const std::string& path) {
    FolderChain chain(SystemFileLayer());
    // A drive's root holds what is not the game's: it is never taken over.
    if (ReachFolder(chain, path, false) != WalkResult::Reached || chain.held.size() < 2) return false;
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof sid;
    if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &sidSize)) return false;
    const std::string folder = chain.held.back().path;
    HANDLE handle = OpenToChangeRights(folder);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information;
    bool sound = GetFileInformationByHandle(handle, &information) &&
                 !(information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                 (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    bool changed = sound && SetOwnerAndRights(handle, sid, GameFolderRights);
    CloseHandle(handle);
    return changed && TakeOverContents(chain, folder, sid);
}
