// The virtual audio device of headless runs. It has no thread: before every
// kit call (Lock) and once per frame (KitHeadlessAudioPump) it mixes exactly as
// many frames as the kit clock has advanced since it last mixed, rate / 10^6
// frames per microsecond with the fraction carried, so play positions follow
// the virtual clock and two runs of the same script give the same samples.
// Positions advance whether or not --audio-out is given.
//
// The --audio-out file is a WAV file in the format of the first Open of the
// run (the game opens 44 100 Hz, 16-bit, mono). It covers the time from that
// Open to KitHeadlessAudioFinish: silence while the output is closed or
// suspended. Its sizes are completed at every Close and at Finish, so that the
// file read after either is whole.
//
// The device also keeps the magnitudes of the last second it produced (44 100
// frames, whatever the output's rate), for a script's `expect sound`.
//
// A recording window plays through this device too: a tap receives every
// chunk it mixes and queues it to the sound card, so that the window's
// --audio-out file is the very mix it played, written as a headless run writes it.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/clock.h"
#include "sound/device.h"
#include "sound/mixer.h"

namespace {

// Frames mixed per step when catching up.
constexpr uint32_t kStepFrames = 1024;

// The magnitudes of the last frames produced, the loudest channel of each: a
// ring of kFrames values, zero before anything was produced (a magnitude is
// never below zero, so the unfilled part does not change the loudest).
class RecentOutput {
public:
    static constexpr size_t kFrames = 44100;

    void Put(const int16_t* mix, uint32_t frames, int32_t channels)
    {
        Ring();
        for (size_t done = 0; done < frames;) {
            const size_t run = std::min(size_t(frames) - done, kFrames - m_next);
            uint16_t* out = m_values.data() + m_next;
            const int16_t* in = mix + done * size_t(channels);
            if (channels == 1) {
                for (size_t i = 0; i < run; ++i)
                    out[i] = Magnitude(in[i]);
            } else {
                for (size_t i = 0; i < run; ++i) {
                    uint16_t loudest = 0;
                    for (int32_t c = 0; c < channels; ++c)
                        loudest = std::max(loudest, Magnitude(in[i * size_t(channels) + size_t(c)]));
                    out[i] = loudest;
                }
            }
            Advance(run);
            done += run;
        }
    }
    void PutSilence(uint64_t frames)
    {
        Ring();
        for (size_t left = size_t(std::min<uint64_t>(frames, kFrames)); left > 0;) {
            const size_t run = std::min(left, kFrames - m_next);
            std::fill_n(m_values.data() + m_next, run, uint16_t(0));
            Advance(run);
            left -= run;
        }
    }
    int32_t Loudest() const
    {
        int32_t loudest = 0;
        for (uint16_t v : m_values)
            loudest = std::max(loudest, int32_t(v));
        return loudest;
    }

private:
    static uint16_t Magnitude(int16_t v) { return uint16_t(v < 0 ? -int32_t(v) : int32_t(v)); }
    void Ring()
    {
        if (m_values.empty())
            m_values.assign(kFrames, 0);
    }
    void Advance(size_t count)
    {
        m_next += count;
        if (m_next == kFrames)
            m_next = 0;
    }

    std::vector<uint16_t> m_values;   // kFrames values once anything was produced
    size_t m_next = 0;                // where the next value goes: the oldest
};

// The --audio-out file.
struct AudioFile {
    FILE* file = nullptr;
    std::string path;
    KitAudioFormat format;
    uint64_t dataBytes = 0;
    bool failed = false;          // a write failed; the file is no longer written

    bool Active() const { return file && !failed; }

    bool Start(const std::string& name, const KitAudioFormat& wanted)
    {
        path = name;
        format = wanted;
        dataBytes = 0;
        failed = false;
        file = fopen(name.c_str(), "wb");
        if (!file) {
            failed = true;
            return false;
        }
        WriteHeader();
        return !failed;
    }

    void Put(const void* bytes, size_t size)
    {
        if (!Active())
            return;
        if (fwrite(bytes, 1, size, file) != size)
            failed = true;
        dataBytes += size;
    }

    // Writes the 44-byte header for the data written so far and goes back to
    // the end. Data past 4 GiB keeps the largest sizes the header holds.
    void WriteHeader()
    {
        uint32_t data = dataBytes > 0xFFFFFFFFu - 36 ? 0xFFFFFFFFu - 36 : uint32_t(dataBytes);
        uint32_t blockAlign = uint32_t(format.channels) * uint32_t(format.bits / 8);
        uint8_t header[44];
        auto put32 = [&](int at, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                header[at + i] = uint8_t(v >> (8 * i));
        };
        auto put16 = [&](int at, uint32_t v) {
            header[at] = uint8_t(v);
            header[at + 1] = uint8_t(v >> 8);
        };
        const char tags[] = "RIFF....WAVEfmt ";
        for (int i = 0; i < 16; ++i)
            header[i] = uint8_t(tags[i]);
        put32(4, 36 + data);
        put32(16, 16);
        put16(20, 1);                                  // PCM
        put16(22, uint32_t(format.channels));
        put32(24, uint32_t(format.rate));
        put32(28, uint32_t(format.rate) * blockAlign);
        put16(32, blockAlign);
        put16(34, uint32_t(format.bits));
        header[36] = 'd';
        header[37] = 'a';
        header[38] = 't';
        header[39] = 'a';
        put32(40, data);
        if (fseek(file, 0, SEEK_SET) != 0 || fwrite(header, 1, sizeof(header), file) != sizeof(header) ||
            fseek(file, 0, SEEK_END) != 0 || fflush(file) != 0)
            failed = true;
    }

