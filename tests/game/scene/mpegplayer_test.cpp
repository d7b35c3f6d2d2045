// The MPEG player: pacing arithmetic, decoding the demo's intro to its last
// picture, streams that end badly (truncated, garbage, empty, missing, too large),
// the pictures each decode shows, and the picture copy's placement and clipping.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/scene/mpegplayer.h"
#include "kit/clock.h"
#include "kit/path.h"
#include "kit/surface.h"
#include "qecore/qecore.h"
#include "support/files.h"
#include "support/refusals.h"
#include "support/temp_dir.h"

extern "C" {
#include <mpeg2.h>
#include <mpeg2convert.h>
}

namespace {

const std::string kIntro = std::string(K2_SOURCE_DIR) + "/demo/assets/root/DATA/90000.krv";
constexpr int kIntroFrames = 500;   // pictures in the demo's intro stream

std::wstring Wide(const std::string& path)
{
    return std::wstring(path.begin(), path.end());
}

// Decodes until the stream ends, at most `limit` calls; the number of calls made.
int DecodeToEnd(MpegPlayer* player, int limit, int* pictures = nullptr)
{
    int calls = 0, completed = 0;
    while (player->playing && calls < limit) {
        if (player->DecodeFrame())
            ++completed;
        ++calls;
    }
    if (pictures)
        *pictures = completed;
    return calls;
}

// FNV-1a over RGB565 values.
uint64_t Hash565(const uint16_t* pixels, size_t count, uint64_t hash = 1469598103934665603ull)
{
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ pixels[i]) * 1099511628211ull;
    return hash;
}

// The pictures of a stream in display order, as libmpeg2 names them at each
// completed picture and at the end (its own usage), hashed as RGB565.
std::vector<uint64_t> DisplayOrder(const std::string& file)
{
    std::vector<uint64_t> hashes;
    FILE* in = fopen(file.c_str(), "rb");
    mpeg2dec_t* decoder = mpeg2_init();
    if (!in || !decoder)
        return hashes;
    const mpeg2_info_t* info = mpeg2_info(decoder);
    uint8_t chunk[1024];
    uint8_t endCode[4] = {0x00, 0x00, 0x01, 0xB7};   // the decoder only reads it
    bool endGiven = false, ended = false;
    std::vector<uint16_t> row;
    while (!ended) {
        mpeg2_state_t state = mpeg2_parse(decoder);
        if (state == STATE_BUFFER) {
            size_t got = fread(chunk, 1, sizeof chunk, in);
            if (got > 0)
                mpeg2_buffer(decoder, chunk, chunk + got);
            else if (!endGiven)
                mpeg2_buffer(decoder, endCode, endCode + sizeof endCode), endGiven = true;
            else
                ended = true;
        } else if (state == STATE_SEQUENCE) {
            mpeg2_convert(decoder, mpeg2convert_rgb24, nullptr);
        } else if (state == STATE_SLICE || state == STATE_END || state == STATE_INVALID_END) {
            ended = state != STATE_SLICE;
            if (!info->display_fbuf)
                continue;
            const uint32_t width = info->sequence->width, height = info->sequence->display_height;
            row.resize(width);
            uint64_t hash = 1469598103934665603ull;
            for (uint32_t y = 0; y < height; ++y) {
                MpegConvertRow(info->display_fbuf->buf[0] + y * width * 3, row.data(), int32_t(width));
                hash = Hash565(row.data(), info->sequence->display_width, hash);
            }
            hashes.push_back(hash);
        }
    }
    mpeg2_close(decoder);
    fclose(in);
    return hashes;
}

// The picture a player shows, hashed as DisplayOrder does.
uint64_t ShownHash(const MpegPlayer& player)
{
    KitSurface surface;
    if (SurfaceCreate(&surface, player.PictureWidth(), player.PictureHeight()) != 0)
        return 0;
    player.CopyPicture(&surface, 0, 0);
    uint64_t hash = 1469598103934665603ull;
    for (int32_t y = 0; y < surface.height; ++y)
        hash = Hash565(&surface.pixels[y * surface.pitch], size_t(surface.width), hash);
    SurfaceFree(&surface);
    return hash;
}

} // namespace

