// korvane2-tool help show on the built demo: the picture is the page as the
// game draws it over black, under the states asked for; pages that cannot be
// read and wrong command lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/scene/helpdocument.h"
#include "game/sound.h"
#include "kit/app.h"
#include "kit/display.h"
#include "qecore/qeallocator.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"
#include "support/files.h"
#include "tools/tool_run.h"

namespace fs = std::filesystem;

namespace {

// Checks the picture that the tool's "help show" writes against the same page drawn in this
// process by the game's own classes. Each test gets a fresh directory in which Tool runs the
// program, so a relative out.png lands there. DrawInProcess sets up the game's singletons, draws
// one page into a surface and takes the singletons down again, so one page's states do not reach
// the next. The second test covers refusals: status 1 for a page, game folder or output path that
// cannot be used, 2 for a malformed command line.
const std::string kDemo = std::string(K2_DEMO_DIR) + "/";

class HelpToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a driver that the environment already names; otherwise SDL's
        // dummy driver spares the test a sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string pattern = (fs::temp_directory_path() / "k2-help-tool-XXXXXX").string();
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Each call overwrites *err, so one string can serve several runs; it holds the last one's
    // messages.
    int Tool(const std::vector<std::string>& args, std::string* err = nullptr)
    {
        const ToolRun run = RunToolIn(dir, args);
        if (err)
            *err = run.err;
        return run.status;
    }

    // The page drawn in this process, as the divine eye draws it, over black.
    void DrawInProcess(const char* page, const char* states, KitSurface* out)
    {
        QeCore::Create();
        // Copies one char to one wchar_t, which gives the right path as long as it is plain ASCII.
        std::wstring base(kDemo.begin(), kDemo.end());
        QeCore::Instance()->SetBasePath(base.c_str());
        KitLaunchConfig launch;
        QeRendererKit renderer(launch);
        KitDisplay display;
        SurfaceCreate(&display.backBuffer, 320, 240);
        renderer.display = &display;
        Globals* globals = Globals::Instance();
        globals->MountPackage(0);
        globals->MountPackage(3);
        // Starts from the reset states; a null list leaves them so, to match a tool run without
        // --states.
        globals->ResetStates();
        if (states)
            globals->ApplyStates(states);
        std::string name = page;
        HelpDocument* document = QE_NEW(HelpDocument)(std::wstring(name.begin(), name.end()).c_str(), &renderer);
        ASSERT_TRUE(document->loaded);
        document->Draw();
        QeDelete(document);
        SurfaceCreate(out, 320, 240);
        // The pixels are copied out because the back buffer is freed next; the caller has to free
        // the copy.
        SurfaceBlt(out, 0, 0, &display.backBuffer, nullptr);
        SurfaceFree(&display.backBuffer);
        Inventory::Destroy();
        QeSound::Destroy();
        Globals::Destroy();
        QeCore::Destroy();
    }

    fs::path dir;
};

TEST_F(HelpToolTest, ShowDrawsThePageAsTheGameDoes)
{
    // args may name the page with or without ".ini" ("1" and "1.ini" are the same page), while
    // page is the full name that HelpDocument gets here.
    struct Case {
        std::vector<std::string> args;
        const char* page;
        const char* states;
    };
    const Case cases[] = {
        {{"help", "show", kDemo, "1.ini", "out.png"}, "1.ini", nullptr},
        {{"help", "show", kDemo, "1", "out.png", "--states", "11,20,42"}, "1.ini", "11,20,42"},
        {{"help", "show", kDemo, "2", "out.png", "--states", "80"}, "2.ini", "80"},
        {{"help", "show", kDemo, "101.ini", "out.png"}, "101.ini", nullptr},
    };
    for (const Case& c : cases) {
        std::string err;
        ASSERT_EQ(Tool(c.args, &err), 0) << c.page << ": " << err;
        // Each case writes the same out.png, so the status is asserted first: after a failed run
        // the previous case's picture would be compared.
        const std::string png = ReadWholeFile(dir / "out.png");
        KitSurface shown, expected;
        ASSERT_EQ(DisplayLoadSurface(nullptr, &shown, png.data(), uint32_t(png.size())), 0) << c.page;
        DrawInProcess(c.page, c.states, &expected);
        ASSERT_EQ(shown.width, 320);
        ASSERT_EQ(shown.height, 240);
        int32_t differ = 0;
        // Rows are found through each surface's own pitch, counted in pixels, as the two need not
        // agree. Counting the differences gives one failure per page instead of up to 76800 (320 x
        // 240).
        for (int32_t y = 0; y < 240; ++y)
            for (int32_t x = 0; x < 320; ++x)
                differ += shown.pixels[y * shown.pitch + x] != expected.pixels[y * expected.pitch + x];
        EXPECT_EQ(differ, 0) << c.page << " " << (c.states ? c.states : "");
        // Over black: the corner outside the page's frame.
        EXPECT_EQ(shown.pixels[0], 0) << c.page;
        SurfaceFree(&shown);
        SurfaceFree(&expected);
    }
}

TEST_F(HelpToolTest, PagesThatCannotBeShownAndWrongCommandLines)
{
    std::string err;
    EXPECT_EQ(Tool({"help", "show", kDemo, "9", "out.png"}, &err), 1);
    EXPECT_NE(err.find("page 9.ini is not in SCENE/Demo_Scenes.epk"), std::string::npos) << err;
    // Meaningful only while no earlier run in this test has succeeded: the directory starts empty,
    // so an out.png could come only from the refused page.
    EXPECT_FALSE(fs::exists(dir / "out.png"));
    EXPECT_EQ(Tool({"help", "show", (dir / "nothing").string(), "1", "out.png"}, &err), 1);
    EXPECT_NE(err.find("cannot be opened"), std::string::npos) << err;
    EXPECT_EQ(Tool({"help", "show", kDemo, "1", (dir / "no/such/dir/out.png").string()}, &err), 1);
    EXPECT_EQ(Tool({"help", "draw", kDemo, "1", "out.png"}, &err), 2);
    EXPECT_EQ(Tool({"help", "show", kDemo, "1"}, &err), 2);
    // "help" alone is still the tool's own help.
    EXPECT_EQ(Tool({"help"}), 0);
}

} // namespace
