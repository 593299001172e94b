// The installer's and the uninstaller's own texts in Japanese.
#include "lang/builtin_texts.h"

namespace {

// Each entry pairs a TextId with its Japanese text, and the table has the same 55 ids in the same
// order as the other language tables here. Brace names such as {word}, {path} or {languages} and
// the marker %InstallName% are spelled identically in every language. A translation only moves
// them within the sentence, and SwitchNeedsValue uses {name} twice. In SwitchHoldsQuote the
// escapes make the reader see "C:\Games\Zel\\", with the backslash doubled before the closing
// quote. The unnamed namespace keeps Entries local to this file, so every language file can reuse
// that name without a clash at link time.
const TextEntry Entries[] = {
    {TextId::SetupUsageTitle, "セットアップ"},
    {TextId::SetupUsage,
     "setup.exe [/SILENT | /VERYSILENT] [/DIR=\"パス\"] [/GROUP=\"名前\"] [/NOICONS] [/LOG=\"ファイル\"] [/LANG=タグ]\n"
     "\n"
     "/SILENT\t確認なしでインストールし、進行状況だけを表示します\n"
     "/VERYSILENT\tウィンドウを一切表示せずにインストールします\n"
     "/DIR=\"パス\"\tインストール先のフォルダー\n"
     "/GROUP=\"名前\"\tスタート メニューのグループ\n"
     "/NOICONS\tスタート メニューにショートカットを作成しません\n"
     "/LOG=\"ファイル\"\tインストールの記録をファイルに書き込みます\n"
     "/LANG=タグ\tセットアップの言語: {languages}\n"
     "/HELP, /?\tこの説明\n"
     "\n"
     "サイレント インストールでは、実行した人に代わって使用許諾契約に同意したものとみなします。"},
    {TextId::SwitchNotASwitch, "「{word}」はスイッチではありません"},
    {TextId::SwitchUnknown, "不明なスイッチ「{word}」"},
    {TextId::SwitchTakesNoValue, "スイッチ /{name} に値は指定できません"},
    {TextId::SwitchNeedsValue, "スイッチ /{name} には値が必要です: /{name}=\"...\""},
    {TextId::SwitchHoldsQuote,
     "/{name} の値に引用符が含まれています。閉じ引用符の直前の円記号は引用符をエスケープします"
     "（\"C:\\Games\\Zel\" または \"C:\\Games\\Zel\\\\\" と書いてください）"},
    {TextId::SwitchUnknownLanguage, "/LANG の言語「{value}」は不明です。次のいずれかを指定してください: {languages}"},
    {TextId::PrepareTitle, "セットアップを準備しています..."},
    {TextId::ExeUnreadable, "セットアップ ファイル「{path}」を開けません"},
    {TextId::PayloadUnreadable, "セットアップのデータを読み込めません"},
    {TextId::WorkspaceUnnamed, "TMP が示すフォルダーに作業フォルダーを作成できません"},
    {TextId::WorkspaceFailed, "「{path}」を作成できません"},
    {TextId::SliceMissing, "ファイル「{file}」が見つかりません。このセットアップと同じフォルダー「{folder}」に置いてください。"},
    {TextId::SliceWrongSize,
     "フォルダー「{folder}」のファイル「{file}」は不完全か破損しています: サイズが {expected} バイトではなく {size} バイトです。"},
    {TextId::SliceRetry, "ファイルをそこにコピーしてから [再試行] を選んでください。[キャンセル] でセットアップを終了します。"},
    {TextId::SliceDamaged,
     "フォルダー「{folder}」のファイル「{file}」は破損しています: このセットアップの作成に使われたファイルではありません。"
     "もう一度コピーするかダウンロードしてください。（チャンク {chunk}: バイト {from}～{to}）"},
    {TextId::PropertiesErrorTitle, "致命的なエラー"},
    {TextId::PropertiesError, "テキスト ファイルのエラー: 「{error}」"},
    {TextId::AttachedDefinesError, "添付された変数: {error}"},
    {TextId::SetupFilesFailed, "セットアップ ファイルを展開できませんでした。"},
    {TextId::FilesFailed, "ファイルを展開できませんでした。"},
    {TextId::DriveInvalidTitle, "無効なドライブ"},
    {TextId::DriveInvalid, "指定されたドライブは無効です。別のパスを選んでください。"},
    {TextId::DriveFullTitle, "空き容量不足"},
    {TextId::DriveFull, "指定されたドライブの空き容量が足りません。別のパスを選んでください。"},
    {TextId::FolderUnsafeTitle, "安全でないフォルダー"},
    {TextId::FolderTakeOver, "他のユーザーがフォルダー '{folder}' の内容を変更できます。管理者のフォルダーにしますか?"},
    {TextId::FolderIsLink, "フォルダー '{folder}' はリンクであるか、リンクの先にあります。別のパスを選択してください。"},
    {TextId::CommandFailed, "「{file}」を実行できませんでした"},
    {TextId::InstallLogFailed, "インストール ログ「{path}」を作成できませんでした"},
    {TextId::PropsCopyFailed, "テキスト ファイルをコピーできませんでした"},
    {TextId::InstallStartFailed, "インストールを開始できません"},
    {TextId::RegistryBinaryError, "レジストリのバイナリ値の書式が正しくありません"},
    {TextId::RegistryInvalidKey, "無効なキー「{key}」"},
    {TextId::RegistryKeyFailed, "キー「{key}」を作成できませんでした"},
    {TextId::RegistryInvalidType, "「{name}」の値の種類が無効です"},
    {TextId::ShortcutFailed, "「{target}」へのショートカットを作成できませんでした"},
    {TextId::PageFailed, "セットアップのウィンドウ {id} を表示できません"},
    {TextId::LanguageBoxTitle, "セットアップの言語"},
    {TextId::LanguageBoxText, "インストール中に使用する言語を選んでください:"},
    {TextId::LanguageBoxOk, "OK"},
    {TextId::LanguageBoxCancel, "キャンセル"},
    {TextId::UninstallTitle, "%InstallName% のアンインストール"},
    {TextId::UninstallConfirm, "%InstallName% とそのすべてのコンポーネントをコンピューターから削除しますか?"},
    {TextId::UninstallUserData,
     "%InstallName% のセーブデータと設定も削除しますか?\n"
     "残す場合は [いいえ] を選んでください。"},
    {TextId::UninstallProgress, "%InstallName% を削除しています..."},
    {TextId::UninstallFileInUse,
     "このファイルは使用中です。使用しているプログラムを閉じて [再試行] を押すか、[キャンセル] を押してスキップしてください。"
     "スキップしたファイルは Windows の再起動時に削除されます。"},
    {TextId::UninstallDone, "%InstallName% はコンピューターから削除されました。"},
    {TextId::UninstallAtRestart, "次のファイルは Windows の再起動時に削除されます:"},
    {TextId::UninstallLeftOver, "次の項目は削除できませんでした:"},
    {TextId::UninstallRefused, "インストール ログには次の項目がありますが、削除するとシステムを損なうおそれがあるため残しました:"},
    {TextId::UninstallLogError, "%InstallName% をアンインストールできません: インストール ログが使用できません。"},
    {TextId::UninstallButtonClose, "閉じる(&C)"},
    {TextId::UninstallDefaultName, "このプログラム"},
};

}  // namespace

// The extern is needed because a const object at namespace scope otherwise has internal linkage,
// and other files reach JapaneseTexts by this name. The object pairs the tag "ja" with the table
// and its length. That length, sizeof Entries / sizeof Entries[0], is worked out at compile time
// and is 55 here, so adding or dropping an entry changes it with no edit to this line. The table
// has static storage duration and stays valid for the whole run. The "(&C)" on the close button
// follows the Windows rule where & marks the access key, put in brackets because the label has no
// Latin letter.
extern const LanguageTexts JapaneseTexts = {"ja", Entries, sizeof Entries / sizeof Entries[0]};
