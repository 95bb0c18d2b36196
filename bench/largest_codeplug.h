// The largest codeplug the benchmarks work on: the richest model (mobile,
// Main ergotype, full display, conventional and JX, every signalling system
// and call mode, version 6, 16384-byte codeplug), laid out for the
// capabilities its own model properties decode to, saved and opened again, with
// every record set of its database, child sets included, filled to its
// maximum, or to the largest tenth of it that the 16 KB still hold (the
// "share").
#pragma once

#include "bench/codeplug_size.h"
#include "document/doc_versions.h"
#include "common/doc_state.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "identity/radinfo_db.h"
#include "platform/cg/cg_unpacked.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace bench {


// Answers every box with its default button and shows nothing; the last
// text is kept, to say why a set-up failed.
class SilentBoxes : public win::MessageBoxService {
public:
    int Show(const win::MessageBoxRequest& request) override
    {
        last = request.text;
        return win::DefaultAnswer(request.type);
    }
    std::string last;
};

// Fills a record set, and the sets of its records, to the given share (in
// per cent) of the records each may hold.
inline void FillToShare(const CDbRecSet& set, int share)
{
    if (set.IsNull())
        return;
    const int room = set.GetMaxRecords() * share / 100 - set.GetNumberOfRecords();
    if (room > 0)
        set.AddRecordsAtEnd(room);
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = set.GetRecord(r);
        for (Am_Slot_Key key : record.Get_Part_Keys())
            if (CDbRecSet::Is(record.Get_Part(key)))
                FillToShare(CDbRecSet(record.Get_Part(key)), share);
    }
}

class Fixture {
public:
    Fixture()
    {
        win::SetMessageBoxService(&boxes_);
        RegisterDocStrings();
        folder_ = std::filesystem::temp_directory_path() / ("tavik-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        model_ = Path("model.cpg");
        big_ = Path("big.cpg");
        out_ = Path("out.cpg");

        // The richest model, saved and opened again so that its capabilities
        // come from its own image. Its blocks are laid out for the
        // capabilities the document holds when the database is built: a
        // first save gives the model properties below as the image decodes
        // them, and the model is made again with those capabilities, so that
        // every block is laid out as the version-6 mobile Main radio with a
        // full display and every signalling system and call mode holds it
        // (the 64-byte radio configuration, the 30-byte mobile buttons, the
        // 22-byte Zuv calls of a remote-monitor encoder).
        ModelCaps caps = CTavikDoc().GetModelCaps();
        caps.origCpVer = 6;
        caps.portable = 0;
        caps.ergoType = 3;
        caps.displayType = 2;
        caps.ltrCapable = 1;
        ok_ = SaveModel(caps, model_);
        if (ok_) {
            CFhHeader header;
            std::vector<std::uint8_t> data;
            std::string error;
            CcgQelUp image;
            ok_ = CFhFileHandler::Read(std::filesystem::u8path(win::Cp1251ToUtf8(model_)), CFhFileHandler::FH_CODEPLUG,
                                       header, data, error) &&
                  data.size() > CFhFileHandler::kFormatVersionSize &&
                  image.LoadImage(std::vector<std::uint8_t>(data.begin() + CFhFileHandler::kFormatVersionSize,
                                                            data.end()),
                                  error);
            if (ok_) {
                DecodeModelCaps(image, caps);
                ok_ = SaveModel(caps, model_);
            } else {
                boxes_.last = error;
            }
        }
        // Every record set as full as the codeplug's 16 KB hold: at its
        // maximum where that fits, else at the largest tenth that does.
        bool saved = false;
        for (share_ = 100; ok_ && !saved && share_ > 0; share_ -= 10) {
            CTavikDoc doc;
            ok_ = doc.OnOpenDocument(model_.c_str()) != FALSE;
            if (!ok_)
                break;
            doc.MakeContextCurrent();
            const Am_Object root = doc.GetDatabase();
            for (Am_Slot_Key key : root.Get_Part_Keys()) {
                const Am_Object part = root.Get_Part(key);
                if (CDbRecSet::Is(part))
                    FillToShare(CDbRecSet(part), share_);
            }
            saved = doc.OnSaveDocument(big_.c_str()) != FALSE;
            if (saved)
                break;
        }
        ok_ = ok_ && saved;
    }
    ~Fixture()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        win::SetMessageBoxService(nullptr);
    }

    bool Ok() const { return ok_; }
    // The share of each record set's maximum the codeplug holds.
    int Share() const { return share_; }
    // What the program said last (cp1251 in the program, UTF-8 here).
    std::string LastMessage() const { return win::Cp1251ToUtf8(boxes_.last); }
    const std::string& Big() const { return big_; }
    const std::string& Out() const { return out_; }

private:
    // A new codeplug of the richest model with the given capabilities, its
    // model properties set to every system and call mode, saved to `path`.
    static bool SaveModel(const ModelCaps& caps, const std::string& path)
    {
        CTavikDoc doc;
        doc.GetModelCaps() = caps;
        doc.SetCurUUID(GetRadioModels()[3].guid);
        doc.OnNewDocument();
        doc.SetSaveAsVersionIndex(6);
        doc.MakeContextCurrent();
        Am_Object mdf = Part(doc, MDF_PART);
        auto index = [&](Am_Slot_Key key, int i) { mdf.Get_Object(key).Set(SLOT_LIST_INDEX, i); };
        auto value = [&](Am_Slot_Key key, const Am_Value& v) { mdf.Get_Object(key).Set(SLOT_VALUE, v); };
        index(MDF_RADIO_FORM, 1);
        index(MDF_ERGOTYPE, 4);
        index(MDF_DISPLAY, 3);
        for (Am_Slot_Key key : {MDF_CALL_ALERT, MDF_RINDO, MDF_RADIO_CHECK, MDF_REMOTE_MONITOR, MDF_PTT_ID,
                                MDF_EMERGENCY, MDF_RPTR_ACCESS})
            index(key, 4);
        for (Am_Slot_Key key : {MDF_CNV_CAPABLE, MDF_LTR_CAPABLE, MDF_ZUV_LTR, MDF_ZUV_CNV, MDF_PILVAN, MDF_DTMF,
                                MDF_ZUV_MSG_STATUS, MDF_ONE_TOUCH, MDF_EDIT_MODE})
            value(key, true);
        value(MDF_MAX_ZONES, 99);
        value(MDF_MAX_LTR_PERS, 31);
        value(MDF_MAX_CNV_PERS, 255);
        Am_Object info = Part(doc, RADINFO_PART);
        info.Get_Object(RADINFO_ORIG_MAIN_VER).Set(SLOT_VALUE, Am_Value("06"));
        SetCodeplugSize(doc, 16384);
        return doc.OnSaveDocument(path.c_str()) != FALSE;
    }

    static Am_Object Part(CTavikDoc& doc, Am_Slot_Key key)
    {
        doc.MakeContextCurrent();
        return doc.GetDatabase().Get_Part(key);
    }
    std::string Path(const char* name) const { return win::Utf8ToCp1251((folder_ / name).u8string()); }

    SilentBoxes boxes_;
    int share_ = 100;
    std::filesystem::path folder_;
    std::string model_, big_, out_;
    bool ok_ = false;
};

inline Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

} // namespace bench