// At 30 frames per second: the catch-up example (25 frames after 1 s with a mean
// decoding time of 60 ms: target 32, five frames due), decoding ahead of the
// target, at least one frame when behind by less than one, and no time yet.
TEST(MpegPacing, FramesDue)
{
    struct Case { uint64_t clockMs; int32_t count, rate, avgMs, due; };
    const Case cases[] = {
        {1000, 25, 30, 60, 5},
        {1000, 33, 30, 60, 0},     // achieved 33 is above the target 32
        {1000, 31, 30, 60, 1},     // behind the target but not the clock: still one
        {16, 0, 30, 0, 1},         // the first update of a stream
        {0, 0, 30, 0, 0},          // no clock time: nothing (no division by zero)
        {5000, 25, 30, 0, 125},    // far behind: the whole catch-up
        {1000, 10, 0, 0, 0},       // no frame rate
    };
    for (const Case& c : cases)
        EXPECT_EQ(MpegFramesDue(c.clockMs, c.count, c.rate, c.avgMs), c.due)
            << c.clockMs << " ms, " << c.count << " frames, mean " << c.avgMs;
}

class MpegPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { KitClockStart(KitClockSource::Virtual); }
    TempDir dir;
};

// The intro has no sequence-end code (ffmpeg's elementary streams end with the
// last picture's data): the player gives the decoder the end code once, so the
// last picture still comes out and the stream ends instead of asking for data
// forever.
TEST_F(MpegPlayerTest, DecodesEveryPictureOfAStreamWithoutEndCode)
{
    std::string bytes = ReadWholeFile(kIntro);
    ASSERT_FALSE(bytes.empty()) << kIntro;
    ASSERT_NE(bytes.substr(bytes.size() - 4), std::string("\x00\x00\x01\xB7", 4));
    MpegPlayer player;
    ASSERT_TRUE(player.Open(Wide(kIntro).c_str()));
    int pictures = 0;
    DecodeToEnd(&player, 10 * kIntroFrames, &pictures);
    EXPECT_FALSE(player.playing);
    // Every picture completes as a slice; the decoder shows each of them, the last
    // one when the end code arrives.
    EXPECT_EQ(pictures, kIntroFrames);
    EXPECT_TRUE(player.HasPicture());
    EXPECT_EQ(player.PictureWidth(), 320);
    EXPECT_EQ(player.PictureHeight(), 160);
    // After the end nothing more is decoded.
    EXPECT_FALSE(player.DecodeFrame());
}

// Streams that end badly end within a bounded number of decodes and never show
// a picture they do not have.
TEST_F(MpegPlayerTest, BadStreamsEnd)
{
    std::string intro = ReadWholeFile(kIntro);
    ASSERT_GT(intro.size(), 20000u);
    std::string garbage(50000, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 2654435761u) >> 13);
    // A sequence header of 320 x 160 whose MPEG-2 extension adds 4096 to the width,
    // then the intro's pictures: 4416 pixels wide, so the stream ends at it.
    std::string tooWide = std::string("\x00\x00\x01\xB3\x14\x00\xA0\x15\xFF\xFF\xE0\xA0", 12) +
                          std::string("\x00\x00\x01\xB5\x14\x8A\x80\x01\x00\x00", 10) + intro.substr(12);
    struct Case { const char* name; std::string bytes; bool pictures; };
    const Case cases[] = {
        {"truncated mid-stream", intro.substr(0, intro.size() / 3 + 517), true},
        {"cut inside the first picture", intro.substr(0, 300), true},   // what arrived is shown
        {"garbage", garbage, false},
        {"empty", "", false},
        {"header only", intro.substr(0, 12), false},
        {"wider than a video may be", tooWide, false},
        // Pictures may follow megabytes of zero bytes, but not more than 4 MiB.
        {"3 MiB of zeros first", std::string(3u << 20, '\0') + intro, true},
        {"5 MiB of zeros first", std::string(5u << 20, '\0') + intro, false},
    };
    for (const Case& c : cases) {
        dir.Write("stream.krv", c.bytes);
        MpegPlayer player;
        ASSERT_TRUE(player.Open(Wide(dir / "stream.krv").c_str())) << c.name;
        int pictures = 0;
        int calls = DecodeToEnd(&player, 2 * kIntroFrames, &pictures);
        EXPECT_FALSE(player.playing) << c.name << " after " << calls << " decodes";
        EXPECT_EQ(pictures > 0, c.pictures) << c.name;
        EXPECT_EQ(player.HasPicture(), c.pictures) << c.name;
    }

    MpegPlayer missing;
    EXPECT_FALSE(missing.Open(Wide(dir / "none.krv").c_str()));
    EXPECT_FALSE(missing.playing);
    EXPECT_EQ(missing.decoder, nullptr);
    EXPECT_FALSE(missing.DecodeFrame());
}

