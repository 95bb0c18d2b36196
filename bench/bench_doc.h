// The converter document the benchmarks build their largest databases in:
// a capability record, a document state and frequency limits of its own,
// made current with the document; the model properties and the radio
// information as the root's first parts. A benchmark adds its feature's
// parts and set-ups and, where it packs, its layout and its transfers.
#pragma once

#include "common/doc_state.h"
#include "common/freq_range.h"
#include "identity/mdf_block.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "identity/radinfo_block.h"
#include "identity/radinfo_db.h"
#include "platform/udc/udc_qel_doc.h"
#include "platform/win/window.h"
#include "platform/win/winuser.h"

#include <string>
#include <vector>

class BenchDoc : public CudcQelDoc {
public:
    BenchDoc()
    {
        caps.origCpVer = 1;
        caps.portable = 1;
        caps.displayType = 1;
    }
    ~BenchDoc() override
    {
        Am_Object root = GetDatabase();
        if (root.Valid())
            root.Destroy();
        SetCurrentModelCaps(nullptr);
        SetCurrentDocState(nullptr);
        SetCurrentFrequencyBandLimits(nullptr);
    }
    void MakeContextCurrent() override
    {
        CudcQelDoc::MakeContextCurrent();
        SetCurrentModelCaps(&caps);
        SetCurrentDocState(&state);
        SetCurrentFrequencyBandLimits(&limits);
    }
    // No layout: a benchmark that packs lays out its blocks.
    CcgCpLayout* CreateCodeplugLayout(const GUID&, signed char, unsigned char, const std::string&) override
    {
        return nullptr;
    }
    int TransferBlock(const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) override { return 0; }
    // The parts of dbPaths.
    void RegisterDbPaths(int, int) override
    {
        for (const Path& p : dbPaths)
            AddPathInfo(p.key, p.isRecordSet, p.parent);
    }

    // A new codeplug's database, made current.
    void New()
    {
        OnNewDocument();
        MakeContextCurrent();
    }

    ModelCaps caps;
    TavikDocState state;
    FrequencyBandLimits limits;

protected:
    // A part the windows and transfers reach: its key, whether it is a
    // record set, its parent part (0: the root).
    struct Path {
        Am_Slot_Key key;
        int isRecordSet;
        Am_Slot_Key parent;
    };
    std::vector<Path> dbPaths;

    // The database root `name` with the model properties (made the root in
    // use, then `mdfEdit` on them) and the radio information.
    template <class MdfEdit> Am_Object IdentityRoot(int a, int b, const char* name, MdfEdit mdfEdit)
    {
        RegisterMdfSlotKeys(a, b);
        RegisterRadInfoSlotKeys(a, b);
        Am_Object root = qelValueHolder.Create(name);
        root.Add_Part(MDF_PART, DefineMdfDb());
        SetDbRoot(root);
        mdfEdit(root.Get_Part(MDF_PART));
        root.Add_Part(RADINFO_PART, DefineRadInfoDb());
        return root;
    }
    // The identity blocks (0,0), (0,1) and (1,0) through their transfers;
    // false for any other block.
    bool TransferIdentityBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                               CcgXchgInfo* info, int& result)
    {
        if (id == CcgBlockID(0, 0))
            result = TransferRadInfoBlock(*this, id, layout, direction, b, c, info);
        else if (id == CcgBlockID(0, 1))
            result = TransferMdfBlock(*this, id, layout, direction, b, c, info);
        else if (id == CcgBlockID(1, 0))
            result = TransferRadInfoTrackBlock(*this, id, layout, direction, b, c, info);
        else
            return false;
        return true;
    }
};

// A visible top-level window a benchmark opens its windows in; closed, and
// its messages pumped, when it goes.
class BenchHost {
public:
    BenchHost()
    {
        m_wnd->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr);
    }
    ~BenchHost()
    {
        m_wnd->DestroyWindow();
        delete m_wnd;
        win::PumpMessages();
    }
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;
    CWnd* Get() const { return m_wnd; }

private:
    CWnd* m_wnd = new CWnd;
};
