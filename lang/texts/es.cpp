// The installer's and the uninstaller's own texts in Spanish.
#include "lang/builtin_texts.h"

namespace {

// The Spanish table, one entry per TextId in the enum's order. The {…} and %…% markers keep their
// English names inside Spanish sentences, so «{file}» in SliceMissing is still filled from the
// value named file, and %InstallName% from the DefineTable. Filled-in names are set in «» quotes,
// except in FolderTakeOver and FolderIsLink, which keep plain apostrophes. The language box's OK
// button reads "Aceptar" here, and "&Cerrar" makes C the close button's access key. Texts split
// over several literals, such as UninstallFileInUse, rely on adjacent literals joining, so the
// space ending one piece must stay.
const TextEntry Entries[] = {
    {TextId::SetupUsageTitle, "Instalación"},
    {TextId::SetupUsage,
     "setup.exe [/SILENT | /VERYSILENT] [/DIR=\"ruta\"] [/GROUP=\"nombre\"] [/NOICONS] [/LOG=\"archivo\"] [/LANG=etiqueta]\n"
     "\n"
     "/SILENT\tinstalar sin preguntas, mostrando solo el progreso\n"
     "/VERYSILENT\tinstalar sin ninguna ventana\n"
     "/DIR=\"ruta\"\tla carpeta donde instalar\n"
     "/GROUP=\"nombre\"\tel grupo del menú Inicio\n"
     "/NOICONS\tsin accesos directos en el menú Inicio\n"
     "/LOG=\"archivo\"\tescribir un registro de la instalación en el archivo\n"
     "/LANG=etiqueta\tel idioma de la instalación: {languages}\n"
     "/HELP, /?\teste texto\n"
     "\n"
     "Una instalación silenciosa acepta la licencia en nombre de quien la ejecuta."},
    {TextId::SwitchNotASwitch, "«{word}» no es una opción"},
    {TextId::SwitchUnknown, "opción desconocida «{word}»"},
    {TextId::SwitchTakesNoValue, "la opción /{name} no admite ningún valor"},
    {TextId::SwitchNeedsValue, "la opción /{name} necesita un valor: /{name}=\"...\""},
    {TextId::SwitchHoldsQuote,
     "el valor de /{name} contiene comillas: una barra invertida justo antes de las comillas de cierre las escapa "
     "(escriba \"C:\\Games\\Zel\" o \"C:\\Games\\Zel\\\\\")"},
    {TextId::SwitchUnknownLanguage, "idioma desconocido «{value}» en /LANG: indique uno de estos: {languages}"},
    {TextId::PrepareTitle, "Preparando la instalación..."},
    {TextId::ExeUnreadable, "No se puede abrir el instalador «{path}»"},
    {TextId::PayloadUnreadable, "No se pueden leer los datos del instalador"},
    {TextId::WorkspaceUnnamed, "No se puede crear la carpeta de trabajo en la carpeta indicada por TMP"},
    {TextId::WorkspaceFailed, "No se puede crear «{path}»"},
    {TextId::SliceMissing, "Falta el archivo «{file}». Debe estar en la carpeta «{folder}», junto a este instalador."},
    {TextId::SliceWrongSize,
     "El archivo «{file}» de la carpeta «{folder}» está incompleto o dañado: tiene {size} bytes en lugar de {expected}."},
    {TextId::SliceRetry, "Cópielo allí y elija Reintentar. Cancelar pone fin a la instalación."},
    {TextId::SliceDamaged,
     "El archivo «{file}» de la carpeta «{folder}» está dañado: no es el archivo con el que se creó este instalador. "
     "Vuelva a copiarlo o descargarlo. (Fragmento {chunk}: bytes {from} a {to}.)"},
    {TextId::PropertiesErrorTitle, "¡Error grave!"},
    {TextId::PropertiesError, "Error en el archivo de textos: «{error}»"},
    {TextId::AttachedDefinesError, "Variables adjuntas: {error}"},
    {TextId::SetupFilesFailed, "¡No se pudieron descomprimir los archivos de instalación!"},
    {TextId::FilesFailed, "¡No se pudieron descomprimir los archivos!"},
    {TextId::DriveInvalidTitle, "¡Unidad no válida!"},
    {TextId::DriveInvalid, "La unidad indicada no es válida. Seleccione otra ruta."},
    {TextId::DriveFullTitle, "¡Espacio insuficiente!"},
    {TextId::DriveFull, "La unidad indicada no tiene espacio suficiente. Seleccione otra ruta."},
    {TextId::FolderUnsafeTitle, "¡Carpeta no segura!"},
    {TextId::FolderTakeOver, "Otros usuarios pueden cambiar el contenido de la carpeta '{folder}'. ¿Pasarla a los administradores?"},
    {TextId::FolderIsLink, "La carpeta '{folder}' es un vínculo o está detrás de uno. Seleccione otra ruta."},
    {TextId::CommandFailed, "No se pudo ejecutar «{file}»"},
    {TextId::InstallLogFailed, "No se pudo crear el registro de instalación «{path}»"},
    {TextId::PropsCopyFailed, "No se pudo copiar el archivo de textos"},
    {TextId::InstallStartFailed, "No se puede iniciar la instalación"},
    {TextId::RegistryBinaryError, "Error de formato en un valor binario del Registro"},
    {TextId::RegistryInvalidKey, "Clave no válida «{key}»"},
    {TextId::RegistryKeyFailed, "No se pudo crear la clave «{key}»"},
    {TextId::RegistryInvalidType, "Tipo de valor no válido en «{name}»"},
    {TextId::ShortcutFailed, "No se pudo crear el acceso directo a «{target}»"},
    {TextId::PageFailed, "No se puede mostrar la ventana {id} del instalador"},
    {TextId::LanguageBoxTitle, "Idioma de la instalación"},
    {TextId::LanguageBoxText, "Seleccione el idioma que se usará durante la instalación:"},
    {TextId::LanguageBoxOk, "Aceptar"},
    {TextId::LanguageBoxCancel, "Cancelar"},
    {TextId::UninstallTitle, "Desinstalar %InstallName%"},
    {TextId::UninstallConfirm, "¿Desea quitar %InstallName% y todos sus componentes de su equipo?"},
    {TextId::UninstallUserData,
     "¿Desea quitar también sus partidas guardadas y su configuración de %InstallName%?\n"
     "Responda No para conservarlas."},
    {TextId::UninstallProgress, "Quitando %InstallName%..."},
    {TextId::UninstallFileInUse,
     "Este archivo está en uso. Cierre el programa que lo usa y pulse Reintentar, o pulse Cancelar para omitirlo: "
     "se quitará cuando Windows se reinicie."},
    {TextId::UninstallDone, "%InstallName% se ha quitado de su equipo."},
    {TextId::UninstallAtRestart, "Estos archivos se quitarán cuando Windows se reinicie:"},
    {TextId::UninstallLeftOver, "No se pudo quitar lo siguiente:"},
    {TextId::UninstallRefused,
     "El registro de instalación nombra lo siguiente, que se dejó intacto porque quitarlo podría dañar su sistema:"},
    {TextId::UninstallLogError, "No se puede desinstalar %InstallName%: su registro de instalación no es utilizable."},
    {TextId::UninstallButtonClose, "&Cerrar"},
    {TextId::UninstallDefaultName, "este programa"},
};

}  // namespace

// The extern gives SpanishTexts external linkage; without it, this namespace-scope const would be
// visible only in this file. The tag is "es". The count, sizeof Entries / sizeof Entries[0], is
// worked out by the compiler: 55 elements for the table above.
extern const LanguageTexts SpanishTexts = {"es", Entries, sizeof Entries / sizeof Entries[0]};
