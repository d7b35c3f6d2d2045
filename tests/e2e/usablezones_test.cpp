// Holding Tab over the demo, headless (the script's key lines): the jetty and
// the yard marked as the player sees them, no mark while a dialog line plays,
// the matches' mark gone once they are taken (their zone's condition fails)
// while the bell's stays, and nothing marked once Tab is released. The same
// play without Tab is the reference: the marks are all that differs, and the
// sound is the same to the sample.
#include "e2e/e2e_fixture.h"

namespace {

// From the walkthrough's first picture, the heroine standing on the jetty.
const char kOnTheJetty[] =
    "shot jetty.png\n"
    "tap 30 128\n"      // the matches: she walks there, takes them and remarks on them
    "wait 300\n"
    "shot remark.png\n"
    "wait 506\n"
    "shot taken.png\n"
    "tap 304 228\n"     // up to the yard
    "wait 460\n"
    "shot yard.png\n";

// The centres of the jetty's matches (16 120 44 136) and bell (210 47 246 158).
constexpr int32_t kMatches[2] = {30, 128};
constexpr int32_t kBell[2] = {228, 102};

// True when the two pictures are equal within `radius` pixels of (x, y).
bool SameAround(const KitSurface& a, const KitSurface& b, const int32_t (&at)[2], int32_t radius = 6)
{
    for (int32_t y = at[1] - radius; y <= at[1] + radius; ++y)
        for (int32_t x = at[0] - radius; x <= at[0] + radius; ++x)
            if (a.pixels[y * a.pitch + x] != b.pixels[y * b.pitch + x])
                return false;
    return true;
}

} // namespace

class UsableZonesTest : public GameRunTest {
public:
    void LoadBoth(const char* shot, Picture* plainShot, Picture* marked)
    {
        LoadShot(std::string("plain_") + shot, plainShot);
        LoadShot(std::string("tab_") + shot, marked);
    }
};

TEST_F(UsableZonesTest, TabMarksWhatATapWouldMakeReactAndChangesNothingElse)
{
    auto withPrefix = [](const std::string& prefix) {
        std::string script = ToTheJetty() + kOnTheJetty;
        for (size_t at = script.find("shot "); at != std::string::npos; at = script.find("shot ", at + 1))
            script.insert(at + 5, prefix);
        return script;
    };
    // Tab is held from the start and released at the end.
    GameRunResult plain = Run(withPrefix("plain_") + "wait 1\nshot plain_released.png\n",
                              {"--audio-out", shotDir + "plain.wav"});
    ASSERT_EQ(plain.status, 0) << plain.errorText;
    GameRunResult held = Run("key TAB down\n" + withPrefix("tab_") + "key TAB up\nwait 1\nshot tab_released.png\n",
                             {"--audio-out", shotDir + "tab.wav"});
    ASSERT_EQ(held.status, 0) << held.errorText;

    ExpectShotGolden("plain_jetty.png", "walkthrough_jetty");
    ExpectShotGolden("tab_jetty.png", "usable_jetty");
    ExpectShotGolden("tab_yard.png", "usable_yard");

    Picture plainShot, marked;
    LoadBoth("jetty.png", &plainShot, &marked);
    EXPECT_FALSE(SameAround(plainShot.surface, marked.surface, kMatches)) << "the matches are not marked";
    EXPECT_FALSE(SameAround(plainShot.surface, marked.surface, kBell)) << "the bell is not marked";
    LoadBoth("taken.png", &plainShot, &marked);
    EXPECT_TRUE(SameAround(plainShot.surface, marked.surface, kMatches)) << "the matches taken are still marked";
    EXPECT_FALSE(SameAround(plainShot.surface, marked.surface, kBell)) << "the bell is no longer marked";
    for (const char* shot : {"remark.png", "released.png"}) {
        LoadBoth(shot, &plainShot, &marked);
        EXPECT_EQ(PictureDifference(plainShot.surface, marked.surface), "") << shot;
    }

    const std::string plainAudio = FileMd5(shotDir + "plain.wav");
    ASSERT_NE(plainAudio, "");
    EXPECT_EQ(FileMd5(shotDir + "tab.wav"), plainAudio);
    ExpectNothingWrittenOutside();
}
