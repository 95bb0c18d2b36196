// Test fixture: a signalling codeplug on the simulated radio, with the
// strings registered, message boxes recorded and a folder for its files,
// and a codeplug that takes the radio's identity and database as read.
#pragma once

#include "tests/document/roads_fixture.h"
#include "tests/signalling/sigcfg_fixture.h"

#include "platform/win/msgbox.h"

namespace sigtest {

class SigRadioTest : public roadstest::SimRadioTest {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    win::ScopedRecordingMessageBoxes boxes;
    doctest::TempFolder folder;
};

class SimWriteDoc : public SigDoc {
public:
    int VerifyDeviceIdentity(int, int, std::string, int) override { return 0; }
    int UpdateDbAfterDeviceRead(int, int) override { return 1; }
};

} // namespace sigtest
