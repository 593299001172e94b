// The installer's and the uninstaller's own texts in Russian.
#include "lang/builtin_texts.h"

namespace {

// Each entry maps a TextId to its Russian text, in the same 55-id order as the other language
// tables shown. Guillemets « » quote brace names and button names here, so only the ASCII quotes
// in the usage text and switch examples need the \" escape. Non-ASCII letters in plain string
// literals are stored in whatever execution character set the compiler uses. Because of that, this
// file's encoding and the compiler's settings have to agree or the texts come out garbled. In
// SliceWrongSize {size} comes before {expected}, the reverse of the Japanese order, which shows
// brace names may appear in any order.
const TextEntry Entries[] = {
    {TextId::SetupUsageTitle, "Установка"},
    {TextId::SetupUsage,
     "setup.exe [/SILENT | /VERYSILENT] [/DIR=\"путь\"] [/GROUP=\"имя\"] [/NOICONS] [/LOG=\"файл\"] [/LANG=тег]\n"
     "\n"
     "/SILENT\tустановить без вопросов, показывая только ход установки\n"
     "/VERYSILENT\tустановить без каких-либо окон\n"
     "/DIR=\"путь\"\tпапка для установки\n"
     "/GROUP=\"имя\"\tгруппа в меню «Пуск»\n"
     "/NOICONS\tбез ярлыков в меню «Пуск»\n"
     "/LOG=\"файл\"\tзаписать отчёт об установке в файл\n"
     "/LANG=тег\tязык установки: {languages}\n"
     "/HELP, /?\tэта справка\n"
     "\n"
     "Тихая установка принимает лицензию от имени того, кто её запускает."},
    {TextId::SwitchNotASwitch, "«{word}» не является параметром"},
    {TextId::SwitchUnknown, "неизвестный параметр «{word}»"},
    {TextId::SwitchTakesNoValue, "параметр /{name} не принимает значения"},
    {TextId::SwitchNeedsValue, "параметру /{name} нужно значение: /{name}=\"...\""},
    {TextId::SwitchHoldsQuote,
     "значение /{name} содержит кавычку: обратная косая черта прямо перед закрывающей кавычкой экранирует её "
     "(пишите \"C:\\Games\\Zel\" или \"C:\\Games\\Zel\\\\\")"},
    {TextId::SwitchUnknownLanguage, "неизвестный язык «{value}» в /LANG: укажите один из следующих: {languages}"},
    {TextId::PrepareTitle, "Подготовка к установке..."},
    {TextId::ExeUnreadable, "Не удаётся открыть файл установки «{path}»"},
    {TextId::PayloadUnreadable, "Не удаётся прочитать данные установки"},
    {TextId::WorkspaceUnnamed, "Не удаётся создать рабочую папку в папке, указанной в TMP"},
    {TextId::WorkspaceFailed, "Не удаётся создать «{path}»"},
    {TextId::SliceMissing, "Файл «{file}» отсутствует. Он должен находиться в папке «{folder}», рядом с этой программой установки."},
    {TextId::SliceWrongSize,
     "Файл «{file}» в папке «{folder}» неполон или повреждён: его размер {size} байт вместо {expected}."},
    {TextId::SliceRetry, "Скопируйте его туда и нажмите «Повтор». «Отмена» завершает установку."},
    {TextId::SliceDamaged,
     "Файл «{file}» в папке «{folder}» повреждён: это не тот файл, с которым была создана эта программа установки. "
     "Скопируйте или скачайте его заново. (Блок {chunk}: байты с {from} по {to}.)"},
    {TextId::PropertiesErrorTitle, "Критическая ошибка!"},
    {TextId::PropertiesError, "Ошибка в файле текстов: «{error}»"},
    {TextId::AttachedDefinesError, "Прикреплённые переменные: {error}"},
    {TextId::SetupFilesFailed, "Не удалось распаковать файлы установки!"},
    {TextId::FilesFailed, "Не удалось распаковать файлы!"},
    {TextId::DriveInvalidTitle, "Недопустимый диск!"},
    {TextId::DriveInvalid, "Указанный диск недопустим. Выберите другой путь."},
    {TextId::DriveFullTitle, "Недостаточно места!"},
    {TextId::DriveFull, "На указанном диске недостаточно свободного места. Выберите другой путь."},
    {TextId::FolderUnsafeTitle, "Небезопасная папка!"},
    {TextId::FolderTakeOver, "Другие пользователи могут изменять содержимое папки '{folder}'. Передать её администраторам?"},
    {TextId::FolderIsLink, "Папка '{folder}' является ссылкой или находится за ней. Выберите другой путь."},
    {TextId::CommandFailed, "Не удалось запустить «{file}»"},
    {TextId::InstallLogFailed, "Не удалось создать журнал установки «{path}»"},
    {TextId::PropsCopyFailed, "Не удалось скопировать файл текстов"},
    {TextId::InstallStartFailed, "Не удаётся начать установку"},
    {TextId::RegistryBinaryError, "Ошибка формата в двоичном значении реестра"},
    {TextId::RegistryInvalidKey, "Недопустимый раздел «{key}»"},
    {TextId::RegistryKeyFailed, "Не удалось создать раздел «{key}»"},
    {TextId::RegistryInvalidType, "Недопустимый тип значения «{name}»"},
    {TextId::ShortcutFailed, "Не удалось создать ярлык для «{target}»"},
    {TextId::PageFailed, "Не удаётся показать окно установки {id}"},
    {TextId::LanguageBoxTitle, "Язык установки"},
    {TextId::LanguageBoxText, "Выберите язык, который будет использоваться во время установки:"},
    {TextId::LanguageBoxOk, "ОК"},
    {TextId::LanguageBoxCancel, "Отмена"},
    {TextId::UninstallTitle, "Удаление %InstallName%"},
    {TextId::UninstallConfirm, "Удалить %InstallName% и все его компоненты с компьютера?"},
    {TextId::UninstallUserData,
     "Удалить также сохранённые игры и настройки %InstallName%?\n"
     "Ответьте «Нет», чтобы сохранить их."},
    {TextId::UninstallProgress, "Удаление %InstallName%..."},
    {TextId::UninstallFileInUse,
     "Этот файл используется. Закройте программу, которая его использует, и нажмите «Повтор» или нажмите «Отмена», "
     "чтобы пропустить его: тогда он будет удалён при перезапуске Windows."},
    {TextId::UninstallDone, "%InstallName% удалён с компьютера."},
    {TextId::UninstallAtRestart, "Эти файлы будут удалены при перезапуске Windows:"},
    {TextId::UninstallLeftOver, "Не удалось удалить:"},
    {TextId::UninstallRefused,
     "Журнал установки называет следующее, но это оставлено без изменений, так как удаление могло бы повредить "
     "системе:"},
    {TextId::UninstallLogError, "Невозможно удалить %InstallName%: журнал установки непригоден."},
    {TextId::UninstallButtonClose, "&Закрыть"},
    {TextId::UninstallDefaultName, "эта программа"},
};

}  // namespace

// The extern keeps RussianTexts visible to other files, because a const object at namespace scope
// would otherwise have internal linkage. The object joins the tag "ru" with the table and its
// entry count. The count, sizeof Entries / sizeof Entries[0], is the array's total size over one
// entry's size, which is 55 here. It updates by itself at compile time whenever the table changes.
// Entries is a static array, so it outlives every use of this object. In "&Закрыть" the ampersand
// makes the Cyrillic letter after it the Windows access key of the close button.
extern const LanguageTexts RussianTexts = {"ru", Entries, sizeof Entries / sizeof Entries[0]};
