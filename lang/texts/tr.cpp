// The installer's and the uninstaller's own texts in Turkish.
#include "lang/builtin_texts.h"

namespace {

// Each entry maps a TextId to its Turkish text, with the same 55 ids in the same order as the
// other language tables shown. Turkish case endings attach to names with an apostrophe, as in
// "TMP'nin", and quoted brace names are wrapped in single quotes, which need no escape inside a
// C++ string. In SliceDamaged the range is written "{from}–{to}" with an en dash, so both brace
// names must stay on either side of it. The long texts are adjacent literals joined by the
// compiler, and the trailing space in "Dosyayı yeniden " keeps the join from gluing two words.
const TextEntry Entries[] = {
    {TextId::SetupUsageTitle, "Kurulum"},
    {TextId::SetupUsage,
     "setup.exe [/SILENT | /VERYSILENT] [/DIR=\"yol\"] [/GROUP=\"ad\"] [/NOICONS] [/LOG=\"dosya\"] [/LANG=etiket]\n"
     "\n"
     "/SILENT\tsoru sormadan kur, yalnızca ilerlemeyi göster\n"
     "/VERYSILENT\thiçbir pencere açmadan kur\n"
     "/DIR=\"yol\"\tkurulacak klasör\n"
     "/GROUP=\"ad\"\tBaşlat menüsündeki grup\n"
     "/NOICONS\tBaşlat menüsünde kısayol yok\n"
     "/LOG=\"dosya\"\tkurulumun dökümünü dosyaya yaz\n"
     "/LANG=etiket\tkurulumun dili: {languages}\n"
     "/HELP, /?\tbu metin\n"
     "\n"
     "Sessiz kurulum, lisansı kurulumu başlatan kişi adına kabul eder."},
    {TextId::SwitchNotASwitch, "'{word}' bir seçenek değil"},
    {TextId::SwitchUnknown, "bilinmeyen seçenek '{word}'"},
    {TextId::SwitchTakesNoValue, "/{name} seçeneği değer almaz"},
    {TextId::SwitchNeedsValue, "/{name} seçeneği bir değer gerektirir: /{name}=\"...\""},
    {TextId::SwitchHoldsQuote,
     "/{name} değeri tırnak işareti içeriyor: kapanış tırnağından hemen önceki ters eğik çizgi onu değerin parçası "
     "yapar (\"C:\\Games\\Zel\" ya da \"C:\\Games\\Zel\\\\\" yazın)"},
    {TextId::SwitchUnknownLanguage, "/LANG için bilinmeyen dil '{value}': şunlardan birini verin: {languages}"},
    {TextId::PrepareTitle, "Kurulum hazırlanıyor..."},
    {TextId::ExeUnreadable, "Kurulum dosyası '{path}' açılamıyor"},
    {TextId::PayloadUnreadable, "Kurulum verileri okunamıyor"},
    {TextId::WorkspaceUnnamed, "TMP'nin gösterdiği klasörde çalışma klasörü oluşturulamıyor"},
    {TextId::WorkspaceFailed, "'{path}' oluşturulamıyor"},
    {TextId::SliceMissing, "'{file}' dosyası eksik. Bu kurulumun yanında, '{folder}' klasöründe olmalıdır."},
    {TextId::SliceWrongSize,
     "'{folder}' klasöründeki '{file}' dosyası eksik ya da bozuk: boyutu {expected} bayt yerine {size} bayt."},
    {TextId::SliceRetry, "Dosyayı oraya kopyalayın, sonra Yeniden Dene'yi seçin. İptal kurulumu sonlandırır."},
    {TextId::SliceDamaged,
     "'{folder}' klasöründeki '{file}' dosyası bozuk: bu kurulumun oluşturulduğu dosya değil. Dosyayı yeniden "
     "kopyalayın ya da indirin. (Parça {chunk}: bayt {from}–{to}.)"},
    {TextId::PropertiesErrorTitle, "Kritik Hata!"},
    {TextId::PropertiesError, "Metin dosyasında hata: '{error}'"},
    {TextId::AttachedDefinesError, "Ekli değişkenler: {error}"},
    {TextId::SetupFilesFailed, "Kurulum dosyaları açılamadı!"},
    {TextId::FilesFailed, "Dosyalar açılamadı!"},
    {TextId::DriveInvalidTitle, "Geçersiz Sürücü!"},
    {TextId::DriveInvalid, "Belirtilen sürücü geçerli değil. Lütfen başka bir yol seçin."},
    {TextId::DriveFullTitle, "Yetersiz Alan!"},
    {TextId::DriveFull, "Belirtilen sürücüde yeterli boş alan yok. Lütfen başka bir yol seçin."},
    {TextId::FolderUnsafeTitle, "Güvenli Olmayan Klasör!"},
    {TextId::FolderTakeOver, "Diğer kullanıcılar '{folder}' klasörünün içeriğini değiştirebilir. Klasör yöneticilere verilsin mi?"},
    {TextId::FolderIsLink, "'{folder}' klasörü bir bağlantıdır veya bir bağlantının arkasındadır. Lütfen farklı bir yol seçin."},
    {TextId::CommandFailed, "'{file}' çalıştırılamadı"},
    {TextId::InstallLogFailed, "Kurulum günlüğü '{path}' oluşturulamadı"},
    {TextId::PropsCopyFailed, "Metin dosyası kopyalanamadı"},
    {TextId::InstallStartFailed, "Kurulum başlatılamıyor"},
    {TextId::RegistryBinaryError, "İkili kayıt defteri değerinde biçim hatası"},
    {TextId::RegistryInvalidKey, "Geçersiz anahtar '{key}'"},
    {TextId::RegistryKeyFailed, "'{key}' anahtarı oluşturulamadı"},
    {TextId::RegistryInvalidType, "'{name}' için geçersiz değer türü"},
    {TextId::ShortcutFailed, "'{target}' için kısayol oluşturulamadı"},
    {TextId::PageFailed, "Kurulumun {id} penceresi gösterilemiyor"},
    {TextId::LanguageBoxTitle, "Kurulum Dili"},
    {TextId::LanguageBoxText, "Kurulum sırasında kullanılacak dili seçin:"},
    {TextId::LanguageBoxOk, "Tamam"},
    {TextId::LanguageBoxCancel, "İptal"},
    {TextId::UninstallTitle, "%InstallName% Kaldır"},
    {TextId::UninstallConfirm, "%InstallName% ve tüm bileşenleri bilgisayarınızdan kaldırılsın mı?"},
    {TextId::UninstallUserData,
     "%InstallName% için kayıtlı oyunlarınız ve ayarlarınız da kaldırılsın mı?\n"
     "Saklamak için Hayır yanıtını verin."},
    {TextId::UninstallProgress, "%InstallName% kaldırılıyor..."},
    {TextId::UninstallFileInUse,
     "Bu dosya kullanımda. Onu kullanan programı kapatıp Yeniden Dene'ye basın ya da atlamak için İptal'e basın: "
     "dosya Windows yeniden başlatıldığında kaldırılacaktır."},
    {TextId::UninstallDone, "%InstallName% bilgisayarınızdan kaldırıldı."},
    {TextId::UninstallAtRestart, "Bu dosyalar Windows yeniden başlatıldığında kaldırılacak:"},
    {TextId::UninstallLeftOver, "Bunlar kaldırılamadı:"},
    {TextId::UninstallRefused,
     "Kurulum günlüğü bunları içeriyor; kaldırılmaları sisteminize zarar verebileceği için olduğu gibi bırakıldılar:"},
    {TextId::UninstallLogError, "%InstallName% kaldırılamıyor: kurulum günlüğü kullanılamaz durumda."},
    {TextId::UninstallButtonClose, "&Kapat"},
    {TextId::UninstallDefaultName, "bu program"},
};

}  // namespace

// The extern is required because a namespace-scope const object otherwise has internal linkage,
// and TurkishTexts has to be reachable from other files. It bundles the tag "tr", the table and
// the entry count. The count comes from sizeof Entries / sizeof Entries[0], which gives 55 for
// this table. It is evaluated at compile time, so adding or removing an entry never leaves a stale
// length behind. The table has static storage duration and remains valid for the whole run.
// "&Kapat" marks K as the close button's access key, following the Windows rule that & precedes
// the underlined letter.
extern const LanguageTexts TurkishTexts = {"tr", Entries, sizeof Entries / sizeof Entries[0]};
