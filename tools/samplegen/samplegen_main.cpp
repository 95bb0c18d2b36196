// samplegen: writes the sample codeplug that radio recovery restores a
// damaged radio with. A sample is the program's own new codeplug of one of
// the listed models, at the current codeplug version, with the model
// number and identity text of the radio it is for; its file name is made
// from them as radio recovery looks it up (samples/README.md). Its blocks
// are those its model properties call for: a display-less radio's sample
// has no display blocks.
//
//   samplegen --out DIR                 the four shipped samples
//   samplegen --out DIR --family N --model TEXT [--identity TEXT] [--version N]
//                                       one sample (family 0 portable,
//                                       1 mobile, 2 new portable, 3 new mobile)
//
// Prints the path of every file it writes. A message of the program on the
// way (a refused save) is printed and fails the run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/doc_versions.h"
#include "document/radio_recovery.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/radinfo_db.h"
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"

namespace {

const char* const kUsage =
    "usage: samplegen --out DIR [--family N --model TEXT [--identity TEXT]]\n"
    "  --out DIR        the folder the sample is written to (made when missing)\n"
    "  --family N       0 portable, 1 mobile, 2 new portable, 3 new mobile\n"
    "  --model TEXT     the model number the radio reports (without a region prefix)\n"
    "  --identity TEXT  the identity text the radio reports (default CH00000001)\n"
    "  --version N      codeplug version: 1 to 6 or 11 (default 6)\n"
    "Without --family, the four samples shipped in samples/.\n";

// The codeplug version of the samples: the current version of the listed
// models, the one the simulated radio reports by default.
constexpr int kSampleVersion = 6;

struct Sample {
    int family;
    std::string model;
    std::string identity;
    int version;
};

// The shipped samples: one for each model the program lists, with the model
// numbers whose sample names carry the version, and the identity text the
// simulated radio reports by default.
const Sample kShipped[] = {
    {0, "TP25LDC9AA", "CH00000001", kSampleVersion},
    {1, "TM25LDC9AA", "CH00000001", kSampleVersion},
    {2, "TP45LDC9AA", "CH00000001", kSampleVersion},
    {3, "TM45LDC9AA", "CH00000001", kSampleVersion},
};

bool IsMobileFamily(int family) { return family == 1 || family == 3; }

void Print(FILE* to, const std::string& cp1251) { std::fputs((win::Cp1251ToUtf8(cp1251) + "\n").c_str(), to); }

bool MakeSample(const Sample& s, const std::filesystem::path& folder)
{
    win::ScopedRecordingMessageBoxes boxes;
    auto doc = std::make_unique<CTavikDoc>();
    // The form is a capability the database is built for.
    if (IsMobileFamily(s.family))
        doc->GetModelCaps().portable = 0;
    doc->GetModelCaps().origCpVer = static_cast<std::uint8_t>(s.version);
    doc->SetCurUUID(GetRadioModels()[s.family].guid);
    if (!doc->OnNewDocument()) {
        Print(stderr, "samplegen: no new codeplug of family " + std::to_string(s.family));
        return false;
    }
    doc->SetSaveAsVersionIndex(s.version);
    doc->MakeContextCurrent();
    Am_Object mdf = doc->GetDatabase().Get_Part(MDF_PART);
    mdf.Get_Object(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, IsMobileFamily(s.family) ? 1 : 2);
    Am_Object info = doc->GetDatabase().Get_Part(RADINFO_PART);
    info.Get_Object(RADINFO_MODEL).Set(SLOT_VALUE, Am_Value(s.model));
    info.Get_Object(RADINFO_CHASSIS).Set(SLOT_VALUE, Am_Value(s.identity));
    char versionText[8];
    std::snprintf(versionText, sizeof versionText, "%02d", s.version);
    info.Get_Object(RADINFO_ORIG_MAIN_VER).Set(SLOT_VALUE, Am_Value(std::string(versionText)));
    const int version = s.version;

    std::string name = s.model + "_" + s.identity;
    for (const char* versioned : kVersionedSampleModels)
        if (s.model == versioned)
            name += "_" + std::to_string(version);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = folder / (name + ".cpg");
    const std::string cpPath = win::Utf8ToCp1251(path.u8string());
    // The new codeplug is built for the capabilities given above; a radio's
    // own codeplug has the blocks its model properties call for. Saved once
    // and opened again, the codeplug takes its capabilities from its own
    // model properties, as a radio read or an opened file does, and is saved
    // with those blocks.
    const std::filesystem::path draft = folder / (name + ".draft.cpg");
    const std::string cpDraft = win::Utf8ToCp1251(draft.u8string());
    bool saved = doc->OnSaveDocument(cpDraft.c_str());
    if (saved) {
        doc = std::make_unique<CTavikDoc>();
        doc->SetCurUUID(GetRadioModels()[s.family].guid);
        saved = doc->OnOpenDocument(cpDraft.c_str()) && doc->OnSaveDocument(cpPath.c_str());
    }
    std::filesystem::remove(draft, ec);
    for (const std::string& text : boxes.Texts())
        Print(stderr, "samplegen: " + text);
    if (!saved || !boxes.shown.empty()) {
        Print(stderr, "samplegen: " + cpPath + " not written");
        return false;
    }
    Print(stdout, cpPath);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out;
    Sample one{-1, {}, "CH00000001", kSampleVersion};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--out" && hasValue)
            out = argv[++i];
        else if (a == "--family" && hasValue)
            one.family = std::atoi(argv[++i]);
        else if (a == "--model" && hasValue)
            one.model = win::Utf8ToCp1251(argv[++i]);
        else if (a == "--version" && hasValue)
            one.version = std::atoi(argv[++i]);
        else if (a == "--identity" && hasValue)
            one.identity = win::Utf8ToCp1251(argv[++i]);
        else {
            std::fputs(kUsage, a == "--help" || a == "-h" ? stdout : stderr);
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }
    if (out.empty() || (one.family != -1 && (one.family < 0 || one.family >= kRadioModelCount || one.model.empty() ||
                                               GetSupportedVersion(one.version) == kUnknownCodeplugVersion))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    RegisterDocStrings();
    const std::filesystem::path folder = std::filesystem::u8path(out);
    if (one.family != -1)
        return MakeSample(one, folder) ? 0 : 1;
    bool ok = true;
    for (const Sample& s : kShipped)
        ok = MakeSample(s, folder) && ok;
    return ok ? 0 : 1;
}