// A stream of nothing but zero bytes, as a 20 GB sparse file gives them, ends in
// its first decode having read at most 4 MiB: no frame scans the whole file.
TEST_F(MpegPlayerTest, AStreamWithoutPicturesEndsWithinItsFirstMegabytes)
{
    const std::string path = dir / "sparse.krv";
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(ftruncate(fileno(file), off_t(20) << 30), 0);
    fclose(file);
    MpegPlayer player;
    ASSERT_TRUE(player.Open(Wide(path).c_str()));
    EXPECT_FALSE(player.DecodeFrame());
    EXPECT_FALSE(player.playing);
    EXPECT_FALSE(player.HasPicture());
    EXPECT_LE(FileTell(&player.stream), int64_t(kVideoBytesPerPicture) + int64_t(kMpegChunkSize));
}

// The unusable streams are told once each, naming the file below the data
// directory and the reason.
TEST_F(MpegPlayerTest, TellsWhyAStreamIsRefused)
{
    RefusalLines lines;
    QeCore::Create();
    const std::wstring base = Wide(dir.Path() + "/");
    QeCore::Instance()->SetBasePath(base.c_str());
    KitSetAppDirectory(dir.Path().c_str());
    dir.Write("garbage.krv", std::string(5000, 'x'));
    dir.Write("zeros.krv", std::string(kVideoBytesPerPicture + 4096, '\0'));
    const std::string intro = ReadWholeFile(kIntro);
    // The intro's sequence header made 1280 x 1024.
    dir.Write("wide.krv", intro.substr(0, 4) + std::string("\x50\x04\x00\x15", 4) + intro.substr(8));
    for (const char* name : {"none.krv", "garbage.krv", "zeros.krv", "wide.krv"}) {
        MpegPlayer player;
        if (player.Open((base + L"\\" + Wide(name)).c_str()))
            DecodeToEnd(&player, 100);
    }
    QeCore::Destroy();
    const std::vector<std::string> expected = {
        "korvane2: none.krv: missing",
        "korvane2: garbage.krv: not a video: the stream ends without a picture",
        "korvane2: zeros.krv: no video picture within 4194304 bytes of the stream",
        "korvane2: wide.krv: 1280 x 1024 video pictures, more than a video may have (at most 1024 x 1024)",
    };
    EXPECT_EQ(lines.lines, expected);
}

// A stream cut from a longer one starts with P and B pictures whose references
// it does not hold. None of them is shown: until the first picture that needs
// nothing missing, the player shows no picture, and every picture it shows is
// one the whole stream shows too, to the pixel (never the decoder's stale
// buffers). The cut-off pictures still count as decodes.
TEST_F(MpegPlayerTest, ShowsNothingPredictedFromMissingPictures)
{
    const std::string whole = std::string(K2_TEST_DATA_DIR) + "/video/bframes_mpeg1.krv";
    const std::string bytes = ReadWholeFile(whole);
    // The first picture (an I picture) runs from its start code to the next one.
    const std::string pictureCode("\x00\x00\x01\x00", 4);
    const size_t first = bytes.find(pictureCode);
    const size_t second = bytes.find(pictureCode, first + 4);
    ASSERT_NE(second, std::string::npos);
    ASSERT_EQ((uint8_t(bytes[first + 5]) >> 3) & 7, 1) << "the first picture is an I picture";
    dir.Write("cut.krv", bytes.substr(0, first) + bytes.substr(second));

    const std::vector<uint64_t> wholePictures = DisplayOrder(whole);
    MpegPlayer player;
    ASSERT_TRUE(player.Open(Wide(dir / "cut.krv").c_str()));
    int hidden = 0, shown = 0;
    while (player.playing && hidden + shown < 100) {
        const bool showsNew = player.DecodeFrame();
        if (!player.HasPicture()) {
            ASSERT_EQ(shown, 0) << "a picture was shown, then none";
            ++hidden;
            continue;
        }
        if (showsNew) {
            ++shown;
            const uint64_t hash = ShownHash(player);
            EXPECT_NE(std::find(wholePictures.begin(), wholePictures.end(), hash), wholePictures.end())
                << "picture " << shown << " after " << hidden << " hidden decodes";
        }
    }
    // The first GOP's P and B pictures, and the second GOP's B pictures before
    // its first P picture (they look back into the first GOP), stay hidden.
    EXPECT_GE(hidden, 9);
    EXPECT_GT(shown, 3);
}

