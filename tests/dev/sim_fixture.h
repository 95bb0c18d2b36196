// A simulated radio on its own pseudo-terminal for each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/dev/radio_link.h"
#include "platform/dev/radio_sim.h"

namespace devtest {

// An image whose read-write region holds a pattern, so that every byte read
// or written can be told from its neighbours.
inline dev::Bytes PatternImage(const dev::SimImageShape& imageShape = {}, int seed = 7) {
    dev::Bytes image = dev::BuildSimImage(imageShape);
    for (std::size_t i = 128; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>((i * static_cast<std::size_t>(seed) + 3) & 0xFF);
    return image;
}

// Waits that suit tests: a radio that is told not to answer is given up
// after a few tenths of a second; one that answers is never hurried.
inline dev::LinkOptions TestOptions() {
    dev::LinkOptions options;
    options.replyTimeoutMs = 400;
    options.byteGapMs = 150;
    options.tries = 3;
    return options;
}

class SimTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim = std::make_unique<dev::RadioSim>(PatternImage());
        std::string error;
        ASSERT_TRUE(sim->Start(&error)) << error;
        port = sim->DevicePath();
    }
    void TearDown() override {
        if (sim)
            sim->Stop();
    }

    // Requests the radio received whose first body byte is `command`.
    std::size_t CountRequests(std::uint8_t command) const {
        std::size_t n = 0;
        for (const dev::Bytes& f : sim->Requests())
            if (dev::FrameBody(f).size() > 0 && dev::FrameBody(f)[0] == command)
                ++n;
        return n;
    }

    std::unique_ptr<dev::RadioSim> sim;
    std::string port;
};

} // namespace devtest
