// The block table of the codeplug.
#include "document/doc_blocks.h"

#include "buttons/buttons.h"
#include "conventional/conventional.h"
#include "identity/mdf_block.h"
#include "identity/radinfo_block.h"
#include "ltr/ltr.h"
#include "radiocfg/radiocfg.h"
#include "signalling/signalling.h"
#include "tones/tones.h"

#include <iterator>

namespace {

// Rows are filled by position, in the field order of DocBlockRow: the two layouts share one type
// and so do the two transfers, so a portable function swapped with its mobile partner would still
// compile. The rows run in ascending byte, then bit order, and MarkListsThatRequireAChoice surveys
// the blocks in that order. Each (byte, bit) pair appears once; FindDocBlock stops at the first
// match, so it would never reach a second row with the same id. A block that gains a separate
// mobile form needs both mobile columns filled, since a null falls back to the common function.
const DocBlockRow kBlocks[] = {
    {0, 0, 9113, "Информация о радиостанции",
     BuildRadInfoBlockLayout, nullptr,
     ::TransferRadInfoBlock, nullptr, &CTavikDoc::TransferRadInfoBlock},
    {0, 1, 9430, "Свойства модели",
     BuildMdfBlockLayout, nullptr,
     ::TransferMdfBlock, nullptr, nullptr},
    {1, 0, 9159, "Учетная информация",
     BuildRadInfoTrackBlockLayout, nullptr,
     ::TransferRadInfoTrackBlock, nullptr, &CTavikDoc::TransferRadInfoTrackBlock},
    {1, 1, 9420, "Конфигурация радиостанции",
     BuildRadCfgBlockLayout, nullptr,
     ::TransferRadCfgBlock, nullptr, nullptr},
    {1, 2, 9475, "Блок назначения персональности",
     BuildPerAsgnmtBlockLayout, nullptr,
     ::TransferPerAsgnmtBlock, nullptr, nullptr},
    {1, 3, 9476, "Псевдоним зоны",
     BuildPerAsgnmtZoneAliasBlockLayout, nullptr,
     ::TransferPerAsgnmtZoneAliasBlock, nullptr, nullptr},
    {1, 4, 9411, "Динамич. радиостанция",
     BuildDynRadBlockLayout, nullptr,
     ::TransferDynRadBlock, nullptr, nullptr},
    {1, 5, 9573, "Номер телефона",
     BuildPhoneListNumberBlockLayout, nullptr,
     ::TransferPhoneListNumberBlock, nullptr, &CTavikDoc::TransferPhoneListNumberBlock},
    {1, 6, 9574, "Псевдоним абонента",
     BuildPhoneListAliasBlockLayout, nullptr,
     ::TransferPhoneListAliasBlock, nullptr, &CTavikDoc::TransferPhoneListAliasBlock},
    {1, 7, 9519, "Телефонная система",
     BuildPhnSysBlockLayout, nullptr,
     ::TransferPhnSysBlock, nullptr, &CTavikDoc::TransferPhnSysBlock},
    {2, 0, 9672, "Пункт списка сканирования",
     BuildScanMemBlockLayout, nullptr,
     ::TransferScanMemBlock, nullptr, nullptr},
    {2, 1, 9540, "Инф. о списке сканирования",
     BuildScanBlockLayout, nullptr,
     ::TransferScanBlock, nullptr, &CTavikDoc::TransferScanBlock},
    {2, 2, 9239, "Кнопки транкинга JX",
     BuildLtrBtnBlockLayout, BuildMobileLtrBtnBlockLayout,
     ::TransferLtrBtnBlock, ::TransferMobileLtrBtnBlock, nullptr},
    {2, 3, 9238, "Конвенциональные кнопки",
     BuildCnvBtnBlockLayout, BuildMobileCnvBtnBlockLayout,
     ::TransferCnvBtnBlock, ::TransferMobileCnvBtnBlock, nullptr},
    {2, 4, 9688, "Пункты меню",
     BuildMenuBlockLayout, nullptr,
     ::TransferMenuBlock, nullptr, nullptr},
    {2, 5, 9570, "Блок функциональной платы",
     BuildOptnBoardBlockLayout, nullptr,
     ::TransferOptnBoardBlock, nullptr, &CTavikDoc::TransferOptnBoardBlock},
    {2, 6, 9441, "Динамич. голосовая память",
     BuildVoiceStorBlockLayout, nullptr,
     ::TransferVoiceStorBlock, nullptr, nullptr},
    {2, 7, 2513, "Аксессуарный разъем",
     BuildAccConnBlockLayout, nullptr,
     ::TransferAccConnBlock, nullptr, &CTavikDoc::TransferAccConnBlock},
    {3, 0, 2551, "Вспом. управление",
     BuildAuxCtrlBlockLayout, nullptr,
     ::TransferAuxCtrlBlock, nullptr, &CTavikDoc::TransferAuxCtrlBlock},
    {3, 1, 2575, "Блок свойств панели управления",
     BuildCtrlHeadBlockLayout, nullptr,
     ::TransferCtrlHeadBlock, nullptr, &CTavikDoc::TransferCtrlHeadBlock},
    {3, 2, 2774, "Редакт.",
     BuildEditModeBlockLayout, nullptr,
     ::TransferEditModeBlock, nullptr, &CTavikDoc::TransferEditModeBlock},
    {4, 0, 9104, "Список вызовов",
     BuildCallListBlockLayout, nullptr,
     ::TransferCallListBlock, nullptr, &CTavikDoc::TransferCallListBlock},
    {4, 1, 9079, "Вызов Zuv",
     BuildZuvCallBlockLayout, nullptr,
     ::TransferZuvCallBlock, nullptr, &CTavikDoc::TransferZuvCallBlock},
    {4, 2, 9080, "Вызов Pilvan",
     BuildPilvanCallBlockLayout, nullptr,
     ::TransferPilvanCallBlock, nullptr, &CTavikDoc::TransferPilvanCallBlock},
    {4, 3, 9081, "Вызов DTMF",
     BuildDtmfCallBlockLayout, nullptr,
     ::TransferDtmfCallBlock, nullptr, &CTavikDoc::TransferDtmfCallBlock},
    {4, 4, 2259, "Сообщение Zuv",
     BuildZuvMsgBlockLayout, nullptr,
     ::TransferZuvMsgBlock, nullptr, nullptr},
    {4, 5, 2260, "Статус Zuv",
     BuildZuvStatusBlockLayout, nullptr,
     ::TransferZuvStatusBlock, nullptr, nullptr},
    {4, 6, 2701, "Вызов одним нажатием",
     BuildOneTouchBlockLayout, nullptr,
     ::TransferOneTouchBlock, nullptr, nullptr},
    {4, 7, 2797, "Продвин. Zuv",
     BuildEmerBlockLayout, nullptr,
     ::TransferEmerBlock, nullptr, nullptr},
    {5, 0, 9486, "Персональность транкинга JX",
     BuildLTRPerBlockLayout, nullptr,
     ::TransferLTRPerBlock, nullptr, nullptr},
    {5, 1, 9450, "Группа LTR",
     BuildLTRPerGroupBlockLayout, nullptr,
     ::TransferLTRPerGroupBlock, nullptr, nullptr},
    {5, 2, 9451, "Псевдоним группы LTR",
     BuildLTRPerGroupAliasBlockLayout, nullptr,
     ::TransferLTRPerGroupAliasBlock, nullptr, nullptr},
    {5, 3, 9495, "Список унив. ID транкинга JX",
     BuildLTRUnivIDBlockLayout, nullptr,
     ::TransferLTRUnivIDBlock, nullptr, nullptr},
    {5, 4, 9576, "Путь к псевдониму унив. ID",
     BuildLTRUnivIDAliasBlockLayout, nullptr,
     ::TransferLTRUnivIDAliasBlock, nullptr, nullptr},
    {5, 5, 9587, "Ретрансляторы сайта транкинга JX",
     BuildLTRSiteRptrBlockLayout, nullptr,
     ::TransferLTRSiteRptrBlock, nullptr, nullptr},
    {5, 6, 9586, "Система сайта транкинга JX",
     BuildLTRSiteSystemBlockLayout, nullptr,
     ::TransferLTRSiteSystemBlock, nullptr, nullptr},
    {6, 0, 9413, "Конвенциональная персональность",
     BuildCnvPerBlockLayout, nullptr,
     ::TransferCnvPerBlock, nullptr, nullptr},
    {6, 1, 9412, "Псевдоним конв. персональности",
     BuildCnvPerAliasBlockLayout, nullptr,
     ::TransferCnvPerAliasBlock, nullptr, &CTavikDoc::TransferCnvPerAliasBlock},
    {6, 2, 9155, "Конфигурация сигналинга",
     BuildSigCfgBlockLayout, nullptr,
     ::TransferSigCfgBlock, nullptr, &CTavikDoc::TransferSigCfgBlock},
    {6, 3, 9029, "Система Zuv",
     BuildZuvSysBlockLayout, nullptr,
     ::TransferZuvSysBlock, nullptr, &CTavikDoc::TransferZuvSysBlock},
    {6, 4, 9425, "Система Pilvan",
     BuildPilvanSysBlockLayout, nullptr,
     ::TransferPilvanSysBlock, nullptr, nullptr},
    {6, 5, 9553, "Система DTMF",
     BuildDtmfSysBlockLayout, nullptr,
     ::TransferDtmfSysBlock, nullptr, &CTavikDoc::TransferDtmfSysBlock},
    {6, 6, 2801, "Стек вызовов",
     BuildCallStackBlockLayout, nullptr,
     ::TransferCallStackBlock, nullptr, nullptr},
};

} // namespace

