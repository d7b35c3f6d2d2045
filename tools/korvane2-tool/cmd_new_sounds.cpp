// The sounds of a new game, synthesised: the main menu's tune, the click, the
// options screen's test sound and music, the rooms' and cards' music, the
// clock's chime and a voice for every line of the story (a babble of vowels at
// the speaker's pitch, as long as the subtitle needs). All are 16-bit mono WAV
// files at 22 050 Hz, which the sound kit upsamples as they play.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cmd_new.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kRate = 22050;

using Samples = std::vector<double>;   // -1..1

std::vector<uint8_t> Wav(const Samples& samples)
{
    auto u32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [](std::vector<uint8_t>& out, uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    u32(out, 36 + dataBytes);
    for (char c : std::string("WAVEfmt "))
        out.push_back(uint8_t(c));
    u32(out, 16);
    u16(out, 1);                 // PCM
    u16(out, 1);                 // mono
    u32(out, kRate);
    u32(out, kRate * 2);
    u16(out, 2);
    u16(out, 16);
    for (char c : std::string("data"))
        out.push_back(uint8_t(c));
    u32(out, dataBytes);
    for (double s : samples) {
        const double clamped = s < -1 ? -1 : s > 1 ? 1 : s;
        u16(out, uint16_t(int16_t(std::lround(clamped * 32000))));
    }
    return out;
}

double Frequency(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A note added at `start` seconds: harmonics with the given strengths, a quick
// attack and an exponential decay of `decay` seconds.
void Note(Samples* out, double start, double length, double hz, double volume, const std::vector<double>& harmonics,
          double decay)
{
    const size_t first = size_t(start * kRate), count = size_t(length * kRate);
    if (out->size() < first + count)
        out->resize(first + count, 0.0);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double envelope = std::min(1.0, t / 0.01) * std::exp(-t / decay) * std::min(1.0, (length - t) / 0.02);
        double v = 0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin(2 * kPi * hz * double(h + 1) * t);
        (*out)[first + i] += volume * envelope * v;
    }
}

const std::vector<double> kBell = {1.0, 0.0, 0.35, 0.0, 0.18, 0.0, 0.08};
const std::vector<double> kPluck = {1.0, 0.45, 0.25, 0.12, 0.06};
const std::vector<double> kPad = {1.0, 0.3, 0.15};

// A tune: a melody over a bass and a broken chord, a bar of four beats for each
// root. Notes are semitones from A4, a beat apiece; 99 is a rest.
Samples Tune(const std::vector<int>& melody, const std::vector<int>& roots, double beat, double volume)
{
    Samples out;
    for (size_t bar = 0; bar < roots.size(); ++bar) {
        const double t = bar * 4 * beat;
        const int root = roots[bar];
        Note(&out, t, 4 * beat, Frequency(root - 24), volume * 0.35, kPad, 2.5);
        for (int k = 0; k < 8; ++k) {
            const int step[4] = {0, 7, 12, 7};
            Note(&out, t + k * beat / 2, beat / 2, Frequency(root - 12 + step[k % 4]), volume * 0.16, kPluck, 0.25);
        }
    }
    for (size_t i = 0; i < melody.size(); ++i)
        if (melody[i] != 99)
            Note(&out, i * beat, beat * 1.5, Frequency(melody[i]), volume * 0.3, kBell, 0.6);
    out.resize(size_t(roots.size() * 4 * beat * kRate), 0.0);
    return out;
}

Samples Click()
{
    Samples out(size_t(0.04 * kRate));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        out[i] = 0.5 * std::exp(-t / 0.006) * std::sin(2 * kPi * 1800 * t);
    }
    return out;
}

Samples Chime()
{
    Samples out;
    for (int strike = 0; strike < 3; ++strike)
        Note(&out, strike * 0.7, 1.6, Frequency(-5), 0.45, kBell, 0.5);
    return out;
}