// libmpeg2 names an I or P picture for display only after the next one is
// parsed; still, each decode shows the picture it completed: the first decode
// the first picture, the n-th the n-th in display order, the last picture its
// own decode, and the decode after it ends the stream and keeps that picture.
// After a rewind the first decode shows the first picture again.
TEST_F(MpegPlayerTest, EachDecodeShowsTheNextPictureFromTheFirst)
{
    const std::string animations = std::string(K2_SOURCE_DIR) + "/demo/assets/root/GFX/QVGA/ANIMATION/";
    // The demo's streams have I and P pictures only; two small ones of ffmpeg's
    // test picture have two B pictures between references, where the reference
    // after them shows on a decode that completes no picture. Made with
    //   ffmpeg -f lavfi -i testsrc=size=64x48:rate=30 -frames:v 24 -c:v CODEC -bf 2 -g 12
    //          -q:v 5 -pix_fmt yuv420p -threads 1 -flags +bitexact -fflags +bitexact -f CODEC
    // for CODEC mpeg1video and mpeg2video.
    const std::string bFrames = std::string(K2_TEST_DATA_DIR) + "/video/bframes_";
    for (const std::string& file : {animations + "001.krv", animations + "002.krv", kIntro,
                                    bFrames + "mpeg1.krv", bFrames + "mpeg2.krv"}) {
        const std::vector<uint64_t> expected = DisplayOrder(file);
        ASSERT_GT(expected.size(), 2u) << file;
        MpegPlayer player;
        ASSERT_TRUE(player.Open(Wide(file).c_str()));
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t n = 0; n < expected.size(); ++n) {
                ASSERT_TRUE(player.DecodeFrame()) << file << " decode " << n + 1;
                ASSERT_TRUE(player.HasPicture()) << file << " decode " << n + 1;
                ASSERT_EQ(ShownHash(player), expected[n]) << file << " pass " << pass << " decode " << n + 1;
                ASSERT_TRUE(player.playing) << file << " decode " << n + 1;
            }
            EXPECT_FALSE(player.DecodeFrame()) << file;
            EXPECT_FALSE(player.playing) << file;
            EXPECT_EQ(ShownHash(player), expected.back()) << file;
            player.Rewind();
        }
    }
}

// Rewinding plays the stream from its first picture again.
TEST_F(MpegPlayerTest, RewindPlaysAgain)
{
    MpegPlayer player;
    ASSERT_TRUE(player.Open(Wide(kIntro).c_str()));
    int first = 0;
    DecodeToEnd(&player, 10 * kIntroFrames, &first);
    player.Rewind();
    EXPECT_TRUE(player.playing);
    int second = 0;
    DecodeToEnd(&player, 10 * kIntroFrames, &second);
    EXPECT_EQ(second, first);
}

// Pacing on the game clock: the frame time is clamped to 200 ms in place, the
// clock starts with the stream's first frame, and the catch-up example decodes
// five frames; ahead of the target nothing is decoded.
TEST_F(MpegPlayerTest, PacesOnTheGameClock)
{
    MpegPlayer player;
    ASSERT_TRUE(player.Open(Wide(kIntro).c_str()));
    KitTimer clock;
    int32_t frameTime = 1000, count = 0;
    MpegPacing pacing = {&clock, &frameTime, &count, 30};
    EXPECT_EQ(player.Pace(pacing), 6);   // 200 ms at 30 frames per second
    EXPECT_EQ(frameTime, 200);
    EXPECT_EQ(TimerTotal(&clock), 200u);
    EXPECT_EQ(count, 6);

    // The example: 1 s on the clock, 25 frames, a mean of 60 ms.
    TimerStart(&clock);
    TimerAdvance(&clock, 984);
    count = 25;
    player.avgDecodeMs = 60;
    frameTime = 16;
    EXPECT_EQ(player.Pace(pacing), 5);
    EXPECT_EQ(count, 30);

    // Ahead: 33 frames after 1 s.
    TimerStart(&clock);
    TimerAdvance(&clock, 984);
    count = 33;
    player.avgDecodeMs = 60;
    EXPECT_EQ(player.Pace(pacing), 0);
    EXPECT_EQ(count, 33);
    EXPECT_TRUE(player.HasPicture());   // the last picture stays to be drawn again
}

