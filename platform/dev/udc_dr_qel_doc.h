// The device document: a codeplug document that also reads its codeplug
// from a radio and writes it to one, over the user's port setting.
#pragma once

#include <string>
#include <vector>

#include "platform/dev/radio_link.h"
#include "platform/udc/udc_qel_doc.h"

class CudcDrQelDoc : public CudcQelDoc {
public:
    // The pseudo path extension under which the framework opens a radio.
    static constexpr const char* kDeviceExtension = "tmpQelDevice";
    // The calling file type of an image read from a radio.
    static constexpr int kFileTypeRadio = 4;

    // A path whose extension is "tmpQelDevice" reads the radio on the port
    // setting (file type 4); any other path opens a codeplug file.
    BOOL OnOpenDocument(const char* pathName) override;
    void DeleteContents() override;

    // The write roads (commands write and write directly): TRUE when the
    // radio now holds the document. The direct write skips the identity
    // comparison after the write.
    virtual BOOL OnQelWriteDevice();
    virtual BOOL OnQelWriteDeviceDirect();
    // Writes an image as it is (the debug image write): nonzero when written.
    int WriteCpWithoutVerifyToDevice(const GUID& application, const std::vector<uint8_t>& image, int a, int b,
                                     const char* formatVersion, int c);

    // The port the roads use: the user's port setting.
    virtual std::string GetPortName() const;

    // Around the pack of a write to a radio: the document notes what the
    // pack stamps into it (the programming date), and takes it back when
    // the image did not reach the radio whole (a failed or cancelled write).
    virtual void NoteBeforeWritePack() {}
    virtual void TakeBackWritePack() {}

protected:
    BOOL RunWrite(bool compareIdentity);
};
