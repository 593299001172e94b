// Loading install.xml: the root's children by exact name; Registry and Shortcuts are containers
// of records; PreExec and PostExec are records themselves. Records enter their lists at their
// end tags, whatever fields they have.
#include "config/install_config.h"

InstallConfig::InstallConfig() : ConfigDocument("InstallConfig", false) {}

// Each occurrence of a repeated root element such as UninstallDeltree adds one entry, in document
// order. A text that cannot be read adds nothing and makes the whole section Failed.
SectionResult InstallConfig::AppendText(std::vector<std::string>& list) {
    std::string text;
    if (!ReadText(text)) return SectionResult::Failed;
    list.push_back(text);
    return SectionResult::Read;
}

// Called for each child of Registry. A child not named RegValue is answered Unknown and adds no
// record.
SectionResult InstallConfig::ReadRegValue(const MarkupEvent& start) {
    if (start.Name != "RegValue") return SectionResult::Unknown;
    RegValue value;
    std::string typeNum;
    // Fields fill a local record that enters Registry only after the container is read without a
    // failure. A RegValue with no fields still enters, with empty strings and TypeNum 0.
    bool ok = ReadContainer([&](const MarkupEvent& field) {
        if (field.Name == "Key") return ReadTextSection(value.Key);
        if (field.Name == "Name") return ReadTextSection(value.Name);
        if (field.Name == "Value") return ReadTextSection(value.Value);
        if (field.Name == "TypeNum") {
            if (!ReadText(typeNum)) return SectionResult::Failed;
            // TypeNum is converted from its text each time the field appears, so a repeated
            // TypeNum keeps the last one read.
            value.TypeNum = ReadDecimal(typeNum);
            return SectionResult::Read;
        }
        // Any other field name is answered Unknown; the record is kept all the same.
        return SectionResult::Unknown;
    });
    if (!ok) return SectionResult::Failed;
    Registry.push_back(value);
    return SectionResult::Read;
}

// Mirrors ReadRegValue for the children of Shortcuts. Args, like every field, stays empty when
// absent.
SectionResult InstallConfig::ReadShortcut(const MarkupEvent& start) {
    if (start.Name != "Shortcut") return SectionResult::Unknown;
    Shortcut shortcut;
    bool ok = ReadContainer([&](const MarkupEvent& field) {
        if (field.Name == "Dest") return ReadTextSection(shortcut.Dest);
        if (field.Name == "Target") return ReadTextSection(shortcut.Target);
        if (field.Name == "Args") return ReadTextSection(shortcut.Args);
        return SectionResult::Unknown;
    });
    if (!ok) return SectionResult::Failed;
    Shortcuts.push_back(shortcut);
    return SectionResult::Read;
}

// Takes the destination list instead of a start event because PreExec and PostExec are records
// themselves, not containers of records. The same reader therefore fills either list, with one
// item per element.
SectionResult InstallConfig::ReadExecItem(std::vector<ExecItem>& list) {
    ExecItem item;
    bool ok = ReadContainer([&](const MarkupEvent& field) {
        if (field.Name == "Exe") return ReadTextSection(item.Exe);
        if (field.Name == "Directory") return ReadTextSection(item.Directory);
        if (field.Name == "Params") return ReadTextSection(item.Params);
        if (field.Name == "SilentFail") {
            std::string text;
            if (!ReadText(text)) return SectionResult::Failed;
            // Any nonzero decimal sets SilentFail: "1" and "2" are true, "0" is false.
            item.SilentFail = ReadDecimal(text) != 0;
            return SectionResult::Read;
        }
        return SectionResult::Unknown;
    });
    if (!ok) return SectionResult::Failed;
    list.push_back(item);
    return SectionResult::Read;
}

// Names are compared exactly, so "runexe" is not RunExe. The order of the tests does not matter
// because no two names are equal.
SectionResult InstallConfig::ReadRoot(const MarkupEvent& start) {
    const std::string& name = start.Name;
    if (name == "RunExe") return ReadTextSection(RunExe);
    if (name == "InstallLog") return ReadTextSection(InstallLog);
    if (name == "UninstallCmd") return ReadTextSection(UninstallCmd);
    if (name == "UninstallDeltree") return AppendText(UninstallDeltree);
    if (name == "UserDirectory") return AppendText(UserDirectory);
    if (name == "UninstallDelRegKey") return AppendText(UninstallDelRegKey);
    if (name == "UserRegKey") return AppendText(UserRegKey);
    if (name == "Registry") return ReadContainerSection([this](const MarkupEvent& e) { return ReadRegValue(e); });
    if (name == "Shortcuts") return ReadContainerSection([this](const MarkupEvent& e) { return ReadShortcut(e); });
    if (name == "PreExec") return ReadExecItem(PreExec);
    if (name == "PostExec") return ReadExecItem(PostExec);
    // ExFileInfo is read as a container whose every child is answered Unknown, so nothing of it is
    // stored.
    if (name == "ExFileInfo") return ReadContainerSection([](const MarkupEvent&) { return SectionResult::Unknown; });
    return SectionResult::Unknown;
}

// ReadRoot sees each child of the root, and the result of LoadFile is returned as is.
bool InstallConfig::Load(const std::string& path) {
    return LoadFile(path, [this](const MarkupEvent& e) { return ReadRoot(e); });
}
