// File calls by UTF-8 path: the wide C run-time calls on Windows, the plain ones elsewhere.
#include "filerange/file_names.h"

#include <cerrno>
#include <fcntl.h>

#ifdef _WIN32
#include <direct.h>
#include <io.h>

#include "text/wide.h"
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

std::FILE* OpenFile(const std::string& path, const char* mode) {
    return _wfopen(WidePath(path).c_str(), Wide(mode).c_str());
}

int OpenDescriptor(const std::string& path, int flags, int permissions) {
    return _wopen(WidePath(path).c_str(), flags, permissions);
}

bool RemoveFile(const std::string& path) { return _wremove(WidePath(path).c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
    _wremove(WidePath(to).c_str());  // _wrename does not replace a file
    return _wrename(WidePath(from).c_str(), WidePath(to).c_str()) == 0;
}

bool CreateOneFolder(const std::string& path) { return _wmkdir(WidePath(path).c_str()) == 0; }

bool ListFolder(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    _wfinddata64_t found;
    const intptr_t search = _wfindfirst64(WidePath(path + "\\*").c_str(), &found);
    if (search == -1) return false;
    do {
        const std::string name = Narrow(found.name);
        if (name != "." && name != "..") names.push_back(name);
    } while (_wfindnext64(search, &found) == 0);
    _findclose(search);
    return true;
}

#else

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

int OpenDescriptor(const std::string& path, int flags, int permissions) {
    return open(path.c_str(), flags, permissions);
}

bool RemoveFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool CreateOneFolder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

bool ListFolder(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    DIR* folder = opendir(path.c_str());
    if (!folder) return false;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(folder);
    return true;
}

#endif
