/*
 * Splits the ";"-separated list into names and turns each name that SplitRelativeName accepts into
 * a path below the install folder. Names it rejects go to refused.
 */
#include "safety/writable_folders.h"

#include "config/paths.h"

std::vector<std::string> WritableFolders(const std::string& installFolder, const std::string& list,
                                         std::vector<std::string>& refused) {
    std::vector<std::string> folders;
    size_t start = 0;
    // The loop also runs when start equals the size, so a trailing ";" gives one empty name that
    // is skipped. An empty list yields no folders.
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string name = list.substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;
        std::vector<std::string> components;
        if (!SplitRelativeName(name, components)) {
            refused.push_back(name);
            continue;
        }
        std::string folder = StripTrailingSeparator(installFolder);
        for (const std::string& component : components) folder += "\\" + component;
        folders.push_back(folder);
    }
    return folders;
}
