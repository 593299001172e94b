// The installer's and the uninstaller's own texts in Simplified Chinese.
#include "lang/builtin_texts.h"

namespace {

const TextEntry Entries[] = {
    {TextId::SetupUsageTitle, "安装程序"},
    {TextId::SetupUsage,
     "setup.exe [/SILENT | /VERYSILENT] [/DIR=\"路径\"] [/GROUP=\"名称\"] [/NOICONS] [/LOG=\"文件\"] [/LANG=标记]\n"
     "\n"
     "/SILENT\t不提问直接安装，只显示进度\n"
     "/VERYSILENT\t不显示任何窗口直接安装\n"
     "/DIR=\"路径\"\t安装到的文件夹\n"
     "/GROUP=\"名称\"\t“开始”菜单中的程序组\n"
     "/NOICONS\t不在“开始”菜单中创建快捷方式\n"
     "/LOG=\"文件\"\t将安装过程的记录写入该文件\n"
     "/LANG=标记\t安装程序的语言：{languages}\n"
     "/HELP, /?\t此说明\n"
     "\n"
     "静默安装即代表运行它的人接受许可协议。"},
    {TextId::SwitchNotASwitch, "“{word}”不是开关"},
    {TextId::SwitchUnknown, "未知的开关“{word}”"},
    {TextId::SwitchTakesNoValue, "开关 /{name} 不接受值"},
    {TextId::SwitchNeedsValue, "开关 /{name} 需要一个值：/{name}=\"...\""},
    {TextId::SwitchHoldsQuote,
     "/{name} 的值含有引号：紧挨在右引号前面的反斜杠会把引号转义"
     "（请写成 \"C:\\Games\\Zel\" 或 \"C:\\Games\\Zel\\\\\"）"},
    {TextId::SwitchUnknownLanguage, "/LANG 的语言“{value}”未知：请指定以下之一：{languages}"},
    {TextId::PrepareTitle, "正在准备安装程序..."},
    {TextId::ExeUnreadable, "无法打开安装程序文件“{path}”"},
    {TextId::PayloadUnreadable, "无法读取安装程序的数据"},
    {TextId::WorkspaceUnnamed, "无法在 TMP 指定的文件夹中创建工作文件夹"},
    {TextId::WorkspaceFailed, "无法创建“{path}”"},
    {TextId::SliceMissing, "缺少文件“{file}”。它应位于此安装程序旁边的文件夹“{folder}”中。"},
    {TextId::SliceWrongSize, "文件夹“{folder}”中的文件“{file}”不完整或已损坏：其大小为 {size} 字节，而不是 {expected} 字节。"},
    {TextId::SliceRetry, "请将它复制到该位置，然后选择“重试”。选择“取消”将结束安装。"},
    {TextId::SliceDamaged,
     "文件夹“{folder}”中的文件“{file}”已损坏：它不是制作此安装程序时所用的文件。请重新复制或下载。（块 {chunk}：字节 {from} 至 {to}）"},
    {TextId::PropertiesErrorTitle, "严重错误！"},
    {TextId::PropertiesError, "文本文件错误：“{error}”"},
    {TextId::AttachedDefinesError, "附加的变量：{error}"},
    {TextId::SetupFilesFailed, "无法解压安装文件！"},
    {TextId::FilesFailed, "无法解压文件！"},
    {TextId::DriveInvalidTitle, "驱动器无效！"},
    {TextId::DriveInvalid, "指定的驱动器无效。请选择其他路径。"},
    {TextId::DriveFullTitle, "空间不足！"},
    {TextId::DriveFull, "指定的驱动器没有足够的可用空间。请选择其他路径。"},
    {TextId::FolderUnsafeTitle, "文件夹不安全！"},
    {TextId::FolderTakeOver, "其他用户可以更改文件夹“{folder}”中的内容。是否将其交给管理员？"},
    {TextId::FolderIsLink, "文件夹“{folder}”是链接，或位于链接之后。请选择其他路径。"},
    {TextId::CommandFailed, "无法运行“{file}”"},
    {TextId::InstallLogFailed, "无法创建安装日志“{path}”"},
    {TextId::PropsCopyFailed, "无法复制文本文件"},
    {TextId::InstallStartFailed, "无法开始安装"},
    {TextId::RegistryBinaryError, "注册表二进制值的格式错误"},
    {TextId::RegistryInvalidKey, "无效的项“{key}”"},
    {TextId::RegistryKeyFailed, "无法创建项“{key}”"},
    {TextId::RegistryInvalidType, "“{name}”的值类型无效"},
    {TextId::ShortcutFailed, "无法创建指向“{target}”的快捷方式"},
    {TextId::PageFailed, "无法显示安装程序的窗口 {id}"},
    {TextId::LanguageBoxTitle, "安装语言"},
    {TextId::LanguageBoxText, "请选择安装过程中使用的语言："},
    {TextId::LanguageBoxOk, "确定"},
    {TextId::LanguageBoxCancel, "取消"},
    {TextId::UninstallTitle, "卸载 %InstallName%"},
    {TextId::UninstallConfirm, "是否要从计算机中删除 %InstallName% 及其所有组件？"},
    {TextId::UninstallUserData,
     "是否同时删除 %InstallName% 的游戏存档和设置？\n"
     "若要保留，请选择“否”。"},
    {TextId::UninstallProgress, "正在删除 %InstallName%..."},
    {TextId::UninstallFileInUse,
     "此文件正在使用中。请关闭使用它的程序，然后按“重试”；或者按“取消”跳过它，它将在 Windows 重新启动时被删除。"},
    {TextId::UninstallDone, "%InstallName% 已从计算机中删除。"},
    {TextId::UninstallAtRestart, "以下文件将在 Windows 重新启动时删除："},
    {TextId::UninstallLeftOver, "以下项目无法删除："},
    {TextId::UninstallRefused, "安装日志列出了以下项目，但由于删除它们可能会损害系统，因此未作改动："},
    {TextId::UninstallLogError, "无法卸载 %InstallName%：其安装日志无法使用。"},
    {TextId::UninstallButtonClose, "关闭(&C)"},
    {TextId::UninstallDefaultName, "此程序"},
};

}  // namespace

// The count is taken from the array itself, so adding or removing a row needs no other edit: the
// 55 rows above give a count of 55. "zh-Hans" is the same tag that the Windows language table
// gives the neutral Simplified Chinese id 0x0004. The object is declared extern const because a
// namespace-scope const would otherwise have internal linkage, and code in other files could not
// refer to it.
extern const LanguageTexts SimplifiedChineseTexts = {"zh-Hans", Entries, sizeof Entries / sizeof Entries[0]};