// The mean decoding interval: from the third frame on, the stopwatch's lap is
// averaged in with the frame count as the weight.
TEST_F(MpegPlayerTest, KeepsTheMeanDecodingInterval)
{
    MpegPlayer player;
    ASSERT_TRUE(player.Open(Wide(kIntro).c_str()));
    KitTimer clock;
    int32_t frameTime = 33, count = 0;
    MpegPacing pacing = {&clock, &frameTime, &count, 30};
    // Each update decodes one frame, 33 ms of kit clock after the last one.
    const int32_t expected[] = {0, 0, 11, 16, 19};   // (33 + (n - 1) * mean) / n from n = 3
    for (int32_t mean : expected) {
        KitClockAdvance(33000);
        ASSERT_EQ(player.Pace(pacing), 1);
        EXPECT_EQ(player.avgDecodeMs, mean) << "after frame " << count;
    }
}

// The picture lands with its top-left at the given position, clipped on every
// side; a clipped copy shows exactly the matching part of an unclipped one.
TEST_F(MpegPlayerTest, CopiesThePictureClipped)
{
    MpegPlayer player;
    ASSERT_TRUE(player.Open(Wide(kIntro).c_str()));
    while (player.playing && !player.HasPicture())
        player.DecodeFrame();
    for (int i = 0; i < 30; ++i)
        player.DecodeFrame();
    ASSERT_TRUE(player.HasPicture());

    KitSurface screen;
    ASSERT_EQ(SurfaceCreate(&screen, 320, 240), 0);
    for (int32_t i = 0; i < 320 * 240; ++i)
        screen.pixels[i] = 0x1234;
    ASSERT_TRUE(player.CopyPicture(&screen, 0, 40));
    // Rows 0-39 and 200-239 keep their colour; the picture covers rows 40-199.
    int32_t keptOutside = 0, keptInside = 0;
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x)
            if (screen.pixels[y * screen.pitch + x] == 0x1234)
                ++(y < 40 || y >= 200 ? keptOutside : keptInside);
    EXPECT_EQ(keptOutside, 320 * 80);
    EXPECT_LT(keptInside, 320);

    struct Case { int32_t x, y, w, h; };
    const Case cases[] = {
        {-10, -5, 100, 50},     // off the top-left
        {250, 130, 100, 50},    // off the bottom-right
        {-400, 0, 100, 50},     // wholly off: nothing
        {0, 0, 400, 300},       // a target larger than the picture
    };
    for (const Case& c : cases) {
        KitSurface part;
        ASSERT_EQ(SurfaceCreate(&part, c.w, c.h), 0);
        bool copied = player.CopyPicture(&part, c.x, c.y);
        EXPECT_EQ(copied, c.x > -320 && c.y > -160 && c.x < c.w && c.y < c.h);
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) {
                int32_t px = x - c.x, py = y - c.y;
                bool inside = px >= 0 && px < 320 && py >= 0 && py < 160;
                uint16_t want = inside ? screen.pixels[(py + 40) * screen.pitch + px] : 0;
                ASSERT_EQ(part.pixels[y * part.pitch + x], want) << c.x << "," << c.y << " at " << x << "," << y;
            }
        SurfaceFree(&part);
    }
    EXPECT_FALSE(player.CopyPicture(nullptr, 0, 0));
    SurfaceFree(&screen);
}

// The row conversion, whichever instructions it uses, gives the documented
// RGB565 value for every pixel: row lengths around the 16-pixel steps, and a
// pattern in which every channel takes every value.
TEST(MpegConvertRow, GivesTheDocumentedValueForEveryPixel)
{
    std::vector<uint8_t> rgb(3 * 300);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t(i * 37 + (i / 3) * 11 + (i >> 8));
    for (int32_t count : {0, 1, 15, 16, 17, 31, 32, 33, 255, 300}) {
        std::vector<uint16_t> out(size_t(count) + 1, 0xBEEF);
        MpegConvertRow(rgb.data(), out.data(), count);
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t* p = &rgb[size_t(i) * 3];
            ASSERT_EQ(out[size_t(i)], uint16_t((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3)))
                << "pixel " << i << " of " << count;
        }
        EXPECT_EQ(out[size_t(count)], 0xBEEF) << "written past " << count << " pixels";
    }
}
