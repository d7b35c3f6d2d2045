#pragma once
// The sound kit on the headless device for one test: a virtual clock, the
// output open, and the mix written to a scratch --audio-out file that the test
// reads back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/app.h"
#include "kit/clock.h"
#include "kit/driver.h"
#include "support/temp_dir.h"
#include "sound/device.h"
#include "sound/sound.h"

class HeadlessSound {
public:
    explicit HeadlessSound(int32_t rate = 44100, int32_t bits = 16, bool stereo = false, bool writeFile = true)
        : rate_(rate), bits_(bits), channels_(stereo ? 2 : 1)
    {
        launch_.options.headless = true;
        if (writeFile)
            launch_.options.audioOut = dir_ / "out.wav";
        KitSetLaunchConfig(&launch_);
        KitClockStart(KitClockSource::Virtual);
        status_ = SoundOpen(rate, bits, stereo, 1, 8);
    }
    ~HeadlessSound()
    {
        SoundClose();
        std::string ignored;
        KitHeadlessAudioFinish(&ignored);
        SoundSetMasterVolume(64);
        KitSetLaunchConfig(nullptr);
    }
    HeadlessSound(const HeadlessSound&) = delete;
    HeadlessSound& operator=(const HeadlessSound&) = delete;

    int OpenStatus() const { return status_; }
    const TempDir& Dir() const { return dir_; }
    KitLaunchConfig& Launch() { return launch_; }

    // Moves the clock so that exactly `frames` more output frames are mixed.
    void Advance(uint64_t frames)
    {
        frames_ += frames;
        uint64_t target = (frames_ * 1000000u + uint64_t(rate_) - 1) / uint64_t(rate_);
        KitClockAdvance(target - KitClockCount());
        KitHeadlessAudioPump();
    }

    // Completes the file and returns its values (8-bit ones widened as the
    // file's bytes minus 128); the header is checked against the format.
    std::vector<int32_t> Output()
    {
        std::string error;
        EXPECT_TRUE(KitHeadlessAudioFinish(&error)) << error;
        std::string bytes = dir_.Read("out.wav");
        std::vector<int32_t> values;
        if (bytes.size() < 44) {
            ADD_FAILURE() << "no WAV header";
            return values;
        }
        auto u16 = [&](size_t at) { return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8; };
        auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
        EXPECT_EQ(bytes.compare(0, 4, "RIFF"), 0);
        EXPECT_EQ(u32(4), bytes.size() - 8);
        EXPECT_EQ(u16(22), uint32_t(channels_));
        EXPECT_EQ(u32(24), uint32_t(rate_));
        EXPECT_EQ(u16(34), uint32_t(bits_));
        EXPECT_EQ(u32(40), bytes.size() - 44);
        if (bits_ == 8) {
            for (size_t i = 44; i < bytes.size(); ++i)
                values.push_back(int32_t(uint8_t(bytes[i])) - 128);
        } else {
            for (size_t i = 44; i + 1 < bytes.size(); i += 2)
                values.push_back(int16_t(u16(i)));
        }
        return values;
    }

private:
    TempDir dir_;
    KitLaunchConfig launch_;
    int32_t rate_;
    int32_t bits_;
    int32_t channels_;
    int status_ = -1;
    uint64_t frames_ = 0;
};
