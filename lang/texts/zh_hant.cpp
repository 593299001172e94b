// The installer's and the uninstaller's own texts in Traditional Chinese.
#include "lang/builtin_texts.h"

namespace {

const TextEntry Entries[] = {
    {TextId::SetupUsageTitle, "安裝程式"},
    {TextId::SetupUsage,
     "setup.exe [/SILENT | /VERYSILENT] [/DIR=\"路徑\"] [/GROUP=\"名稱\"] [/NOICONS] [/LOG=\"檔案\"] [/LANG=標記]\n"
     "\n"
     "/SILENT\t不詢問直接安裝，只顯示進度\n"
     "/VERYSILENT\t不顯示任何視窗直接安裝\n"
     "/DIR=\"路徑\"\t要安裝到的資料夾\n"
     "/GROUP=\"名稱\"\t「開始」功能表中的群組\n"
     "/NOICONS\t不在「開始」功能表中建立捷徑\n"
     "/LOG=\"檔案\"\t將安裝過程的記錄寫入該檔案\n"
     "/LANG=標記\t安裝程式的語言：{languages}\n"
     "/HELP, /?\t此說明\n"
     "\n"
     "無訊息安裝即代表執行它的人接受授權合約。"},
    {TextId::SwitchNotASwitch, "「{word}」不是參數"},
    {TextId::SwitchUnknown, "不明的參數「{word}」"},
    {TextId::SwitchTakesNoValue, "參數 /{name} 不接受值"},
    {TextId::SwitchNeedsValue, "參數 /{name} 需要一個值：/{name}=\"...\""},
    {TextId::SwitchHoldsQuote,
     "/{name} 的值含有引號：緊接在右引號前的反斜線會將引號跳脫"
     "（請寫成 \"C:\\Games\\Zel\" 或 \"C:\\Games\\Zel\\\\\"）"},
    {TextId::SwitchUnknownLanguage, "/LANG 的語言「{value}」不明：請指定下列其中之一：{languages}"},
    {TextId::PrepareTitle, "正在準備安裝程式..."},
    {TextId::ExeUnreadable, "無法開啟安裝程式檔案「{path}」"},
    {TextId::PayloadUnreadable, "無法讀取安裝程式的資料"},
    {TextId::WorkspaceUnnamed, "無法在 TMP 所指定的資料夾中建立工作資料夾"},
    {TextId::WorkspaceFailed, "無法建立「{path}」"},
    {TextId::SliceMissing, "找不到檔案「{file}」。它應該位於此安裝程式旁的資料夾「{folder}」中。"},
    {TextId::SliceWrongSize, "資料夾「{folder}」中的檔案「{file}」不完整或已損毀：大小為 {size} 位元組，而不是 {expected} 位元組。"},
    {TextId::SliceRetry, "請將它複製到該處，然後選擇「重試」。選擇「取消」將結束安裝。"},
    {TextId::SliceDamaged,
     "資料夾「{folder}」中的檔案「{file}」已損毀：它不是製作此安裝程式時所用的檔案。請重新複製或下載。（區塊 {chunk}：位元組 {from} 至 {to}）"},
    {TextId::PropertiesErrorTitle, "嚴重錯誤！"},
    {TextId::PropertiesError, "文字檔錯誤：「{error}」"},
    {TextId::AttachedDefinesError, "附加的變數：{error}"},
    {TextId::SetupFilesFailed, "無法解壓縮安裝檔案！"},
    {TextId::FilesFailed, "無法解壓縮檔案！"},
    {TextId::DriveInvalidTitle, "磁碟機無效！"},
    {TextId::DriveInvalid, "指定的磁碟機無效。請選擇其他路徑。"},
    {TextId::DriveFullTitle, "空間不足！"},
    {TextId::DriveFull, "指定的磁碟機沒有足夠的可用空間。請選擇其他路徑。"},
    {TextId::FolderUnsafeTitle, "資料夾不安全！"},
    {TextId::FolderTakeOver, "其他使用者可以變更資料夾「{folder}」中的內容。是否將其交給系統管理員？"},
    {TextId::FolderIsLink, "資料夾「{folder}」是連結，或位於連結之後。請選取其他路徑。"},
    {TextId::CommandFailed, "無法執行「{file}」"},
    {TextId::InstallLogFailed, "無法建立安裝記錄檔「{path}」"},
    {TextId::PropsCopyFailed, "無法複製文字檔"},
    {TextId::InstallStartFailed, "無法開始安裝"},
    {TextId::RegistryBinaryError, "登錄二進位值的格式錯誤"},
    {TextId::RegistryInvalidKey, "無效的機碼「{key}」"},
    {TextId::RegistryKeyFailed, "無法建立機碼「{key}」"},
    {TextId::RegistryInvalidType, "「{name}」的值類型無效"},
    {TextId::ShortcutFailed, "無法建立指向「{target}」的捷徑"},
    {TextId::PageFailed, "無法顯示安裝程式的視窗 {id}"},
    {TextId::LanguageBoxTitle, "安裝語言"},
    {TextId::LanguageBoxText, "請選擇安裝過程中要使用的語言："},
    {TextId::LanguageBoxOk, "確定"},
    {TextId::LanguageBoxCancel, "取消"},
    {TextId::UninstallTitle, "解除安裝 %InstallName%"},
    {TextId::UninstallConfirm, "是否要從電腦中移除 %InstallName% 及其所有元件？"},
    {TextId::UninstallUserData,
     "是否也要移除 %InstallName% 的遊戲存檔與設定？\n"
     "若要保留，請選擇「否」。"},
    {TextId::UninstallProgress, "正在移除 %InstallName%..."},
    {TextId::UninstallFileInUse,
     "此檔案正在使用中。請關閉使用它的程式，然後按「重試」；或按「取消」略過它，它將在 Windows 重新啟動時移除。"},
    {TextId::UninstallDone, "%InstallName% 已從電腦中移除。"},
    {TextId::UninstallAtRestart, "下列檔案將在 Windows 重新啟動時移除："},
    {TextId::UninstallLeftOver, "下列項目無法移除："},
    {TextId::UninstallRefused, "安裝記錄檔列出了下列項目，但由於移除它們可能會損害系統，因此未予變動："},
    {TextId::UninstallLogError, "無法解除安裝 %InstallName%：其安裝記錄檔無法使用。"},
    {TextId::UninstallButtonClose, "關閉(&C)"},
    {TextId::UninstallDefaultName, "此程式"},
};

}  // namespace

// The row count comes from sizeof, so it follows any row added or removed: 55 rows here, the same
// ids as the Simplified table. The tag "zh-Hant" is the one the Windows language table gives the
// neutral Traditional Chinese id 0x7C04. extern is needed because a const object at namespace
// scope would otherwise be invisible to other files.
extern const LanguageTexts TraditionalChineseTexts = {"zh-Hant", Entries, sizeof Entries / sizeof Entries[0]};
