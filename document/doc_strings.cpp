// The texts of the codeplug document: its messages, the names of the blocks,
// and with them the texts of the identity blocks and of the version table.
#include "document/doc_blocks.h"
#include "document/doc_versions.h"
#include "document/tavik_view.h"
#include "platform/udc/udc_xchg.h"
#include "document/tavik_doc.h"

#include "common/db_assembly.h"
#include "identity/mdf_db.h"
#include "identity/radinfo_db.h"
#include "platform/win/resources.h"

#include <iterator>

namespace {

// Warning for the case where only conventional personalities lack Zuv transmission. Its last line
// tells the user that saving continues, so it must not be used where the save is stopped.
const char kEmerRevertSaveCnvText[] =
    "\"В поле \"Экстренная базовая персональность\" Zuv выбрана \n"
    "опция \"Без базового\", но некоторые конвенциональные \n"
    "персональности не поддерживают Zuv-передачи. \n"
    "\n"
    "Либо выберите экстренную базовую персональность, \n"
    "либо задайте систему передачи Zuv для всех конвенциональных \n"
    "персональностей, чтобы обеспечить использование всех каналов в экстренном режиме. \n"
    "\n"
    "Текущую конфигурацию рекомендуется изменить, так как она может \n"
    "привести к потенциально опасным ситуациям при эксплуатации радиостанции. \n"
    "\n"
    "                         Сохранение файла будет продолжено.";
// The counterpart that also names LTR personalities; keep the advice in both texts in step.
const char kEmerRevertSaveLtrText[] =
    "\"В поле \"Экстренная базовая персональность\" Zuv выбрана \n"
    "опция \"Без базового\", но некоторые конвенциональные \n"
    "и/или LTR-персональности не поддерживают Zuv-передачи. \n"
    "\n"
    "Либо выберите экстренную базовую персональность, либо задайте \n"
    "систему передачи Zuv для всех конвенциональных и LTR-персональностей, чтобы обеспечить \n"
    "использование всех каналов в экстренном режиме. \n"
    "\n"
    "Текущую конфигурацию рекомендуется изменить, так как она может \n"
    "привести к потенциально опасным ситуациям при эксплуатации радиостанции. \n"
    "\n"
    "                         Сохранение файла будет продолжено.";
const char kKnobTalkgroupText[] =
    "Опция \"Назначение разг. групп для повор. ручки\" доступна, \n"
    "только если в поле \"Поворотная ручка\" выбрана опция \n"
    "Выбор канала (непрерывн.) или Выбр. канал (непрерывн.).";

// Serves two readers: RegisterDocStrings registers these rows, and DocString searches them
// directly when an id is not registered.
const win::StringEntry kDocStrings[] = {
    {IDS_UNSUPPORTED_CP_VERSION, "Версия блока параметров не поддерживается программой Gim"},
    {IDS_EMER_REVERT_SAVE_CNV, kEmerRevertSaveCnvText},
    {IDS_EMER_REVERT_SAVE_LTR, kEmerRevertSaveLtrText},
    {IDS_KNOB_TALKGROUP, kKnobTalkgroupText},
};

} // namespace

// Asks the string registry first, then the local table, so the document's own messages are
// available even before RegisterDocStrings has run. An id found in neither gives an empty string.
std::string DocString(UINT id)
{
    if (win::HasString(id))
        return win::LoadString(id);
    for (const win::StringEntry& entry : kDocStrings)
        if (entry.id == id)
            return entry.text;
    return {};
}

// Fills the registry with the block names, the document's messages and the texts of the identity,
// assembly and version code. Block names registered here are what AppGetBlockName finds before it
// falls back to its table.
void RegisterDocStrings()
{
    // GetDocBlockTable sets this to the number of rows, which bounds the loop below.
    std::size_t count = 0;
    const DocBlockRow* rows = GetDocBlockTable(count);
    for (std::size_t i = 0; i < count; ++i)
        win::RegisterString(rows[i].nameId, rows[i].name);
    // From here on DocString gets these messages from the registry instead of its own search.
    win::RegisterStrings(kDocStrings, std::size(kDocStrings));
    RegisterMdfStrings();
    RegisterRadInfoStrings();
    RegisterDbAssemblyStrings();
    RegisterDocVersionStrings();
    // The pack's refusals name records as the tree does.
    udcSetRecordNamer(TavikRecordName);
}
