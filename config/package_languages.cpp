// The languages of a package and the files each uses (see package_languages.h).
#include "config/package_languages.h"

#include "config/paths.h"
#include "lang/language_tags.h"
#include "lang/windows_languages.h"

namespace {

// Case-insensitive comparison by upper-casing both names, so "Lang" and "LANG" are the same name.
bool SameName(const std::string& a, const std::string& b) { return UpperCase(a) == UpperCase(b); }

// The components of a name below cfg\.
std::vector<std::string> Components(const std::string& name) {
    // Starting with one empty part means every name yields at least one component. Each separator
    // starts a new part, so a trailing separator leaves an empty last part, and a name without
    // separators is one part.
    std::vector<std::string> parts(1);
    for (char c : name) {
        if (IsPathSeparator(c)) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// The canonical tag whose spelling, in any case, is folder's; empty when none is.
std::string TagOfFolder(const std::string& folder) {
    // Linear search of the table. The table's spelling is returned, not the folder's.
    for (size_t i = 0; i < LanguageCount; ++i) {
        if (SameName(folder, Languages[i].tag)) return Languages[i].tag;
    }
    return std::string();
}

// A name matches only with the same number of components, each equal ignoring case. So a file
// three levels deep never matches a two-level wanted name.
bool HasName(const std::vector<std::string>& cfgNames, const std::string& wanted) {
    const std::vector<std::string> wantedParts = Components(wanted);
    for (const std::string& name : cfgNames) {
        const std::vector<std::string> parts = Components(name);
        if (parts.size() != wantedParts.size()) continue;
        bool same = true;
        for (size_t i = 0; i < parts.size() && same; ++i) same = SameName(parts[i], wantedParts[i]);
        if (same) return true;
    }
    return false;
}

}  // namespace

bool ReadLanguageSettings(const DefineTable& defines, LanguageSettings& settings, std::string& error) {
    // The settings are reset first so that a define left empty keeps the default. Both defines are
    // checked even after the first fails, but error keeps the first fault (see the ok guard
    // below).
    settings = LanguageSettings();
    bool ok = true;
    const std::string language = defines.Expand(defines.Lookup(DefaultLanguageDefine));
    std::string tag;
    // An empty value leaves defaultLanguage as reset. A non-empty value must have a canonical tag
    // that the table holds, and then the canonical spelling is stored, not the value as written.
    if (!language.empty() && !(CanonicalLanguageTag(language, tag) && FindLanguage(tag))) {
        error = std::string(DefaultLanguageDefine) + " '" + language + "' is no language the installer knows";
        ok = false;
    } else if (!language.empty()) {
        settings.defaultLanguage = tag;
    }
    // The comparison runs on the upper-cased value, so "auto" and "Auto" both mean WhenNoMatch. An
    // empty value or "ALWAYS" leaves box as LanguageSettings() set it.
    const std::string box = UpperCase(defines.Expand(defines.Lookup(LanguageBoxDefine)));
    if (box == "AUTO") {
        settings.box = LanguageBoxMode::WhenNoMatch;
    } else if (box == "NEVER") {
        settings.box = LanguageBoxMode::Never;
    } else if (!box.empty() && box != "ALWAYS") {
        // The message quotes the expanded value in its original case, not the upper-cased copy.
        if (ok) error = std::string(LanguageBoxDefine) + " is '" + defines.Expand(defines.Lookup(LanguageBoxDefine)) +
                        "': give always, auto or never";
        ok = false;
    }
    return ok;
}

bool ShowsLanguageBox(LanguageBoxMode mode, size_t packageLanguages, LanguageMatch match) {
    // With fewer than two languages there is nothing to choose, whatever the mode.
    if (packageLanguages < 2) return false;
    switch (mode) {
    case LanguageBoxMode::Always: return true;
    case LanguageBoxMode::WhenNoMatch: return match == LanguageMatch::None;
    case LanguageBoxMode::Never: return false;
    }
    return false;
}

std::vector<std::string> FindPackageLanguages(const std::vector<std::string>& cfgNames, const std::string& defaultLanguage,
                                              std::vector<std::string>* problems) {
    std::vector<std::string> folders;  // every folder under cfg\lang\, as named, once
    for (const std::string& name : cfgNames) {
        const std::vector<std::string> parts = Components(name);
        if (parts.size() < 2 || !SameName(parts[0], LanguagesFolder)) continue;
        // Exactly two components means a file lying directly in the language folder, not a folder.
        if (parts.size() == 2) {
            if (problems) problems->push_back("cfg\\lang\\" + parts[1] + " is a file: cfg\\lang\\ holds one folder per language");
            continue;
        }
        bool seen = false;
        // Folders are compared by exact spelling, so "de" and "DE" are both kept and each is
        // checked and reported on its own.
        for (const std::string& folder : folders) seen = seen || folder == parts[1];
        if (!seen) folders.push_back(parts[1]);
    }
    std::vector<bool> present(LanguageCount, false);
    for (const std::string& folder : folders) {
        const std::string where = "cfg\\lang\\" + folder + "\\";
        const std::string tag = TagOfFolder(folder);
        std::string canonical;
        if (tag.empty()) {
            // Without a problems list the diagnostics are skipped, but such a folder is still left
            // out.
            if (!problems) continue;
            if (CanonicalLanguageTag(folder, canonical)) {
                problems->push_back(where + " must be named " + canonical + ", the tag's one spelling");
            } else {
                problems->push_back(where + " is named by no language the installer knows");
            }
            continue;
        }
        // A folder spelt in the wrong case is reported but still accepted if it passes the checks
        // below.
        if (problems && folder != tag) problems->push_back(where + " must be spelt " + tag);
        if (tag == defaultLanguage) {
            if (problems) problems->push_back(where + " holds the default language " + tag + ", which is cfg\\ itself");
            continue;
        }
        // The props.xml test uses the folder as spelt, and HasName ignores case.
        if (!HasName(cfgNames, std::string(LanguagesFolder) + "\\" + folder + "\\props.xml")) {
            if (problems) problems->push_back(where + " has no props.xml");
            continue;
        }
        // The index is the entry's position in the table, so languages after the default follow
        // the table's order, not the order of the package's folders.
        present[FindLanguage(tag) - Languages] = true;
    }
    // The default is always element 0, so a package without language folders yields one language
    // and never shows the box.
    std::vector<std::string> languages = {defaultLanguage};
    for (size_t i = 0; i < LanguageCount; ++i) {
        if (present[i]) languages.push_back(Languages[i].tag);
    }
    return languages;
}

LanguagePlan PlanLanguage(const LanguageSettings& settings, const std::vector<std::string>& cfgNames,
                          const std::string& switchLanguage, uint16_t uiLangId, bool interactive) {
    LanguagePlan plan;
    plan.languages = FindPackageLanguages(cfgNames, settings.defaultLanguage);
    plan.uiTag = TagOfLangId(uiLangId);
    // A /LANG switch decides alone. showBox stays false and the UI language is not consulted for
    // the choice.
    if (!switchLanguage.empty()) {
        plan.source = LanguageSource::Switch;
        plan.choice = ChooseLanguage(switchLanguage, plan.languages, settings.defaultLanguage);
        return plan;
    }
    plan.choice = ChooseLanguage(plan.uiTag, plan.languages, settings.defaultLanguage);
    // The box is only offered in an interactive run.
    plan.showBox = interactive && ShowsLanguageBox(settings.box, plan.languages.size(), plan.choice.match);
    return plan;
}

std::string LanguageRunLogLine(const std::string& language, LanguageSource source, LanguageMatch match,
                               const std::string& uiTag) {
    std::string how;
    const std::string ui = "the Windows UI language " + (uiTag.empty() ? std::string("unknown") : uiTag);
    switch (source) {
    case LanguageSource::Switch: how = "/LANG"; break;
    case LanguageSource::Box: how = "chosen in the language box"; break;
    case LanguageSource::UiLanguage:
        // A match of None means the choice fell back to the package's default language.
        how = match == LanguageMatch::Exact     ? ui + ", exactly"
              : match == LanguageMatch::Primary ? ui + ", by its primary language"
                                                : "the package's default: " + ui + " matched none of its languages";
        break;
    }
    return "Language: " + language + " (" + how + ")";
}

LanguageFiles FilesOfLanguage(const std::vector<std::string>& cfgNames, const std::string& language,
                              const std::string& defaultLanguage) {
    // The folder as the package spells it, which may differ in case from the tag.
    std::string folder;
    // Only names with three components count, that is, files directly in a language folder. When
    // several spellings match, the last name seen wins.
    for (const std::string& name : cfgNames) {
        const std::vector<std::string> parts = Components(name);
        if (parts.size() == 3 && SameName(parts[0], LanguagesFolder) && SameName(parts[1], language)) folder = parts[1];
    }
    auto pick = [&](const char* file) {
        const std::string own = std::string(LanguagesFolder) + "\\" + folder + "\\" + file;
        return language != defaultLanguage && !folder.empty() && HasName(cfgNames, own) ? own : std::string(file);
    };
    // A language's own picture keeps the default's larger one out: it would show another picture
    // on a scaled display.
    auto pickLarge = [&](const char* file, const std::string& picture) {
        const size_t folderEnd = picture.find_last_of('\\');
        return folderEnd == std::string::npos ? std::string(file) : picture.substr(0, folderEnd + 1) + file;
    };
    const std::string logo = pick("logo.bmp"), product = pick("product.bmp");
    return {pick("props.xml"), pick("license.txt"), pick("readme.txt"), logo, product,
            pickLarge("logo@2x.bmp", logo), pickLarge("product@2x.bmp", product)};
}
