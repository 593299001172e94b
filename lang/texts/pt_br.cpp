// The installer's and the uninstaller's own texts in Brazilian Portuguese.
#include "lang/builtin_texts.h"

namespace {

// Each entry maps a TextId to its Brazilian Portuguese text, listing the same 55 ids in the same
// order as the other tables shown. This translation quotes brace names with ASCII double quotes,
// so each one is written \" to stay inside the C++ literal. For example, "\"{word}\" não é uma
// opção" appears to the user with plain quotes around the word. In the usage text, \t splits each
// switch from its description and \n ends a line. Long texts are split into adjacent literals that
// the compiler joins, and the space after "parte do " keeps "do" and "valor" apart in the result.
const TextEntry Entries[] = {
    {TextId::SetupUsageTitle, "Instalação"},
    {TextId::SetupUsage,
     "setup.exe [/SILENT | /VERYSILENT] [/DIR=\"caminho\"] [/GROUP=\"nome\"] [/NOICONS] [/LOG=\"arquivo\"] [/LANG=tag]\n"
     "\n"
     "/SILENT\tinstalar sem perguntas, mostrando apenas o progresso\n"
     "/VERYSILENT\tinstalar sem nenhuma janela\n"
     "/DIR=\"caminho\"\ta pasta onde instalar\n"
     "/GROUP=\"nome\"\to grupo do menu Iniciar\n"
     "/NOICONS\tnenhum atalho no menu Iniciar\n"
     "/LOG=\"arquivo\"\tgravar um relatório da instalação no arquivo\n"
     "/LANG=tag\to idioma da instalação: {languages}\n"
     "/HELP, /?\teste texto\n"
     "\n"
     "Uma instalação silenciosa aceita a licença em nome de quem a executa."},
    {TextId::SwitchNotASwitch, "\"{word}\" não é uma opção"},
    {TextId::SwitchUnknown, "opção desconhecida \"{word}\""},
    {TextId::SwitchTakesNoValue, "a opção /{name} não aceita valor"},
    {TextId::SwitchNeedsValue, "a opção /{name} precisa de um valor: /{name}=\"...\""},
    {TextId::SwitchHoldsQuote,
     "o valor de /{name} contém aspas: uma barra invertida logo antes das aspas de fechamento as torna parte do "
     "valor (escreva \"C:\\Games\\Zel\" ou \"C:\\Games\\Zel\\\\\")"},
    {TextId::SwitchUnknownLanguage, "idioma desconhecido \"{value}\" em /LANG: informe um destes: {languages}"},
    {TextId::PrepareTitle, "Preparando a instalação..."},
    {TextId::ExeUnreadable, "Não é possível abrir o instalador \"{path}\""},
    {TextId::PayloadUnreadable, "Não é possível ler os dados do instalador"},
    {TextId::WorkspaceUnnamed, "Não é possível criar a pasta de trabalho na pasta indicada por TMP"},
    {TextId::WorkspaceFailed, "Não é possível criar \"{path}\""},
    {TextId::SliceMissing, "O arquivo \"{file}\" não foi encontrado. Ele deve estar na pasta \"{folder}\", junto a este instalador."},
    {TextId::SliceWrongSize,
     "O arquivo \"{file}\" na pasta \"{folder}\" está incompleto ou danificado: tem {size} bytes em vez de {expected}."},
    {TextId::SliceRetry, "Copie-o para lá e escolha Repetir. Cancelar encerra a instalação."},
    {TextId::SliceDamaged,
     "O arquivo \"{file}\" na pasta \"{folder}\" está danificado: não é o arquivo com o qual este instalador foi "
     "criado. Copie-o ou baixe-o novamente. (Bloco {chunk}: bytes {from} a {to}.)"},
    {TextId::PropertiesErrorTitle, "Erro fatal!"},
    {TextId::PropertiesError, "Erro no arquivo de textos: \"{error}\""},
    {TextId::AttachedDefinesError, "Variáveis anexadas: {error}"},
    {TextId::SetupFilesFailed, "Não foi possível descompactar os arquivos de instalação!"},
    {TextId::FilesFailed, "Não foi possível descompactar os arquivos!"},
    {TextId::DriveInvalidTitle, "Unidade inválida!"},
    {TextId::DriveInvalid, "A unidade especificada não é válida. Selecione outro caminho."},
    {TextId::DriveFullTitle, "Espaço insuficiente!"},
    {TextId::DriveFull, "A unidade especificada não tem espaço suficiente. Selecione outro caminho."},
    {TextId::FolderUnsafeTitle, "Pasta insegura!"},
    {TextId::FolderTakeOver, "Outros usuários podem alterar o conteúdo da pasta '{folder}'. Passá-la aos administradores?"},
    {TextId::FolderIsLink, "A pasta '{folder}' é um link ou está atrás de um. Selecione outro caminho."},
    {TextId::CommandFailed, "Não foi possível executar \"{file}\""},
    {TextId::InstallLogFailed, "Não foi possível criar o registro de instalação \"{path}\""},
    {TextId::PropsCopyFailed, "Não foi possível copiar o arquivo de textos"},
    {TextId::InstallStartFailed, "Não é possível iniciar a instalação"},
    {TextId::RegistryBinaryError, "Erro de formatação em um valor binário do Registro"},
    {TextId::RegistryInvalidKey, "Chave inválida \"{key}\""},
    {TextId::RegistryKeyFailed, "Não foi possível criar a chave \"{key}\""},
    {TextId::RegistryInvalidType, "Tipo de valor inválido em \"{name}\""},
    {TextId::ShortcutFailed, "Não foi possível criar o atalho para \"{target}\""},
    {TextId::PageFailed, "Não é possível mostrar a janela {id} do instalador"},
    {TextId::LanguageBoxTitle, "Idioma da instalação"},
    {TextId::LanguageBoxText, "Selecione o idioma a ser usado durante a instalação:"},
    {TextId::LanguageBoxOk, "OK"},
    {TextId::LanguageBoxCancel, "Cancelar"},
    {TextId::UninstallTitle, "Desinstalar %InstallName%"},
    {TextId::UninstallConfirm, "Deseja remover %InstallName% e todos os seus componentes do computador?"},
    {TextId::UninstallUserData,
     "Deseja remover também os jogos salvos e as configurações de %InstallName%?\n"
     "Responda Não para mantê-los."},
    {TextId::UninstallProgress, "Removendo %InstallName%..."},
    {TextId::UninstallFileInUse,
     "Este arquivo está em uso. Feche o programa que o está usando e clique em Repetir, ou clique em Cancelar para "
     "ignorá-lo: ele será removido quando o Windows for reiniciado."},
    {TextId::UninstallDone, "%InstallName% foi removido do computador."},
    {TextId::UninstallAtRestart, "Estes arquivos serão removidos quando o Windows for reiniciado:"},
    {TextId::UninstallLeftOver, "Não foi possível remover estes itens:"},
    {TextId::UninstallRefused,
     "O registro de instalação cita estes itens, que foram mantidos porque removê-los poderia prejudicar o sistema:"},
    {TextId::UninstallLogError,
     "Não é possível desinstalar %InstallName%: o registro de instalação está inutilizável."},
    {TextId::UninstallButtonClose, "&Fechar"},
    {TextId::UninstallDefaultName, "este programa"},
};

}  // namespace

// The tag "pt-BR" carries a region after a hyphen, unlike the two-letter tags of the other tables
// shown, so it is longer than the rest. Without extern, a const object at namespace scope would
// have internal linkage, and BrazilianPortugueseTexts could not be named from other files. The
// third value, sizeof Entries / sizeof Entries[0], is the number of entries, 55 here, and it is
// computed at compile time, so the table can grow or shrink without touching it. The table lives
// for the whole program run. "&Fechar" makes F the access key of the close button, in the Windows
// style where & precedes the underlined letter.
extern const LanguageTexts BrazilianPortugueseTexts = {"pt-BR", Entries, sizeof Entries / sizeof Entries[0]};
