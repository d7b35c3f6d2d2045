// The tool's MPEG-1 encoder, checked by decoding its streams with libmpeg2
// through the game's own MPEG player: every picture comes out, at the size and
// the 30 pictures a second the game plays, close to what went in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
#include <mpeg2.h>
}

#include "game/scene/mpegplayer.h"
#include "kit/path.h"
#include "kit/surface.h"
#include "mpeg_encode.h"
#include "support/temp_dir.h"

namespace {

enum Content { SMOOTH, HARD_EDGES, CHECKER };

// Picture t of a moving test pattern, as rows of red, green, blue bytes.
std::vector<uint8_t> Picture(Content content, int32_t w, int32_t h, int32_t t)
{
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
            double r = 40 + 150.0 * x / w, g = 60 + 120.0 * y / h, b = 200 - 100.0 * x / w;
            // A soft disc moving across.
            const double dx = x - (w * 0.2 + t * 3.0), dy = y - h * 0.5;
            const double d = std::sqrt(dx * dx + dy * dy), edge = h * 0.25;
            const double a = d < edge - 2 ? 1 : d > edge + 2 ? 0 : (edge + 2 - d) / 4;
            r = r * (1 - a) + 250 * a;
            g = g * (1 - a) + 200 * a;
            b = b * (1 - a) + 40 * a;
            if (content == HARD_EDGES && x > w / 2 && x < w / 2 + 20 + t && y > 4 && y < h - 4)
                r = g = b = ((x / 3 + y / 5) % 2) ? 255 : 0;  // text-like strokes
            if (content == CHECKER)
                r = g = b = ((x + y + t) % 2) ? 255 : 0;
            p[0] = uint8_t(r);
            p[1] = uint8_t(g);
            p[2] = uint8_t(b);
        }
    return rgb;
}

// PSNR in dB of the decoder's red, green, blue output (rows of `stride` bytes)
// against the source: over the three channels, or (luma) over the BT.601 luma
// of each pixel, which 4:2:0 sampling keeps at full resolution.
double Psnr(const uint8_t* decoded, int32_t stride, const std::vector<uint8_t>& source, int32_t w, int32_t h, bool luma)
{
    double sum = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* a = &source[(size_t(y) * size_t(w) + size_t(x)) * 3];
            const uint8_t* b = &decoded[size_t(y) * size_t(stride) + size_t(x) * 3];
            if (luma) {
                const double e = 0.299 * (a[0] - b[0]) + 0.587 * (a[1] - b[1]) + 0.114 * (a[2] - b[2]);
                sum += 3 * e * e;
            } else {
                for (int i = 0; i < 3; ++i)
                    sum += double(a[i] - b[i]) * double(a[i] - b[i]);
            }
        }
    const double mse = sum / (double(w) * double(h) * 3);
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

struct Case {
    const char* name;
    Content content;
    int32_t width, height, scale, pictures, gop;
    double minPsnr, minLumaPsnr;   // dB
};

// Sizes that are whole macroblocks and sizes that are not (odd, thinner than
// one macroblock); the finest scale, the game's usual and the coarsest; a
// picture whose coefficients overflow the escape code's levels at the finest
// scale (its rows are coded at a coarser one); groups of one and of several
// pictures. The bounds lie 1-3 dB under what the encoder gives; what is lost in
// colour beyond the luma is 4:2:0 sampling's, largest on the small pictures,
// whose moving disc is a few pixels wide.
const Case kCases[] = {
    {"video scene 320 x 160", SMOOTH, 320, 160, 2, 12, 15, 37, 48},
    {"text-like strokes", HARD_EDGES, 160, 96, 2, 6, 15, 34, 45},
    {"odd size 37 x 21", SMOOTH, 37, 21, 3, 5, 2, 28, 43},
    {"thinner than a macroblock", SMOOTH, 48, 8, 1, 3, 1, 28, 47},
    {"coarsest scale", SMOOTH, 64, 48, 31, 4, 15, 24, 32},
    {"one-pixel checker at the finest scale", CHECKER, 32, 32, 1, 2, 15, 48, 48},
};

} // namespace

TEST(MpegEncode, DecodesThroughTheGamesPlayer)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MpegEncoder encoder;
        ASSERT_TRUE(encoder.Begin(c.width, c.height, c.scale, c.gop));
        std::vector<std::vector<uint8_t>> sources;
        for (int32_t t = 0; t < c.pictures; ++t) {
            sources.push_back(Picture(c.content, c.width, c.height, t));
            encoder.AddPicture(sources.back().data());
        }
        EXPECT_EQ(encoder.Pictures(), c.pictures);
        const std::vector<uint8_t> stream = encoder.Finish();

        TempDir dir;
        dir.Write("video.krv", std::string(stream.begin(), stream.end()));
        MpegPlayer player;
        ASSERT_TRUE(player.Open(KitWiden((dir / "video.krv").c_str()).c_str()));
        KitSurface target;
        ASSERT_EQ(SurfaceCreate(&target, c.width, c.height), 0);
        int32_t decoded = 0;
        for (int calls = 0; player.playing && calls < 10 * c.pictures + 10; ++calls) {
            if (!player.DecodeFrame())
                continue;
            ASSERT_LT(decoded, c.pictures) << "more pictures than were coded";
            ASSERT_EQ(player.PictureWidth(), c.width);
            ASSERT_EQ(player.PictureHeight(), c.height);
            // The frame rate code of 30 pictures a second: 900 000 ticks of 27 MHz.
            ASSERT_NE(player.info->sequence, nullptr);
            EXPECT_EQ(player.info->sequence->frame_period, 900000u);
            // The picture the player shows, as the decoder's rgb24 converter made it.
            ASSERT_TRUE(player.CopyPicture(&target, 0, 0));
            ASSERT_NE(player.info->display_fbuf, nullptr);
            const uint8_t* rgb = player.info->display_fbuf->buf[0];
            const int32_t stride = int32_t(player.info->sequence->width) * 3;
            const double psnr = Psnr(rgb, stride, sources[size_t(decoded)], c.width, c.height, false);
            const double lumaPsnr = Psnr(rgb, stride, sources[size_t(decoded)], c.width, c.height, true);
            EXPECT_GE(psnr, c.minPsnr) << "picture " << decoded;
            EXPECT_GE(lumaPsnr, c.minLumaPsnr) << "picture " << decoded;
            ++decoded;
        }
        EXPECT_FALSE(player.playing) << "the stream does not end";
        EXPECT_EQ(decoded, c.pictures);
        SurfaceFree(&target);
    }
}

TEST(MpegEncode, RefusesWhatItCannotCode)
{
    struct Bad {
        int32_t width, height, scale, gop;
    };
    const Bad bad[] = {
        {1, 16, 2, 15},   {16, 1, 2, 15}, {kMpegEncodeMaxWidth + 1, 16, 2, 15}, {16, kMpegEncodeMaxHeight + 1, 2, 15},
        {16, 16, 0, 15},  {16, 16, 32, 15}, {16, 16, 2, 0},
    };
    for (const Bad& b : bad) {
        MpegEncoder encoder;
        EXPECT_FALSE(encoder.Begin(b.width, b.height, b.scale, b.gop)) << b.width << " x " << b.height;
        encoder.AddPicture(nullptr);   // nothing started: nothing read
        EXPECT_TRUE(encoder.Finish().empty());
    }
}
