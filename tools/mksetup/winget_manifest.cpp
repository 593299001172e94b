// Writing the manifest. Every string is quoted (yaml_scalar.h); the exit codes are numbers.
#include "tools/mksetup/winget_manifest.h"

#include "config/setup_switches.h"
#include "lang/language_tags.h"
#include "tools/mksetup/yaml_scalar.h"

namespace {

// Writes one "name: value" line with the value double-quoted. The indent also carries any list
// marker: "  - " opens a new sequence item, and the fields after it use "    " so they stay in
// that item's mapping.
void Field(std::string& out, const std::string& indent, const std::string& name, const std::string& value) {
    out += indent + name + ": " + YamlQuoted(value) + "\n";
}

}  // namespace

// Writes the manifest text top to bottom in one fixed field order. The schema line comes first,
// and the language loop alone decides how many installer entries follow.
std::string FormatWingetManifest(const WingetManifest& manifest) {
    const std::string version = WingetManifestVersion;
    std::string out = "# yaml-language-server: $schema=https://aka.ms/winget-manifest.installer." + version +
                      ".schema.json\n\n";
    Field(out, "", "PackageIdentifier", manifest.packageIdentifier);
    Field(out, "", "PackageVersion", manifest.packageVersion);
    Field(out, "", "InstallerType", "exe");
    Field(out, "", "Scope", "machine");
    out += "InstallModes:\n";
    for (const char* mode : {"interactive", "silent", "silentWithProgress"}) out += "  - " + YamlQuoted(mode) + "\n";
    out += "InstallerSwitches:\n";
    Field(out, "  ", "Silent", SilentSwitch);
    Field(out, "  ", "SilentWithProgress", SilentWithProgressSwitch);
    Field(out, "  ", "InstallLocation", InstallLocationSwitch);
    Field(out, "  ", "Log", LogSwitch);
    // winget knows 0 as success; the schema takes no entry for it.
    out += "ExpectedReturnCodes:\n";
    // Lists only the exit codes that have a winget response. Code 0 is skipped because winget
    // already treats it as success.
    for (size_t i = 0; i < ExitCodeMeaningCount; ++i) {
        const ExitCodeMeaning& meaning = ExitCodeMeanings[i];
        if (meaning.code == 0 || meaning.wingetResponse == nullptr) continue;
        out += "  - InstallerReturnCode: " + std::to_string(meaning.code) + "\n";
        Field(out, "    ", "ReturnResponse", meaning.wingetResponse);
    }
    Field(out, "", "UpgradeBehavior", "install");
    Field(out, "", "ProductCode", manifest.productCode);
    out += "AppsAndFeaturesEntries:\n";
    Field(out, "  - ", "DisplayName", manifest.productCode);
    if (!manifest.publisher.empty()) Field(out, "    ", "Publisher", manifest.publisher);
    if (!manifest.displayVersion.empty()) Field(out, "    ", "DisplayVersion", manifest.displayVersion);
    Field(out, "    ", "ProductCode", manifest.productCode);
    out += "Installers:\n";
    // With zero or one language, the loop runs once and writes a single entry with no locale. With
    // two or more, for example {"en", "de"}, it writes two entries that share the URL and hash,
    // each with its own InstallerLocale and Custom switch of LanguageSwitch followed by the tag.
    const bool perLanguage = manifest.languages.size() > 1;
    for (size_t i = 0; i < (perLanguage ? manifest.languages.size() : 1); ++i) {
        Field(out, "  - ", "Architecture", manifest.architecture);
        // If FindLanguage returns null for a tag, that entry is written without a locale or a
        // custom switch.
        const Language* language = perLanguage ? FindLanguage(manifest.languages[i]) : nullptr;
        if (language) Field(out, "    ", "InstallerLocale", language->wingetLocale);
        Field(out, "    ", "InstallerUrl", manifest.installerUrl);
        Field(out, "    ", "InstallerSha256", manifest.installerSha256);
        if (language) {
            out += "    InstallerSwitches:\n";
            Field(out, "      ", "Custom", std::string(LanguageSwitch) + language->tag);
        }
    }
    Field(out, "", "ManifestType", "installer");
    // Uses the same version string as the schema comment on the first line, so the two always
    // agree.
    Field(out, "", "ManifestVersion", version);
    return out;
}
