// The ids of the installer's and the uninstaller's own texts: the boxes, captions and messages
// that exist before a package's props.xml is read or that a package need not write. Each has a
// text in every language (builtin_texts.h); a package's props.xml overrides any of them with a
// String of the same id.
//
// Texts may hold two kinds of marker, which translations keep as they are:
//   {name}      a value the program fills in (FormatText): a path, a file, a number;
//   %Name%      a variable of the DefineTable, expanded when the text is used (%InstallName%).
#pragma once

#include <cstddef>

enum class TextId {
    // The installer's command line (the usage box).
    SetupUsageTitle,
    SetupUsage,
    SwitchNotASwitch,
    SwitchUnknown,
    SwitchTakesNoValue,
    SwitchNeedsValue,
    SwitchHoldsQuote,
    SwitchUnknownLanguage,
    // The installer's window before the package is read.
    PrepareTitle,
    // Failures that end the run, and the disk gates.
    ExeUnreadable,
    PayloadUnreadable,
    WorkspaceUnnamed,
    WorkspaceFailed,
    SliceMissing,
    SliceWrongSize,
    SliceRetry,
    SliceDamaged,
    PropertiesErrorTitle,
    PropertiesError,
    AttachedDefinesError,
    SetupFilesFailed,
    FilesFailed,
    DriveInvalidTitle,
    DriveInvalid,
    DriveFullTitle,
    DriveFull,
    FolderUnsafeTitle,
    FolderTakeOver,
    FolderIsLink,
    CommandFailed,
    InstallLogFailed,
    PropsCopyFailed,
    InstallStartFailed,
    RegistryBinaryError,
    RegistryInvalidKey,
    RegistryKeyFailed,
    RegistryInvalidType,
    ShortcutFailed,
    PageFailed,
    // The language box.
    LanguageBoxTitle,
    LanguageBoxText,
    LanguageBoxOk,
    LanguageBoxCancel,
    // The uninstaller.
    UninstallTitle,
    UninstallConfirm,
    UninstallUserData,
    UninstallProgress,
    UninstallFileInUse,
    UninstallDone,
    UninstallAtRestart,
    UninstallLeftOver,
    UninstallRefused,
    UninstallLogError,
    UninstallButtonClose,
    UninstallDefaultName,
};

constexpr size_t TextIdCount = static_cast<size_t>(TextId::UninstallDefaultName) + 1;

// The id as props.xml writes it: "SETUP_USAGE_TEXT", "UNINSTALL_TITLE".
const char* TextIdName(TextId id);

// The id of a props.xml name; false when the name is no built-in text's.
bool FindTextId(const char* name, TextId& id);
