// The installer's and the uninstaller's own texts in Polish.
#include "lang/builtin_texts.h"

namespace {

// Each entry maps a TextId to its Polish text, in the same order and with the same 55 ids as the
// other language tables shown here. The typographic quotes „ and ” need no escape, while the ASCII
// quotes in /{name}=\"...\" and the usage line must be written as \" to stay inside the literal.
// Lines ending one literal and starting the next are joined by the compiler with nothing between
// them. In UninstallRefused the space at the end of "mogłoby zaszkodzić " is the only thing
// separating it from "systemowi:", and dropping it would run the words together.
const TextEntry Entries[] = {
    {TextId::SetupUsageTitle, "Instalator"},
    {TextId::SetupUsage,
     "setup.exe [/SILENT | /VERYSILENT] [/DIR=\"ścieżka\"] [/GROUP=\"nazwa\"] [/NOICONS] [/LOG=\"plik\"] [/LANG=znacznik]\n"
     "\n"
     "/SILENT\tinstalacja bez pytań, widoczny jest tylko postęp\n"
     "/VERYSILENT\tinstalacja bez żadnego okna\n"
     "/DIR=\"ścieżka\"\tfolder, do którego zostanie zainstalowana gra\n"
     "/GROUP=\"nazwa\"\tgrupa w menu Start\n"
     "/NOICONS\tbez skrótów w menu Start\n"
     "/LOG=\"plik\"\tzapis przebiegu instalacji do pliku\n"
     "/LANG=znacznik\tjęzyk instalatora: {languages}\n"
     "/HELP, /?\tten tekst\n"
     "\n"
     "Instalacja cicha akceptuje licencję w imieniu osoby, która ją uruchamia."},
    {TextId::SwitchNotASwitch, "„{word}” nie jest przełącznikiem"},
    {TextId::SwitchUnknown, "nieznany przełącznik „{word}”"},
    {TextId::SwitchTakesNoValue, "przełącznik /{name} nie przyjmuje wartości"},
    {TextId::SwitchNeedsValue, "przełącznik /{name} wymaga wartości: /{name}=\"...\""},
    {TextId::SwitchHoldsQuote,
     "wartość /{name} zawiera cudzysłów: ukośnik odwrotny tuż przed zamykającym cudzysłowem czyni go częścią "
     "wartości (wpisz \"C:\\Games\\Zel\" lub \"C:\\Games\\Zel\\\\\")"},
    {TextId::SwitchUnknownLanguage, "nieznany język „{value}” w /LANG: podaj jeden z następujących: {languages}"},
    {TextId::PrepareTitle, "Przygotowywanie instalatora..."},
    {TextId::ExeUnreadable, "Nie można otworzyć pliku instalatora „{path}”"},
    {TextId::PayloadUnreadable, "Nie można odczytać danych instalatora"},
    {TextId::WorkspaceUnnamed, "Nie można utworzyć folderu roboczego w folderze wskazanym przez TMP"},
    {TextId::WorkspaceFailed, "Nie można utworzyć „{path}”"},
    {TextId::SliceMissing, "Brak pliku „{file}”. Powinien znajdować się w folderze „{folder}”, obok tego instalatora."},
    {TextId::SliceWrongSize,
     "Plik „{file}” w folderze „{folder}” jest niekompletny lub uszkodzony: ma {size} bajtów zamiast {expected}."},
    {TextId::SliceRetry, "Skopiuj go tam, a następnie wybierz Ponów. Anuluj kończy instalację."},
    {TextId::SliceDamaged,
     "Plik „{file}” w folderze „{folder}” jest uszkodzony: to nie jest plik, z którym utworzono ten instalator. "
     "Skopiuj go lub pobierz ponownie. (Fragment {chunk}: bajty od {from} do {to}.)"},
    {TextId::PropertiesErrorTitle, "Błąd krytyczny!"},
    {TextId::PropertiesError, "Błąd w pliku tekstów: „{error}”"},
    {TextId::AttachedDefinesError, "Dołączone zmienne: {error}"},
    {TextId::SetupFilesFailed, "Nie udało się rozpakować plików instalatora!"},
    {TextId::FilesFailed, "Nie udało się rozpakować plików!"},
    {TextId::DriveInvalidTitle, "Nieprawidłowy dysk!"},
    {TextId::DriveInvalid, "Podany dysk jest nieprawidłowy. Wybierz inną ścieżkę."},
    {TextId::DriveFullTitle, "Za mało miejsca!"},
    {TextId::DriveFull, "Na podanym dysku jest za mało wolnego miejsca. Wybierz inną ścieżkę."},
    {TextId::FolderUnsafeTitle, "Niebezpieczny folder!"},
    {TextId::FolderTakeOver, "Inni użytkownicy mogą zmieniać zawartość folderu '{folder}'. Przekazać go administratorom?"},
    {TextId::FolderIsLink, "Folder '{folder}' jest łączem lub leży za łączem. Wybierz inną ścieżkę."},
    {TextId::CommandFailed, "Nie udało się uruchomić „{file}”"},
    {TextId::InstallLogFailed, "Nie udało się utworzyć dziennika instalacji „{path}”"},
    {TextId::PropsCopyFailed, "Nie udało się skopiować pliku tekstów"},
    {TextId::InstallStartFailed, "Nie można rozpocząć instalacji"},
    {TextId::RegistryBinaryError, "Błąd formatu w binarnej wartości rejestru"},
    {TextId::RegistryInvalidKey, "Nieprawidłowy klucz „{key}”"},
    {TextId::RegistryKeyFailed, "Nie udało się utworzyć klucza „{key}”"},
    {TextId::RegistryInvalidType, "Nieprawidłowy typ wartości „{name}”"},
    {TextId::ShortcutFailed, "Nie udało się utworzyć skrótu do „{target}”"},
    {TextId::PageFailed, "Nie można wyświetlić okna instalatora {id}"},
    {TextId::LanguageBoxTitle, "Język instalatora"},
    {TextId::LanguageBoxText, "Wybierz język, który będzie używany podczas instalacji:"},
    {TextId::LanguageBoxOk, "OK"},
    {TextId::LanguageBoxCancel, "Anuluj"},
    {TextId::UninstallTitle, "Odinstaluj %InstallName%"},
    {TextId::UninstallConfirm, "Czy chcesz usunąć %InstallName% i wszystkie jego składniki z komputera?"},
    {TextId::UninstallUserData,
     "Czy chcesz też usunąć zapisane gry i ustawienia %InstallName%?\n"
     "Odpowiedz Nie, aby je zachować."},
    {TextId::UninstallProgress, "Usuwanie %InstallName%..."},
    {TextId::UninstallFileInUse,
     "Ten plik jest używany. Zamknij program, który go używa, i naciśnij Ponów albo naciśnij Anuluj, aby go pominąć: "
     "zostanie wtedy usunięty przy ponownym uruchomieniu systemu Windows."},
    {TextId::UninstallDone, "%InstallName% został usunięty z komputera."},
    {TextId::UninstallAtRestart, "Te pliki zostaną usunięte przy ponownym uruchomieniu systemu Windows:"},
    {TextId::UninstallLeftOver, "Nie udało się usunąć:"},
    {TextId::UninstallRefused,
     "Dziennik instalacji wymienia poniższe elementy, które pozostawiono, ponieważ ich usunięcie mogłoby zaszkodzić "
     "systemowi:"},
    {TextId::UninstallLogError, "Nie można odinstalować %InstallName%: dziennik instalacji jest bezużyteczny."},
    {TextId::UninstallButtonClose, "&Zamknij"},
    {TextId::UninstallDefaultName, "ten program"},
};

}  // namespace

// The extern gives PolishTexts external linkage, which a namespace-scope const would otherwise
// lack, so code in other files can refer to it. The tag "pl", the table and the entry count are
// bundled into one object. The count comes from sizeof Entries / sizeof Entries[0], which here is
// 55, and it is fixed at compile time, so it cannot drift from the table when entries are added or
// removed. Entries has static storage duration, so the object never refers to a table that has
// gone away. In "&Zamknij" the ampersand marks Z as the button's Windows access key, and that
// letter is shown underlined.
extern const LanguageTexts PolishTexts = {"pl", Entries, sizeof Entries / sizeof Entries[0]};
