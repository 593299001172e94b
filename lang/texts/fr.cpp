// The installer's and the uninstaller's own texts in French.
#include "lang/builtin_texts.h"

namespace {

// The French table, one entry per TextId in the enum's order. French typography puts a space
// before ":", "?" and "!" and inside « », as in « {word} » and "Erreur fatale !". Markers stay
// untranslated: {file}, {folder}, {chunk}, {from} and {to} in SliceDamaged, and %InstallName% in
// the uninstaller's texts. SliceMissing and SliceWrongSize are split over adjacent literals, which
// the compiler joins. The trailing space in "programme " and "au lieu de " is therefore what
// separates the words, so removing it would run two words together. "&Fermer" makes F the access
// key.
const TextEntry Entries[] = {
    {TextId::SetupUsageTitle, "Installation"},
    {TextId::SetupUsage,
     "setup.exe [/SILENT | /VERYSILENT] [/DIR=\"chemin\"] [/GROUP=\"nom\"] [/NOICONS] [/LOG=\"fichier\"] [/LANG=balise]\n"
     "\n"
     "/SILENT\tinstaller sans poser de questions, en n'affichant que la progression\n"
     "/VERYSILENT\tinstaller sans aucune fenêtre\n"
     "/DIR=\"chemin\"\tle dossier d'installation\n"
     "/GROUP=\"nom\"\tle groupe du menu Démarrer\n"
     "/NOICONS\taucun raccourci dans le menu Démarrer\n"
     "/LOG=\"fichier\"\técrire un compte rendu de l'installation dans le fichier\n"
     "/LANG=balise\tla langue de l'installation : {languages}\n"
     "/HELP, /?\tce texte\n"
     "\n"
     "Une installation silencieuse accepte la licence au nom de la personne qui la lance."},
    {TextId::SwitchNotASwitch, "« {word} » n'est pas une option"},
    {TextId::SwitchUnknown, "option inconnue « {word} »"},
    {TextId::SwitchTakesNoValue, "l'option /{name} n'accepte pas de valeur"},
    {TextId::SwitchNeedsValue, "l'option /{name} demande une valeur : /{name}=\"...\""},
    {TextId::SwitchHoldsQuote,
     "la valeur de /{name} contient un guillemet : une barre oblique inverse juste avant le guillemet fermant "
     "l'échappe (écrivez \"C:\\Games\\Zel\" ou \"C:\\Games\\Zel\\\\\")"},
    {TextId::SwitchUnknownLanguage, "langue inconnue « {value} » pour /LANG : indiquez l'une de celles-ci : {languages}"},
    {TextId::PrepareTitle, "Préparation de l'installation..."},
    {TextId::ExeUnreadable, "Impossible d'ouvrir le programme d'installation « {path} »"},
    {TextId::PayloadUnreadable, "Impossible de lire les données de l'installation"},
    {TextId::WorkspaceUnnamed, "Impossible de créer le dossier de travail dans le dossier indiqué par TMP"},
    {TextId::WorkspaceFailed, "Impossible de créer « {path} »"},
    {TextId::SliceMissing,
     "Le fichier « {file} » est introuvable. Il doit se trouver dans le dossier « {folder} », à côté de ce programme "
     "d'installation."},
    {TextId::SliceWrongSize,
     "Le fichier « {file} » du dossier « {folder} » est incomplet ou endommagé : il fait {size} octets au lieu de "
     "{expected}."},
    {TextId::SliceRetry, "Copiez-le à cet endroit, puis choisissez Réessayer. Annuler met fin à l'installation."},
    {TextId::SliceDamaged,
     "Le fichier « {file} » du dossier « {folder} » est endommagé : ce n'est pas le fichier avec lequel cette "
     "installation a été créée. Copiez-le ou téléchargez-le de nouveau. (Bloc {chunk} : octets {from} à {to}.)"},
    {TextId::PropertiesErrorTitle, "Erreur fatale !"},
    {TextId::PropertiesError, "Erreur dans le fichier des textes : « {error} »"},
    {TextId::AttachedDefinesError, "Variables jointes : {error}"},
    {TextId::SetupFilesFailed, "Impossible de décompresser les fichiers d'installation !"},
    {TextId::FilesFailed, "Impossible de décompresser les fichiers !"},
    {TextId::DriveInvalidTitle, "Lecteur non valide !"},
    {TextId::DriveInvalid, "Le lecteur indiqué n'est pas valide. Veuillez choisir un autre chemin."},
    {TextId::DriveFullTitle, "Espace insuffisant !"},
    {TextId::DriveFull, "Le lecteur indiqué n'a pas assez d'espace libre. Veuillez choisir un autre chemin."},
    {TextId::FolderUnsafeTitle, "Dossier non sûr !"},
    {TextId::FolderTakeOver, "D'autres utilisateurs peuvent modifier le contenu du dossier '{folder}'. Le confier aux administrateurs ?"},
    {TextId::FolderIsLink, "Le dossier '{folder}' est un lien, ou se trouve derrière un lien. Veuillez sélectionner un autre chemin."},
    {TextId::CommandFailed, "Impossible d'exécuter « {file} »"},
    {TextId::InstallLogFailed, "Impossible de créer le journal d'installation « {path} »"},
    {TextId::PropsCopyFailed, "Impossible de copier le fichier des textes"},
    {TextId::InstallStartFailed, "Impossible de démarrer l'installation"},
    {TextId::RegistryBinaryError, "Erreur de format dans une valeur binaire du Registre"},
    {TextId::RegistryInvalidKey, "Clé non valide « {key} »"},
    {TextId::RegistryKeyFailed, "Impossible de créer la clé « {key} »"},
    {TextId::RegistryInvalidType, "Type de valeur non valide pour « {name} »"},
    {TextId::ShortcutFailed, "Impossible de créer le raccourci vers « {target} »"},
    {TextId::PageFailed, "Impossible d'afficher la fenêtre {id} de l'installation"},
    {TextId::LanguageBoxTitle, "Langue de l'installation"},
    {TextId::LanguageBoxText, "Choisissez la langue à utiliser pendant l'installation :"},
    {TextId::LanguageBoxOk, "OK"},
    {TextId::LanguageBoxCancel, "Annuler"},
    {TextId::UninstallTitle, "Désinstaller %InstallName%"},
    {TextId::UninstallConfirm, "Voulez-vous supprimer %InstallName% et tous ses composants de votre ordinateur ?"},
    {TextId::UninstallUserData,
     "Voulez-vous aussi supprimer vos parties sauvegardées et vos réglages de %InstallName% ?\n"
     "Répondez Non pour les conserver."},
    {TextId::UninstallProgress, "Suppression de %InstallName%..."},
    {TextId::UninstallFileInUse,
     "Ce fichier est en cours d'utilisation. Fermez le programme qui l'utilise et cliquez sur Réessayer, ou "
     "cliquez sur Annuler pour l'ignorer : il sera alors supprimé au redémarrage de Windows."},
    {TextId::UninstallDone, "%InstallName% a été supprimé de votre ordinateur."},
    {TextId::UninstallAtRestart, "Ces fichiers seront supprimés au redémarrage de Windows :"},
    {TextId::UninstallLeftOver, "Ces éléments n'ont pas pu être supprimés :"},
    {TextId::UninstallRefused,
     "Le journal d'installation cite ces éléments, qui ont été laissés en place car les supprimer pourrait nuire à "
     "votre système :"},
    {TextId::UninstallLogError, "Impossible de désinstaller %InstallName% : son journal d'installation est inutilisable."},
    {TextId::UninstallButtonClose, "&Fermer"},
    {TextId::UninstallDefaultName, "ce programme"},
};

}  // namespace

// The extern is required because a const at namespace scope has internal linkage by default, and
// FrenchTexts must be reachable from other files. The tag is "fr", and the entry count comes from
// sizeof, 55 here, so it tracks edits to Entries.
extern const LanguageTexts FrenchTexts = {"fr", Entries, sizeof Entries / sizeof Entries[0]};
