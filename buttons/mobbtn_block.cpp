// Blocks (2,3) "Конвенциональные кнопки" and (2,2) "Кнопки транкинга JX" of
// a mobile radio: one 30-byte entry, one function code per byte. P keys in
// bytes 0-7; F keys in bytes 8-13 on the Main ergotype, otherwise MK keys in
// bytes 8-15 of the conventional block (MK1 and MK2 have no long press:
// bytes 9 and 11 are laid out and left alone); microphone keys in bytes
// 16-21; the infrared keys in bytes 22-29, carried as they are.
#include "buttons/btn_lists.h"
#include "buttons/buttons.h"
#include "buttons/mobbtn.h"

#include "identity/model_caps.h"

namespace {

constexpr unsigned kEntrySize = 30;
constexpr unsigned kMK1LongCgKey = 2675;
constexpr unsigned kMK2LongCgKey = 2677;

using G = MobBtnGroup;

CcgBlockLayout* BuildLayout(const CudcQelDoc& doc, const CcgBlockID& id, unsigned lastArg, bool ltr)
{
    RegisterMobBtnStrings();
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES, 0,
                                           kEntrySize, doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, kEntrySize * 8, id, CcgEntryBuilder::CHECK_OVERLAP | CcgEntryBuilder::CHECK_TOTAL);
    auto add = [&](unsigned key, unsigned byte) {
        builder.Add(key, new CcgNumFieldLayout(byte, 8, 7), LoadResString(key).str());
    };
    auto addGroup = [&](G group) {
        for (const MobBtnField& f : GetMobBtnFields(ltr, group))
            add(f.nameId, f.byte);
    };
    addGroup(G::P);
    if (ModelIsMainErgo()) {
        addGroup(G::F);
    } else if (!ltr) {
        // MK1 short, MK1 long, MK2 short, MK2 long, MK3, MK4 in byte order.
        const std::vector<MobBtnField>& mk = GetMobBtnFields(false, G::MK);
        add(mk[0].nameId, 8);
        add(kMK1LongCgKey, 9);
        add(mk[1].nameId, 10);
        add(kMK2LongCgKey, 11);
        for (size_t i = 2; i < mk.size(); ++i)
            add(mk[i].nameId, mk[i].byte);
    }
    addGroup(G::Mic);
    addGroup(G::IR);
    builder.Finish();
    return block;
}

struct PackFn {
    CudcPackFn fn;
    const char* name;
};
const PackFn kShortPacks[] = {{PackLSP1FctButton, "PackLSP1FctButton"},
                              {PackLSP2FctButton, "PackLSP2FctButton"},
                              {PackLSP3FctButton, "PackLSP3FctButton"},
                              {PackLSP4FctButton, "PackLSP4FctButton"}};

int Transfer(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, bool ltr)
{
    RegisterMobBtnStrings();
    CBlockTransfer x(doc, id, layout, direction);
    auto add = [&x](const MobBtnField& f, const PackFn& pack) {
        x->Add(f.nameId, f.slot, UnpackInt, pack.fn, "UnpackInt", pack.name, 0);
    };
    const PackFn press = {PackFctButton, "PackFctButton"};
    const std::vector<MobBtnField>& p = GetMobBtnFields(ltr, G::P);
    for (int n = 0; n < 4; ++n)
        add(p[2 * n], kShortPacks[n]);
    for (int n = 0; n < 4; ++n)
        add(p[2 * n + 1], press);
    const std::vector<MobBtnField>& mic = GetMobBtnFields(ltr, G::Mic);
    for (size_t i : {0, 2, 4, 1, 3, 5})
        add(mic[i], press);
    if (ModelIsMainErgo()) {
        for (const MobBtnField& f : GetMobBtnFields(ltr, G::F))
            add(f, press);
    } else if (!ltr) {
        // MK1, MK2, MK3, MK4 short, then MK3 and MK4 long.
        const std::vector<MobBtnField>& mk = GetMobBtnFields(false, G::MK);
        for (size_t i : {0, 1, 2, 4, 3, 5})
            add(mk[i], press);
    }
    for (const MobBtnField& f : GetMobBtnFields(ltr, G::IR))
        x->Add(f.nameId, f.slot);
    const MobBtnQuietChecks quiet(!x.IsUnpack() && udcIsTrialPack(direction));
    return x.Run(ltr ? MOBBTN_LTR_OBJ : MOBBTN_CNV_OBJ);
}

} // namespace

CcgBlockLayout* BuildMobileCnvBtnBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    return BuildLayout(doc, id, lastArg, false);
}

CcgBlockLayout* BuildMobileLtrBtnBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    return BuildLayout(doc, id, lastArg, true);
}

int TransferMobileCnvBtnBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                              CcgXchgInfo*)
{
    return Transfer(doc, id, layout, direction, false);
}

int TransferMobileLtrBtnBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                              CcgXchgInfo*)
{
    return Transfer(doc, id, layout, direction, true);
}
