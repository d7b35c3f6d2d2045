// The demo played through as a player would, from the intro to the end card and
// back to the main menu.
#include <algorithm>
#include <filesystem>

#include "e2e/e2e_fixture.h"

namespace {

// The --audio-out of the walkthrough, as committed; a change in any scene's
// sound or timing changes it.
const char kWalkthroughAudioMd5[] = "e8509454be4633bb2f5d86c64a2f798e";

} // namespace

class WalkthroughTest : public GameRunTest {};

TEST_F(WalkthroughTest, PlaysToTheEndCardAndBackToTheMenu)
{
    const std::string script = DemoWalkthrough();
    GameRunResult run = Run(script, {"--audio-out", shotDir + "walkthrough.wav"});
    ASSERT_EQ(run.status, 0) << run.errorText;
    // The demo's data is whole: the game refuses nothing and says nothing.
    EXPECT_EQ(run.errorText, "");

    const auto shots = ShotFrames(script);
    ASSERT_EQ(shots.size(), 5u);
    for (const auto& shot : shots)
        ExpectShotGolden(shot.first, "walkthrough_" + shot.first.substr(0, shot.first.size() - 4));

    // Every scene has its music or voices; the lamp room and the end card are
    // entered from a video, whose end must not silence what follows.
    const std::vector<int16_t> audio = ReadAudio(shotDir + "walkthrough.wav");
    ASSERT_GT(audio.size(), SampleOfFrame(shots.back().second));
    for (const auto& shot : shots) {
        const size_t second = SampleOfFrame(1000 / 16);
        EXPECT_GT(Rms(audio, SampleOfFrame(shot.second) - second, second), 300.0)
            << "silent in the second before " << shot.first;
    }
    if (!UpdatingGoldens())
        EXPECT_EQ(FileMd5(shotDir + "walkthrough.wav"), kWalkthroughAudioMd5);
    else
        printf("walkthrough audio md5 %s\n", FileMd5(shotDir + "walkthrough.wav").c_str());
    ExpectNothingWrittenOutside();
}

TEST_F(WalkthroughTest, WithoutTheWalkingMeshSheIsDrawnStandingAndDressed)
{
    // The standing mesh alone is the whole model list: it takes the cottage's
    // change of clothes. Walks take as long as with the walking mesh, so every
    // shot of her standing is the same.
    std::filesystem::remove(dataDir + "Maren_anim.Qem");
    dataFiles.erase(std::find(dataFiles.begin(), dataFiles.end(), "Maren_anim.Qem"));
    std::string script = DemoWalkthrough();
    script.resize(script.find("shot lamproom.png") + std::string("shot lamproom.png\n").size());
    GameRunResult run = Run(script);
    ASSERT_EQ(run.status, 0) << run.errorText;
    for (const char* shot : {"jetty", "changed", "lamproom"})
        ExpectShotGolden(std::string(shot) + ".png", std::string("walkthrough_") + shot);
    ExpectNothingWrittenOutside();
}

TEST_F(WalkthroughTest, APressHeldAcrossASceneChangeIsForgotten)
{
    // The player presses during the ferry's narration and lets go in the jetty:
    // the scene change forgets the press, so the release does not walk her and
    // the jetty looks as it does when she has just arrived.
    const std::string script =
        "wait 1420\ntap 170 62\nwait 1000\ndown 228 100\nwait 540\nup 228 100\nwait 6\nshot jetty.png\n";
    GameRunResult run = Run(script);
    ASSERT_EQ(run.status, 0) << run.errorText;
    ExpectShotGolden("jetty.png", "walkthrough_jetty");
}