// A speaker's voice: syllables of a vowel each, at the speaker's pitch, the
// pitch falling at the end of the line. Deterministic for a given text.
Samples Voice(const std::string& text, const std::string& speaker, double seconds)
{
    const double pitch = speaker == "keeper" ? 118 : speaker == "narrator" ? 165 : 225;
    // Formant-like harmonic weights of five vowels.
    const double vowels[5][6] = {{1, 0.9, 0.6, 0.2, 0.1, 0.05},
                                 {1, 0.3, 0.1, 0.4, 0.3, 0.1},
                                 {1, 0.2, 0.05, 0.05, 0.3, 0.35},
                                 {1, 0.7, 0.3, 0.1, 0.02, 0.02},
                                 {1, 0.5, 0.5, 0.3, 0.2, 0.1}};
    Samples out(size_t(seconds * kRate), 0.0);
    const double speech = std::max(0.3, seconds - 0.35);   // a short silence at the end
    uint32_t seed = 2166136261u;
    for (unsigned char c : text)
        seed = (seed ^ c) * 16777619u;
    double t = 0.05;
    while (t < speech) {
        seed = seed * 1664525u + 1013904223u;
        const double length = 0.11 + (seed >> 24) / 255.0 * 0.1;
        const double (&v)[6] = vowels[(seed >> 8) % 5];
        const double fall = 1.0 - 0.18 * (t / speech) * (t / speech);
        const double hz = pitch * fall * (1.0 + ((seed >> 16) % 9 - 4) * 0.02);
        const size_t first = size_t(t * kRate);
        const size_t count = std::min(size_t(length * kRate), out.size() - first);
        for (size_t i = 0; i < count; ++i) {
            const double s = double(i) / kRate;
            const double envelope = std::sin(kPi * s / length);
            double value = 0;
            for (int h = 0; h < 6; ++h)
                value += v[h] * std::sin(2 * kPi * hz * (h + 1) * s);
            out[first + i] += 0.22 * envelope * envelope * value;
        }
        t += length + ((seed >> 4) % 5 == 0 ? 0.09 : 0.015);
    }
    return out;
}

} // namespace

double VoiceSeconds(const std::string& text)
{
    return std::min(8.0, 0.8 + 0.055 * double(text.size()));
}

void AddSounds(NewGame* game)
{
    // The main menu's tune loops; the rooms' music too. Semitones from A4.
    game->Add("root/MainMenu.wav", Wav(Tune({0, 3, 7, 5, 3, 99, 0, 99, -2, 0, 3, 2, 0, 99, -5, 99, 0, 3, 7, 10, 8, 7, 5, 3,
                                             2, 3, 5, 2, 0, 99, 99, 99},
                                            {-12, -9, -14, -12, -12, -9, -16, -12}, 0.36, 0.9)));
    game->Add("root/MUSIC/m_hall.wav", Wav(Tune({7, 99, 5, 3, 5, 99, 99, 99, 3, 99, 2, 0, 2, 99, 99, 99},
                                                {-12, -16, -14, -12}, 0.5, 0.6)));
    game->Add("root/MUSIC/m_study.wav", Wav(Tune({2, 5, 9, 99, 7, 5, 4, 99, 5, 4, 2, 99, 0, 2, 99, 99},
                                                 {-10, -15, -17, -10}, 0.48, 0.6)));
    game->Add("root/MUSIC/m_card.wav", Wav(Tune({0, 4, 7, 12, 11, 7, 9, 99}, {-12, -7}, 0.4, 0.7)));
    game->Add("root/MUSIC/m_end.wav", Wav(Tune({7, 9, 11, 12, 14, 12, 11, 9, 7, 99, 12, 99, 99, 99, 99, 99},
                                               {-17, -12, -19, -12}, 0.42, 0.7)));
    game->Add("root/MUSIC/click.wav", Wav(Click()));
    Samples test;
    Note(&test, 0, 0.6, Frequency(3), 0.6, kBell, 0.25);
    game->Add("root/MUSIC/TestSound.wav", Wav(test));
    game->Add("root/MUSIC/TestMusic.wav", Wav(Tune({0, 4, 7, 12}, {-12}, 0.4, 0.8)));
    game->Add("root/MUSIC/001.wav", Wav(Chime()));

    for (const StoryLine& line : StoryLines()) {
        if (line.voice[0] == '+')
            continue;
        const std::string text = StoryText(*game, line);
        game->Add(std::string("root/DIALOG/") + line.voice + ".dat", Wav(Voice(text, line.speaker, VoiceSeconds(text))));
    }
}
