/*
 * Connects the document to the radio. Opening a path with the device extension reads an image
 * through the port setting, and other paths go to the base class. Both write commands go through
 * RunWrite, which lends the document to the write road as a set of hooks; the road calls back into
 * the document to check, pack, verify and restore.
 */
#include "platform/dev/udc_dr_qel_doc.h"

#include "platform/dev/device_transfer.h"
#include "platform/dev/radio_writer.h"
#include "platform/dev/write_road.h"

namespace {

// The text after the last point of a path; empty when the point is first or
// missing.
std::string Extension(const std::string& path) {
    const auto dot = path.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : path.substr(dot + 1);
}

// The document as the write road sees it.
class DocHooks final : public dev::WriteRoadHooks {
public:
    explicit DocHooks(CudcDrQelDoc& doc) : doc_(doc) {}

    int Check(CcgQelUp& radioImage, std::uint8_t& o1, std::uint8_t& o2) override {
        unsigned char a = 0, b = 0;
        const int accepted = doc_.CheckBeforeDeviceWrite(0, 1, 0, 0, &radioImage, a, b, nullptr);
        o1 = a;
        o2 = b;
        return accepted;
    }
    bool Pack(dev::Bytes& image) override {
        doc_.NoteBeforeWritePack();
        return doc_.PackCodeplug(image) != FALSE;
    }
    void TakeBackPack() override { doc_.TakeBackWritePack(); }
    int VerifyIdentity() override { return doc_.VerifyDeviceIdentity(0, 0, std::string(), 0); }
    void Restore() override { doc_.UpdateDbAfterDeviceRead(0, 0); }

private:
    CudcDrQelDoc& doc_;
};

} // namespace

std::string CudcDrQelDoc::GetPortName() const { return dev::GetPortSetting(); }

BOOL CudcDrQelDoc::OnOpenDocument(const char* pathName) {
    const std::string path = pathName ? pathName : "";
    // The path only selects the radio here; the port comes from the setting, not from the path.
    if (Extension(path) != kDeviceExtension)
        return CudcQelDoc::OnOpenDocument(pathName);
    dev::Bytes image;
    // A failed read returns before OpenFromImage is called, so no partial image reaches the
    // document.
    if (!dev::ReadRadioImage(GetPortName(), image, dev::RadioLink::Progress()))
        return FALSE;
    return OpenFromImage(std::move(image), kFileTypeRadio);
}

void CudcDrQelDoc::DeleteContents() { CudcQelDoc::DeleteContents(); }

BOOL CudcDrQelDoc::RunWrite(bool compareIdentity) {
    // The write runs in the calling-application direction 1; the file type
    // stays what it was.
    const CudcCallingAppInfo before = GetQelCallingAppInfo();
    // Set before the road runs, since its hooks call back into this document, and put back
    // afterwards whether or not the write succeeded.
    SetQelCallingAppInfo(1, before.fileType);
    DocHooks hooks(*this);
    const bool written = dev::RunWriteRoad(GetPortName(), hooks, compareIdentity, dev::RadioLink::Progress());
    SetQelCallingAppInfo(before.direction, before.fileType);
    return written ? TRUE : FALSE;
}

BOOL CudcDrQelDoc::OnQelWriteDevice() { return RunWrite(true); }

BOOL CudcDrQelDoc::OnQelWriteDeviceDirect() { return RunWrite(false); }

int CudcDrQelDoc::WriteCpWithoutVerifyToDevice(const GUID& application, const std::vector<uint8_t>& image, int a,
                                               int b, const char* formatVersion, int c) {
    // A null format version becomes an empty string, because a std::string must not be built from
    // a null pointer.
    return dev::WriteCpWithoutVerifyToDevice(application, image, a, b, formatVersion ? formatVersion : "", c);
}
