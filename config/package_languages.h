// Several languages in one package. cfg\ itself holds the default language, as a package of one
// language always has; each further language has a folder of its own under cfg\lang\, named by
// its canonical tag (lang/language_tags.h):
//
//   cfg\props.xml, license.txt, readme.txt, logo.bmp, product.bmp   the default language's
//   cfg\lang\<tag>\props.xml                                         the language's texts: the
//                                                                    folder is a language by it
//   cfg\lang\<tag>\license.txt, readme.txt, logo.bmp, product.bmp    optional, else cfg\'s
//
// install.xml and defines.xml are the package's, whatever the language. A String that a
// language's props.xml lacks takes the default language's text (mksetup warns of each).
//
// Three defines, read from defines.xml and the attached defines:
//   DefaultLanguage  the tag of cfg\'s own texts; "en" when undefined;
//   LanguageBox      when the language box opens, in an interactive run of a package of several
//                    languages without /LANG: "always" (the default: preselected by the match,
//                    so the player whose Windows speaks another language than the one they read
//                    best confirms or changes it with one click), "auto" (only when the player's
//                    UI language matched none of the package's) or "never";
//   Language         set by the installer to the chosen tag, over any value the package gives it,
//                    for registry values and commands (so the game starts in the same language).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/define_table.h"
#include "lang/language_choice.h"

constexpr char LanguagesFolder[] = "lang";
constexpr char LanguageDefine[] = "Language";
constexpr char DefaultLanguageDefine[] = "DefaultLanguage";
constexpr char LanguageBoxDefine[] = "LanguageBox";

enum class LanguageBoxMode {
    Always,       // "always"
    WhenNoMatch,  // "auto"
    Never,        // "never"
};

struct LanguageSettings {
    std::string defaultLanguage = "en";  // canonical
    LanguageBoxMode box = LanguageBoxMode::Always;
};

// The settings from the defines (expanded; compared case-insensitively). False with the reason
// for a DefaultLanguage that is no tag the installer knows or a LanguageBox other than the
// three; that setting then keeps its default (mksetup refuses such a package).
bool ReadLanguageSettings(const DefineTable& defines, LanguageSettings& settings, std::string& error);

// Whether an interactive run without /LANG shows the language box, given how the player's UI
// language matched.
bool ShowsLanguageBox(LanguageBoxMode mode, size_t packageLanguages, LanguageMatch match);

// The languages of a package from the names of the files under cfg\ (relative to it, with '\'
// or '/'): the default first, then every cfg\lang\<tag>\ with a props.xml, in the table's order.
// A folder is found by its tag in any case. What is wrong under cfg\lang\ goes to problems, one
// sentence each: a folder named by no tag, or not in the tag's canonical spelling, one for the
// default language, one without props.xml, a file directly in cfg\lang\. The installer ignores
// those; mksetup refuses them.
std::vector<std::string> FindPackageLanguages(const std::vector<std::string>& cfgNames, const std::string& defaultLanguage,
                                              std::vector<std::string>* problems = nullptr);

// How the language was chosen, for the run log.
enum class LanguageSource {
    Switch,     // /LANG
    Box,        // the player, in the language box
    UiLanguage, // the match of the player's Windows UI language, no box shown
};

// The whole choice for a run, before the language box: the package's languages, the one chosen
// or preselected, and whether the box is to be shown (an interactive run without /LANG, by the
// LanguageBox rule). /LANG's tag is matched against the package as the UI language is; the
// player's choice in the box, when it is shown, replaces choice.tag (source then Box).
struct LanguagePlan {
    std::vector<std::string> languages;  // the default first (FindPackageLanguages)
    LanguageChoice choice;
    LanguageSource source = LanguageSource::UiLanguage;
    bool showBox = false;
    std::string uiTag;  // TagOfLangId of the UI language, for the run log
};
LanguagePlan PlanLanguage(const LanguageSettings& settings, const std::vector<std::string>& cfgNames,
                          const std::string& switchLanguage, uint16_t uiLangId, bool interactive);

// The run log's line on the choice, for a package of several languages or a run with /LANG (a
// run of one language without /LANG logs what it always did): "Language: de (the Windows UI
// language de-AT, exactly)". uiTag: TagOfLangId of the UI language.
std::string LanguageRunLogLine(const std::string& language, LanguageSource source, LanguageMatch match,
                               const std::string& uiTag);

// The files a language uses, as names relative to cfg\ with '\': the language's own where its
// folder has them, else cfg\'s.
struct LanguageFiles {
    std::string props, license, readme, logo, product;
    // The pictures for scaled displays, from the folder the pictures above come from.
    std::string largeLogo, largeProduct;
};
LanguageFiles FilesOfLanguage(const std::vector<std::string>& cfgNames, const std::string& language,
                              const std::string& defaultLanguage);
