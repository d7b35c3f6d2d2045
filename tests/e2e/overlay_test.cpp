// The author's view (--overlay) over two demo scenes, headless: the jetty as
// the heroine stands after the ferry, then mid-walk towards the bell (her
// route and the tapped point), and the yard on arrival, as the walkthrough
// plays them. The same play without
// the view gives the walkthrough's own pictures, and the view changes nothing
// the game does: the sound of both runs is the same to the sample.
#include "e2e/e2e_fixture.h"

namespace {

const char kScript[] =
    "wait 1420\n"
    "tap 170 62\n"      // New game: the ferry, then the jetty
    "wait 1546\n"
    "shot jetty.png\n"
    "tap 228 100\n"     // the bell: she walks along the jetty
    "wait 40\n"
    "shot jetty_walk.png\n"
    "wait 568\n"
    "tap 30 128\n"      // the matches
    "wait 806\n"
    "tap 304 228\n"     // up to the yard
    "wait 460\n"
    "shot yard.png\n";

} // namespace

class OverlayTest : public GameRunTest {};

TEST_F(OverlayTest, DrawsTheAuthorsViewAndChangesNothingElse)
{
    GameRunResult plain = Run(kScript, {"--audio-out", shotDir + "plain.wav"});
    ASSERT_EQ(plain.status, 0) << plain.errorText;
    ExpectShotGolden("jetty.png", "walkthrough_jetty");
    Picture plainYard;
    LoadShot("yard.png", &plainYard);
    const std::string plainAudio = FileMd5(shotDir + "plain.wav");

    GameRunResult shown = Run(kScript, {"--overlay", "--audio-out", shotDir + "overlay.wav"});
    ASSERT_EQ(shown.status, 0) << shown.errorText;
    for (const char* shot : {"jetty", "jetty_walk", "yard"})
        ExpectShotGolden(std::string(shot) + ".png", std::string("overlay_") + shot);
    Picture shownYard;
    LoadShot("yard.png", &shownYard);
    EXPECT_NE(PictureDifference(plainYard.surface, shownYard.surface), "");

    ASSERT_NE(plainAudio, "");
    EXPECT_EQ(FileMd5(shotDir + "overlay.wav"), plainAudio);
    ExpectNothingWrittenOutside();
}