// Hands out the table itself, not a copy: the rows are constant and have static storage, so the
// pointer stays good for the whole run and nobody frees it. The caller walks rows 0 to count - 1;
// whatever `count` held before the call is overwritten.
const DocBlockRow* GetDocBlockTable(std::size_t& count)
{
    // The size is taken here, where the array's length is still known; the returned pointer no
    // longer carries it. It follows the rows by itself: with the present 43, the last valid index
    // is 42.
    count = std::size(kBlocks);
    return kBlocks;
}

// Looks up a block by a linear walk over the table. For (5,5) it passes the 29 rows of bytes 0 to
// 4 and the five of (5,0) to (5,4), and returns the row at index 34, the repeaters of a trunking
// site. The row belongs to the table, so two lookups of one id give the same pointer. Choosing
// between the portable and mobile functions is left to the caller, since the row holds both.
const DocBlockRow* FindDocBlock(const CcgBlockID& id)
{
    // An invalid id ends here, before its byte and bit are read, so the result does not depend on
    // what it happens to hold in them.
    if (!id.IsValid())
        return nullptr;
    // Both numbers must match, since a bit number repeats from byte to byte: bit 0 occurs in all
    // seven bytes, 0 to 6.
    for (const DocBlockRow& row : kBlocks)
        if (row.byte == id.GetByteOffset() && row.bit == id.GetBitNumber())
            return &row;
    // Byte 3 stops at bit 2 and byte 5 at bit 6, so (3,3) and (5,7), for example, give null. A
    // caller must test the result before using the row.
    return nullptr;
}
