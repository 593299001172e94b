// The installer's and the uninstaller's own texts in German.
#include "lang/builtin_texts.h"

namespace {

// The German table: one TextEntry per TextId, pairing the id with its text, in the order the enum
// declares them. The anonymous namespace gives Entries internal linkage, so each language file can
// use the same name without a clash. Markers keep their English names inside German sentences:
// SliceWrongSize still holds {file}, {folder}, {size} and {expected}, and UninstallTitle holds
// %InstallName%, so with a DefineTable value of Zel it reads "Zel deinstallieren". Filled-in names
// sit in „…“ quotes, except in FolderTakeOver and FolderIsLink, which use plain apostrophes. The &
// in "&Schließen" marks the button's access key, here S.
const TextEntry Entries[] = {
    {TextId::SetupUsageTitle, "Setup"},
    {TextId::SetupUsage,
     "setup.exe [/SILENT | /VERYSILENT] [/DIR=\"Pfad\"] [/GROUP=\"Name\"] [/NOICONS] [/LOG=\"Datei\"] [/LANG=Tag]\n"
     "\n"
     "/SILENT\tohne Rückfragen installieren, nur der Fortschritt wird angezeigt\n"
     "/VERYSILENT\tohne jedes Fenster installieren\n"
     "/DIR=\"Pfad\"\tder Ordner, in den installiert wird\n"
     "/GROUP=\"Name\"\tdie Gruppe im Startmenü\n"
     "/NOICONS\tkeine Verknüpfungen im Startmenü\n"
     "/LOG=\"Datei\"\tein Protokoll des Ablaufs in die Datei schreiben\n"
     "/LANG=Tag\tdie Sprache des Setups: {languages}\n"
     "/HELP, /?\tdieser Text\n"
     "\n"
     "Eine stille Installation nimmt die Lizenz im Namen der Person an, die sie startet."},
    {TextId::SwitchNotASwitch, "„{word}“ ist kein Schalter"},
    {TextId::SwitchUnknown, "unbekannter Schalter „{word}“"},
    {TextId::SwitchTakesNoValue, "der Schalter /{name} nimmt keinen Wert an"},
    {TextId::SwitchNeedsValue, "der Schalter /{name} braucht einen Wert: /{name}=\"...\""},
    {TextId::SwitchHoldsQuote,
     "der Wert von /{name} enthält ein Anführungszeichen: Ein Backslash direkt vor dem schließenden "
     "Anführungszeichen maskiert es (schreiben Sie \"C:\\Games\\Zel\" oder \"C:\\Games\\Zel\\\\\")"},
    {TextId::SwitchUnknownLanguage, "unbekannte Sprache „{value}“ bei /LANG: Geben Sie eine der folgenden an: {languages}"},
    {TextId::PrepareTitle, "Installation wird vorbereitet ..."},
    {TextId::ExeUnreadable, "Die Setup-Datei „{path}“ kann nicht geöffnet werden."},
    {TextId::PayloadUnreadable, "Die Daten des Setups können nicht gelesen werden."},
    {TextId::WorkspaceUnnamed, "Im Ordner, den TMP angibt, kann kein Arbeitsordner angelegt werden."},
    {TextId::WorkspaceFailed, "„{path}“ kann nicht angelegt werden."},
    {TextId::SliceMissing, "Die Datei „{file}“ fehlt. Sie gehört in den Ordner „{folder}“, neben dieses Setup."},
    {TextId::SliceWrongSize,
     "Die Datei „{file}“ im Ordner „{folder}“ ist unvollständig oder beschädigt: Sie hat {size} statt {expected} Bytes."},
    {TextId::SliceRetry, "Kopieren Sie sie dorthin und wählen Sie dann „Wiederholen“. „Abbrechen“ beendet das Setup."},
    {TextId::SliceDamaged,
     "Die Datei „{file}“ im Ordner „{folder}“ ist beschädigt: Es ist nicht die Datei, mit der dieses Setup erstellt "
     "wurde. Kopieren oder laden Sie sie erneut herunter. (Abschnitt {chunk}: Bytes {from} bis {to}.)"},
    {TextId::PropertiesErrorTitle, "Schwerer Fehler!"},
    {TextId::PropertiesError, "Fehler in der Textdatei: „{error}“"},
    {TextId::AttachedDefinesError, "Angehängte Variablen: {error}"},
    {TextId::SetupFilesFailed, "Die Setup-Dateien konnten nicht entpackt werden!"},
    {TextId::FilesFailed, "Die Dateien konnten nicht entpackt werden!"},
    {TextId::DriveInvalidTitle, "Ungültiges Laufwerk!"},
    {TextId::DriveInvalid, "Das angegebene Laufwerk ist ungültig. Bitte wählen Sie einen anderen Pfad."},
    {TextId::DriveFullTitle, "Nicht genug Speicherplatz!"},
    {TextId::DriveFull, "Auf dem angegebenen Laufwerk ist nicht genug Platz frei. Bitte wählen Sie einen anderen Pfad."},
    {TextId::FolderUnsafeTitle, "Unsicherer Ordner!"},
    {TextId::FolderTakeOver, "Andere Benutzer können den Inhalt des Ordners '{folder}' ändern. Soll er den Administratoren gehören?"},
    {TextId::FolderIsLink, "Der Ordner '{folder}' ist eine Verknüpfung oder liegt hinter einer. Bitte wählen Sie einen anderen Pfad."},
    {TextId::CommandFailed, "„{file}“ konnte nicht ausgeführt werden."},
    {TextId::InstallLogFailed, "Das Installationsprotokoll „{path}“ konnte nicht angelegt werden."},
    {TextId::PropsCopyFailed, "Die Textdatei konnte nicht kopiert werden."},
    {TextId::InstallStartFailed, "Die Installation kann nicht gestartet werden."},
    {TextId::RegistryBinaryError, "Formatfehler in einem binären Registrierungswert"},
    {TextId::RegistryInvalidKey, "Ungültiger Schlüssel „{key}“"},
    {TextId::RegistryKeyFailed, "Der Schlüssel „{key}“ konnte nicht angelegt werden."},
    {TextId::RegistryInvalidType, "Ungültiger Werttyp bei „{name}“"},
    {TextId::ShortcutFailed, "Die Verknüpfung zu „{target}“ konnte nicht angelegt werden."},
    {TextId::PageFailed, "Das Fenster {id} des Setups kann nicht angezeigt werden."},
    {TextId::LanguageBoxTitle, "Setup-Sprache"},
    {TextId::LanguageBoxText, "Wählen Sie die Sprache, die während der Installation verwendet werden soll:"},
    {TextId::LanguageBoxOk, "OK"},
    {TextId::LanguageBoxCancel, "Abbrechen"},
    {TextId::UninstallTitle, "%InstallName% deinstallieren"},
    {TextId::UninstallConfirm, "Möchten Sie %InstallName% und alle zugehörigen Komponenten von Ihrem Computer entfernen?"},
    {TextId::UninstallUserData,
     "Möchten Sie auch Ihre Spielstände und Einstellungen von %InstallName% entfernen?\n"
     "Antworten Sie mit „Nein“, um sie zu behalten."},
    {TextId::UninstallProgress, "%InstallName% wird entfernt..."},
    {TextId::UninstallFileInUse,
     "Diese Datei wird gerade verwendet. Schließen Sie das Programm, das sie verwendet, und klicken Sie auf "
     "„Wiederholen“, oder klicken Sie auf „Abbrechen“, um sie zu überspringen: Sie wird dann beim Neustart von "
     "Windows entfernt."},
    {TextId::UninstallDone, "%InstallName% wurde von Ihrem Computer entfernt."},
    {TextId::UninstallAtRestart, "Diese Dateien werden beim Neustart von Windows entfernt:"},
    {TextId::UninstallLeftOver, "Folgendes konnte nicht entfernt werden:"},
    {TextId::UninstallRefused,
     "Das Installationsprotokoll nennt Folgendes, das unangetastet blieb, weil das Entfernen Ihrem System schaden "
     "könnte:"},
    {TextId::UninstallLogError,
     "%InstallName% kann nicht deinstalliert werden: Das Installationsprotokoll ist unbrauchbar."},
    {TextId::UninstallButtonClose, "&Schließen"},
    {TextId::UninstallDefaultName, "dieses Programm"},
};

}  // namespace

// The extern is needed because a const object at namespace scope otherwise has internal linkage,
// and GermanTexts could then not be named from another file. The count is sizeof Entries / sizeof
// Entries[0], the number of elements worked out at compile time, 55 here. Adding or dropping an
// entry therefore keeps the count right without editing this line. The tag "de" names the table.
extern const LanguageTexts GermanTexts = {"de", Entries, sizeof Entries / sizeof Entries[0]};
