// Loads props.xml, install.xml, defines.xml and the defines files as the installer does, then
// looks for the page and message texts that nothing defines.
#include "tools/mksetup/package_check.h"

#include <cstdio>

#include "config/define_table.h"
#include "config/property_table.h"
#include "config/install_config.h"
#include "config/package_languages.h"
#include "lang/text_ids.h"
#include "tools/cabwriter/source_files.h"
#include "filerange/file_names.h"
#include "tools/mksetup/placeholder_ids.h"

namespace {

bool FileExists(const std::string& path) {
    std::FILE* file = OpenFile(path, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// A defines record carries its text up to the first NUL byte; anything after one would be lost.
bool HasNulByte(const std::string& path) {
    std::FILE* file = OpenFile(path, "rb");
    if (!file) return false;
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (c == 0) break;
    }
    std::fclose(file);
    return c == 0;
}

// Each language's props.xml loads, and holds every String of the default's: a String it lacks
// shows in the default language. A built-in text the default's props.xml rewords is no such
// String: another language shows its own built-in text.
bool CheckLanguageTexts(const std::string& cfgFolder, const std::vector<std::string>& cfgNames,
                        const std::vector<std::string>& languages, PackageCheckResult& result) {
    PropertyTable defaultProps;
    if (!defaultProps.Load(cfgFolder + "/props.xml")) {
        result.error = defaultProps.ErrorText();
        return false;
    }
    for (size_t i = 1; i < languages.size(); ++i) {
        std::string name = FilesOfLanguage(cfgNames, languages[i], languages[0]).props;
        for (char& c : name) {
            if (c == '\\') c = '/';
        }
        PropertyTable props;
        if (!props.Load(cfgFolder + "/" + name)) {
            result.error = props.ErrorText();
            return false;
        }
        for (const auto& entry : defaultProps.Strings) {
            TextId builtIn;
            if (props.Strings.count(entry.first) || FindTextId(entry.first.c_str(), builtIn)) continue;
            result.warnings.push_back("language " + languages[i] + ": cfg/" + name + " does not define " + entry.first +
                                      "; the default language's text (" + languages[0] + ") shows instead");
        }
    }
    return true;
}

}  // namespace

bool PackageLanguagesOf(const DefineTable& defines, const std::vector<std::string>& cfgNames,
                        std::vector<std::string>& languages, std::string& error) {
    LanguageSettings settings;
    if (!ReadLanguageSettings(defines, settings, error)) return false;
    std::vector<std::string> problems;
    languages = FindPackageLanguages(cfgNames, settings.defaultLanguage, &problems);
    if (problems.empty()) return true;
    error.clear();
    for (const std::string& problem : problems) error += (error.empty() ? "" : "; ") + problem;
    return false;
}

bool LoadPackageDocuments(const std::string& cfgFolder, DefineTable& defines, std::string& error) {
    std::string cfg = cfgFolder + "/";
    PropertyTable properties;
    if (!properties.Load(cfg + "props.xml")) {
        error = properties.ErrorText();
        return false;
    }
    for (const auto& [id, text] : properties.Strings) defines.Set(id, text);
    InstallConfig install;
    if (!install.Load(cfg + "install.xml")) {
        error = install.ErrorText();
        return false;
    }
    if (!defines.LoadFile(cfg + "defines.xml")) {
        error = defines.ErrorText();
        return false;
    }
    return true;
}

bool CheckPackage(const std::string& cfgFolder, const std::vector<std::string>& definesFiles,
                  PackageCheckResult& result) {
    std::string cfg = cfgFolder + "/";
    DefineTable defines;
    if (!LoadPackageDocuments(cfgFolder, defines, result.error)) return false;
    for (const std::string& path : definesFiles) {
        if (HasNulByte(path)) {
            result.error = "'" + path + "' holds a NUL byte; the installer would read only the text before it";
            return false;
        }
        DefineTable attached;
        if (!attached.LoadFile(path)) {
            result.error = attached.ErrorText();
            return false;
        }
        for (const auto& variable : attached.Variables()) defines.Set(variable.first, variable.second);
    }

    // An id reaches the pages through props.xml, or through a define of the same name: both are
    // defines by now; or it is one of the installer's own texts, which exist in every language.
    for (const PlaceholderId& placeholder : PlaceholderIds()) {
        TextId builtIn;
        if (defines.Variables().count(placeholder.id) || FindTextId(placeholder.id, builtIn)) continue;
        result.warnings.push_back(std::string("props.xml does not define %") + placeholder.id + "% (" +
                                  placeholder.shownOn + "); it will show as empty text");
    }
    for (const char* name : {"logo.bmp", "product.bmp", "license.txt", "readme.txt"}) {
        if (!FileExists(cfg + name)) result.warnings.push_back(std::string("cfg/") + name + " is missing");
    }

    std::vector<cabwriter::CabinetEntry> entries;
    if (!cabwriter::AddFolderFiles(cfgFolder, "", entries, result.error)) return false;
    std::vector<std::string> cfgNames;
    for (const cabwriter::CabinetEntry& entry : entries) cfgNames.push_back(entry.name);
    if (!PackageLanguagesOf(defines, cfgNames, result.languages, result.error)) return false;
    return CheckLanguageTexts(cfgFolder, cfgNames, result.languages, result);
}