    // Completes and closes the file; false when anything failed.
    bool Finish()
    {
        bool good = !failed;
        if (file) {
            if (good)
                WriteHeader();
            good = !failed && fclose(file) == 0;
            file = nullptr;
        }
        return good;
    }
};

class VirtualAudioDevice : public KitAudioDevice {
public:
    int Open(const KitAudioFormat& format, KitMixer* mixer, std::string*) override
    {
        CatchUp();   // silence for the time the output was closed
        m_format = format;
        m_mixer = mixer;
        m_paused = false;
        m_remainder = 0;
        m_last = KitClockCount();
        if (!m_out.file && !m_out.failed && !m_outPath.empty())
            m_out.Start(m_outPath, format);
        return 0;
    }

    void Close() override
    {
        CatchUp();
        m_mixer = nullptr;
        if (m_out.Active())
            m_out.WriteHeader();
    }

    void Lock() override { CatchUp(); }
    void Unlock() override {}

    void Pause(bool paused) override
    {
        CatchUp();
        m_paused = paused;
    }

    // Mixes (or, closed or paused, writes silence) up to the kit clock.
    void CatchUp()
    {
        uint64_t now = KitClockCount();
        if (now < m_last) {
            m_last = now;   // the clock was started again: nothing has passed
            return;
        }
        if (!m_mixer && !m_out.Active()) {
            m_recent.PutSilence((now - m_last) * RecentOutput::kFrames / KIT_CLOCK_FREQUENCY);
            m_last = now;
            return;
        }
        uint32_t rate = uint32_t(m_mixer ? m_format.rate : m_out.format.rate);
        uint64_t scaled = (now - m_last) * rate + m_remainder;
        m_remainder = scaled % KIT_CLOCK_FREQUENCY;
        uint64_t frames = scaled / KIT_CLOCK_FREQUENCY;
        m_last = now;
        Produce(frames);
    }

    void SetTap(KitAudioTap tap, void* user)
    {
        m_tap = tap;
        m_tapUser = user;
    }

    void SetOutPath(const std::string& path)
    {
        if (!m_out.file && !m_out.failed)
            m_outPath = path;
    }

    int32_t LoudestRecent()
    {
        CatchUp();
        return m_recent.Loudest();
    }

    bool Finish(std::string* error)
    {
        CatchUp();
        std::string path = m_out.path;
        bool good = m_out.Finish();
        bool attempted = !path.empty();
        m_out = AudioFile();
        m_outPath.clear();
        if (attempted && !good) {
            *error = "cannot write the audio output '" + path + "'";
            return false;
        }
        return true;
    }

private:
    void Produce(uint64_t frames)
    {
        bool mixing = m_mixer && !m_paused && !MixerIdle(m_mixer);
        // The file keeps its own format; a later output in another layout is
        // mixed for the positions only.
        bool writing = m_out.Active() && (!m_mixer || SameLayout());
        if (!mixing)
            m_recent.PutSilence(frames);
        if (!writing && !mixing)
            return;
        const KitAudioFormat& layout = mixing ? m_format : m_out.format;
        m_mix.resize(size_t(kStepFrames) * 2);
        m_bytes.resize(size_t(kStepFrames) * 2 * sizeof(int16_t));
        while (frames > 0) {
            uint32_t count = frames < kStepFrames ? uint32_t(frames) : kStepFrames;
            size_t values = size_t(count) * size_t(layout.channels);
            if (mixing) {
                MixerRender(m_mixer, m_mix.data(), count);
                m_recent.Put(m_mix.data(), count, layout.channels);
                if (m_tap)
                    m_tap(m_tapUser, m_mix.data(), count);
            } else
                std::fill(m_mix.begin(), m_mix.begin() + values, int16_t(0));
            if (writing)
                Write(values);
            frames -= count;
        }
    }

    bool SameLayout() const
    {
        return m_format.rate == m_out.format.rate && m_format.bits == m_out.format.bits &&
               m_format.channels == m_out.format.channels;
    }

    // Little-endian values in the file's width.
    void Write(size_t values)
    {
        size_t size = 0;
        for (size_t i = 0; i < values; ++i) {
            int16_t v = m_mix[i];
            if (m_out.format.bits == 8) {
                m_bytes[size++] = uint8_t((v >> 8) + 128);
            } else {
                m_bytes[size++] = uint8_t(uint16_t(v));
                m_bytes[size++] = uint8_t(uint16_t(v) >> 8);
            }
        }
        m_out.Put(m_bytes.data(), size);
    }

    KitMixer* m_mixer = nullptr;     // null while the output is closed
    KitAudioFormat m_format;
    bool m_paused = false;
    uint64_t m_last = 0;             // clock count mixed up to
    uint64_t m_remainder = 0;        // the part of a frame carried, in frame x microseconds
    std::string m_outPath;           // the run's --audio-out
    AudioFile m_out;
    std::vector<int16_t> m_mix;
    std::vector<uint8_t> m_bytes;
    RecentOutput m_recent;           // the last second produced
    KitAudioTap m_tap = nullptr;     // a recording window's queue; null: none
    void* m_tapUser = nullptr;
};

VirtualAudioDevice g_device;

} // namespace

KitAudioDevice* KitHeadlessAudioDevice(const std::string& audioOut)
{
    g_device.SetOutPath(audioOut);
    return &g_device;
}

void KitHeadlessAudioSetTap(KitAudioTap tap, void* user)
{
    g_device.SetTap(tap, user);
}

void KitHeadlessAudioPump()
{
    g_device.CatchUp();
}

bool KitHeadlessAudioFinish(std::string* error)
{
    return g_device.Finish(error);
}

int32_t KitHeadlessAudioLoudestRecent()
{
    return g_device.LoudestRecent();
}
