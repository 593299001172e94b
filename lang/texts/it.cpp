// The installer's and the uninstaller's own texts in Italian.
#include "lang/builtin_texts.h"

namespace {

// The Italian table, one entry per TextId in the enum's order. Filled-in names use «» quotes,
// while FolderTakeOver and FolderIsLink use plain apostrophes. The markers keep their English
// names, so «{file}» and «{folder}» are filled from the same values as in every language. In
// SwitchHoldsQuote the examples go through C++ escapes: "C:\\Games\\Zel\\\\" shows as
// C:\Games\Zel\\, where the doubled backslash before the closing quote keeps that quote from being
// escaped. Long texts are split into adjacent literals, so a trailing space such as the one after
// "programma di " must stay. "&Chiudi" makes C the access key.
const TextEntry Entries[] = {
    {TextId::SetupUsageTitle, "Installazione"},
    {TextId::SetupUsage,
     "setup.exe [/SILENT | /VERYSILENT] [/DIR=\"percorso\"] [/GROUP=\"nome\"] [/NOICONS] [/LOG=\"file\"] [/LANG=tag]\n"
     "\n"
     "/SILENT\tinstalla senza domande, mostrando solo l'avanzamento\n"
     "/VERYSILENT\tinstalla senza alcuna finestra\n"
     "/DIR=\"percorso\"\tla cartella in cui installare\n"
     "/GROUP=\"nome\"\til gruppo del menu Start\n"
     "/NOICONS\tnessun collegamento nel menu Start\n"
     "/LOG=\"file\"\tscrive un resoconto dell'installazione nel file\n"
     "/LANG=tag\tla lingua dell'installazione: {languages}\n"
     "/HELP, /?\tquesto testo\n"
     "\n"
     "Un'installazione silenziosa accetta la licenza per conto di chi la avvia."},
    {TextId::SwitchNotASwitch, "«{word}» non è un'opzione"},
    {TextId::SwitchUnknown, "opzione sconosciuta «{word}»"},
    {TextId::SwitchTakesNoValue, "l'opzione /{name} non accetta valori"},
    {TextId::SwitchNeedsValue, "l'opzione /{name} richiede un valore: /{name}=\"...\""},
    {TextId::SwitchHoldsQuote,
     "il valore di /{name} contiene una virgoletta: una barra rovesciata subito prima della virgoletta di chiusura "
     "la rende parte del valore (scrivere \"C:\\Games\\Zel\" o \"C:\\Games\\Zel\\\\\")"},
    {TextId::SwitchUnknownLanguage, "lingua sconosciuta «{value}» per /LANG: indicarne una tra {languages}"},
    {TextId::PrepareTitle, "Preparazione dell'installazione..."},
    {TextId::ExeUnreadable, "Impossibile aprire il programma di installazione «{path}»"},
    {TextId::PayloadUnreadable, "Impossibile leggere i dati dell'installazione"},
    {TextId::WorkspaceUnnamed, "Impossibile creare la cartella di lavoro nella cartella indicata da TMP"},
    {TextId::WorkspaceFailed, "Impossibile creare «{path}»"},
    {TextId::SliceMissing,
     "Il file «{file}» è mancante. Deve trovarsi nella cartella «{folder}», accanto a questo programma di "
     "installazione."},
    {TextId::SliceWrongSize,
     "Il file «{file}» nella cartella «{folder}» è incompleto o danneggiato: è di {size} byte invece di {expected}."},
    {TextId::SliceRetry, "Copiarlo lì, quindi scegliere Riprova. Annulla termina l'installazione."},
    {TextId::SliceDamaged,
     "Il file «{file}» nella cartella «{folder}» è danneggiato: non è il file con cui è stata creata questa "
     "installazione. Copiarlo o scaricarlo di nuovo. (Blocco {chunk}: byte da {from} a {to}.)"},
    {TextId::PropertiesErrorTitle, "Errore irreversibile!"},
    {TextId::PropertiesError, "Errore nel file dei testi: «{error}»"},
    {TextId::AttachedDefinesError, "Variabili allegate: {error}"},
    {TextId::SetupFilesFailed, "Impossibile decomprimere i file di installazione!"},
    {TextId::FilesFailed, "Impossibile decomprimere i file!"},
    {TextId::DriveInvalidTitle, "Unità non valida!"},
    {TextId::DriveInvalid, "L'unità specificata non è valida. Selezionare un percorso diverso."},
    {TextId::DriveFullTitle, "Spazio insufficiente!"},
    {TextId::DriveFull, "L'unità specificata non ha spazio sufficiente. Selezionare un percorso diverso."},
    {TextId::FolderUnsafeTitle, "Cartella non sicura!"},
    {TextId::FolderTakeOver, "Altri utenti possono modificare il contenuto della cartella '{folder}'. Affidarla agli amministratori?"},
    {TextId::FolderIsLink, "La cartella '{folder}' è un collegamento, o si trova dietro uno. Selezionare un percorso diverso."},
    {TextId::CommandFailed, "Impossibile eseguire «{file}»"},
    {TextId::InstallLogFailed, "Impossibile creare il registro di installazione «{path}»"},
    {TextId::PropsCopyFailed, "Impossibile copiare il file dei testi"},
    {TextId::InstallStartFailed, "Impossibile avviare l'installazione"},
    {TextId::RegistryBinaryError, "Errore di formato in un valore binario del Registro di sistema"},
    {TextId::RegistryInvalidKey, "Chiave non valida «{key}»"},
    {TextId::RegistryKeyFailed, "Impossibile creare la chiave «{key}»"},
    {TextId::RegistryInvalidType, "Tipo di valore non valido per «{name}»"},
    {TextId::ShortcutFailed, "Impossibile creare il collegamento a «{target}»"},
    {TextId::PageFailed, "Impossibile mostrare la finestra {id} dell'installazione"},
    {TextId::LanguageBoxTitle, "Lingua dell'installazione"},
    {TextId::LanguageBoxText, "Selezionare la lingua da usare durante l'installazione:"},
    {TextId::LanguageBoxOk, "OK"},
    {TextId::LanguageBoxCancel, "Annulla"},
    {TextId::UninstallTitle, "Disinstalla %InstallName%"},
    {TextId::UninstallConfirm, "Rimuovere %InstallName% e tutti i suoi componenti dal computer?"},
    {TextId::UninstallUserData,
     "Rimuovere anche i salvataggi e le impostazioni di %InstallName%?\n"
     "Rispondere No per conservarli."},
    {TextId::UninstallProgress, "Rimozione di %InstallName% in corso..."},
    {TextId::UninstallFileInUse,
     "Questo file è in uso. Chiudere il programma che lo usa e premere Riprova, oppure premere Annulla per "
     "saltarlo: verrà rimosso al riavvio di Windows."},
    {TextId::UninstallDone, "%InstallName% è stato rimosso dal computer."},
    {TextId::UninstallAtRestart, "Questi file verranno rimossi al riavvio di Windows:"},
    {TextId::UninstallLeftOver, "Non è stato possibile rimuovere quanto segue:"},
    {TextId::UninstallRefused,
     "Il registro di installazione indica quanto segue, che è stato lasciato intatto perché rimuoverlo potrebbe "
     "danneggiare il sistema:"},
    {TextId::UninstallLogError,
     "Impossibile disinstallare %InstallName%: il suo registro di installazione non è utilizzabile."},
    {TextId::UninstallButtonClose, "&Chiudi"},
    {TextId::UninstallDefaultName, "questo programma"},
};

}  // namespace

// The extern gives ItalianTexts external linkage, which a namespace-scope const lacks by default.
// The tag is "it". The count, sizeof Entries / sizeof Entries[0], is the compile-time element
// count, 55 here.
extern const LanguageTexts ItalianTexts = {"it", Entries, sizeof Entries / sizeof Entries[0]};
