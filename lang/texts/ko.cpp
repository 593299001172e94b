// The installer's and the uninstaller's own texts in Korean.
#include "lang/builtin_texts.h"

namespace {

// Each entry maps a TextId to its Korean text, with the same 55 ids in the same order as the other
// language tables shown. The particle pairs such as 을(를) and 이(가) after a brace name or
// %InstallName% give both spellings, because the word filled in is not known when the text is
// written. Brace names keep one spelling across all languages, and only their place in the
// sentence changes. Adjacent string literals, as in SliceDamaged, are joined by the compiler into
// one string. The trailing space in "손상되었습니다: ... 아닙니다. " is what keeps the two sentences apart
// after the join.
const TextEntry Entries[] = {
    {TextId::SetupUsageTitle, "설치"},
    {TextId::SetupUsage,
     "setup.exe [/SILENT | /VERYSILENT] [/DIR=\"경로\"] [/GROUP=\"이름\"] [/NOICONS] [/LOG=\"파일\"] [/LANG=태그]\n"
     "\n"
     "/SILENT\t질문 없이 설치하고 진행 상황만 표시합니다\n"
     "/VERYSILENT\t창을 전혀 표시하지 않고 설치합니다\n"
     "/DIR=\"경로\"\t설치할 폴더\n"
     "/GROUP=\"이름\"\t시작 메뉴 그룹\n"
     "/NOICONS\t시작 메뉴에 바로 가기를 만들지 않습니다\n"
     "/LOG=\"파일\"\t설치 기록을 파일에 씁니다\n"
     "/LANG=태그\t설치 언어: {languages}\n"
     "/HELP, /?\t이 도움말\n"
     "\n"
     "자동 설치는 설치를 실행한 사람을 대신하여 사용권 계약에 동의합니다."},
    {TextId::SwitchNotASwitch, "'{word}'은(는) 스위치가 아닙니다"},
    {TextId::SwitchUnknown, "알 수 없는 스위치 '{word}'"},
    {TextId::SwitchTakesNoValue, "/{name} 스위치에는 값을 지정할 수 없습니다"},
    {TextId::SwitchNeedsValue, "/{name} 스위치에는 값이 필요합니다: /{name}=\"...\""},
    {TextId::SwitchHoldsQuote,
     "/{name}의 값에 따옴표가 있습니다. 닫는 따옴표 바로 앞의 백슬래시는 따옴표를 이스케이프합니다"
     "(\"C:\\Games\\Zel\" 또는 \"C:\\Games\\Zel\\\\\"로 쓰십시오)"},
    {TextId::SwitchUnknownLanguage, "/LANG의 언어 '{value}'을(를) 알 수 없습니다. 다음 중 하나를 지정하십시오: {languages}"},
    {TextId::PrepareTitle, "설치 준비 중..."},
    {TextId::ExeUnreadable, "설치 파일 '{path}'을(를) 열 수 없습니다"},
    {TextId::PayloadUnreadable, "설치 데이터를 읽을 수 없습니다"},
    {TextId::WorkspaceUnnamed, "TMP가 가리키는 폴더에 작업 폴더를 만들 수 없습니다"},
    {TextId::WorkspaceFailed, "'{path}'을(를) 만들 수 없습니다"},
    {TextId::SliceMissing, "'{file}' 파일이 없습니다. 이 설치 프로그램과 같은 '{folder}' 폴더에 있어야 합니다."},
    {TextId::SliceWrongSize,
     "'{folder}' 폴더의 '{file}' 파일이 불완전하거나 손상되었습니다: 크기가 {expected}바이트가 아니라 {size}바이트입니다."},
    {TextId::SliceRetry, "파일을 그곳에 복사한 다음 [다시 시도]를 선택하십시오. [취소]를 누르면 설치가 끝납니다."},
    {TextId::SliceDamaged,
     "'{folder}' 폴더의 '{file}' 파일이 손상되었습니다: 이 설치 프로그램을 만들 때 사용한 파일이 아닙니다. "
     "다시 복사하거나 다운로드하십시오. (청크 {chunk}: 바이트 {from}~{to})"},
    {TextId::PropertiesErrorTitle, "치명적 오류"},
    {TextId::PropertiesError, "텍스트 파일 오류: '{error}'"},
    {TextId::AttachedDefinesError, "첨부된 변수: {error}"},
    {TextId::SetupFilesFailed, "설치 파일의 압축을 풀지 못했습니다!"},
    {TextId::FilesFailed, "파일의 압축을 풀지 못했습니다!"},
    {TextId::DriveInvalidTitle, "잘못된 드라이브"},
    {TextId::DriveInvalid, "지정한 드라이브가 올바르지 않습니다. 다른 경로를 선택하십시오."},
    {TextId::DriveFullTitle, "공간 부족"},
    {TextId::DriveFull, "지정한 드라이브에 여유 공간이 부족합니다. 다른 경로를 선택하십시오."},
    {TextId::FolderUnsafeTitle, "안전하지 않은 폴더"},
    {TextId::FolderTakeOver, "다른 사용자가 '{folder}' 폴더의 내용을 변경할 수 있습니다. 관리자의 폴더로 만드시겠습니까?"},
    {TextId::FolderIsLink, "'{folder}' 폴더는 링크이거나 링크 뒤에 있습니다. 다른 경로를 선택하십시오."},
    {TextId::CommandFailed, "'{file}'을(를) 실행하지 못했습니다"},
    {TextId::InstallLogFailed, "설치 로그 '{path}'을(를) 만들지 못했습니다"},
    {TextId::PropsCopyFailed, "텍스트 파일을 복사하지 못했습니다"},
    {TextId::InstallStartFailed, "설치를 시작할 수 없습니다"},
    {TextId::RegistryBinaryError, "레지스트리 이진 값의 형식 오류"},
    {TextId::RegistryInvalidKey, "잘못된 키 '{key}'"},
    {TextId::RegistryKeyFailed, "키 '{key}'을(를) 만들지 못했습니다"},
    {TextId::RegistryInvalidType, "'{name}'의 값 형식이 잘못되었습니다"},
    {TextId::ShortcutFailed, "'{target}'에 대한 바로 가기를 만들지 못했습니다"},
    {TextId::PageFailed, "설치 프로그램의 창 {id}을(를) 표시할 수 없습니다"},
    {TextId::LanguageBoxTitle, "설치 언어"},
    {TextId::LanguageBoxText, "설치하는 동안 사용할 언어를 선택하십시오:"},
    {TextId::LanguageBoxOk, "확인"},
    {TextId::LanguageBoxCancel, "취소"},
    {TextId::UninstallTitle, "%InstallName% 제거"},
    {TextId::UninstallConfirm, "%InstallName% 및 모든 구성 요소를 컴퓨터에서 제거하시겠습니까?"},
    {TextId::UninstallUserData,
     "%InstallName%의 저장된 게임과 설정도 제거하시겠습니까?\n"
     "유지하려면 [아니요]를 선택하십시오."},
    {TextId::UninstallProgress, "%InstallName% 제거 중..."},
    {TextId::UninstallFileInUse,
     "이 파일은 사용 중입니다. 파일을 사용하는 프로그램을 닫고 [다시 시도]를 누르거나, [취소]를 눌러 건너뛰십시오. "
     "건너뛴 파일은 Windows를 다시 시작할 때 제거됩니다."},
    {TextId::UninstallDone, "%InstallName%이(가) 컴퓨터에서 제거되었습니다."},
    {TextId::UninstallAtRestart, "다음 파일은 Windows를 다시 시작할 때 제거됩니다:"},
    {TextId::UninstallLeftOver, "다음 항목을 제거하지 못했습니다:"},
    {TextId::UninstallRefused, "설치 로그에 다음 항목이 있지만, 제거하면 시스템이 손상될 수 있어 그대로 두었습니다:"},
    {TextId::UninstallLogError, "%InstallName%을(를) 제거할 수 없습니다: 설치 로그를 사용할 수 없습니다."},
    {TextId::UninstallButtonClose, "닫기(&C)"},
    {TextId::UninstallDefaultName, "이 프로그램"},
};

}  // namespace

// A const object at namespace scope has internal linkage unless it is declared extern, so the
// extern is what lets other files see KoreanTexts. The initialiser pairs the tag "ko" with the
// table and its length. sizeof Entries / sizeof Entries[0] divides the array's byte size by one
// entry's size, giving 55 here, and it follows any change to the table without an edit. Entries is
// a static array, so whatever LanguageTexts holds of it stays valid for the life of the program.
// "닫기(&C)" appends the access key in brackets, since & marks the underlined key in Windows labels
// and the Korean word has no Latin letter.
extern const LanguageTexts KoreanTexts = {"ko", Entries, sizeof Entries / sizeof Entries[0]};
