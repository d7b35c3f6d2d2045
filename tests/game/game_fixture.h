#pragma once
// A small game data directory built in the test: the scene package (descriptions
// and levels) and the graphics package (pictures made of flat colours), mounted
// through Globals, with a renderer whose pen position the test sets and a
// 320 x 240 display to draw on. Every singleton the game creates is destroyed
// after each test, so each test starts from a fresh game.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/app.h"
#include "kit/display.h"
#include "game/scene/scenedescription.h"
#include "qerendererkit/qerendererkit.h"
#include "support/temp_dir.h"

class CScene;
class QeMeshKit;
class SceneGame;

// A short silent mono 16-bit WAV file.
std::string SilentWav();
// Writes bytes to a file below the data directory (folders are created).
void WriteFile(const std::string& path, const std::string& bytes);
// A width x height picture of one colour (0x00BBGGRR), as PNG bytes.
std::string FlatPng(int32_t width, int32_t height, uint32_t color);
// A 32-bit BMP with alpha: `color` opaque inside `opaque` (right and bottom
// exclusive), fully transparent black elsewhere.
std::string AlphaBmp(int32_t width, int32_t height, uint32_t color, KitRect opaque);
// A level file of 800 x 600 level space (flat corners) with the exits ("x y
// radius \"target\" flag value condition" each) and `waypoints` waypoints in a
// row at y 100, unconnected.
std::string LevelText(const std::vector<std::string>& exits, int waypoints);
// Deletes *scene (when not null; then nulls it) and destroys every singleton the
// game creates, Globals last, so that the next test starts from a fresh game.
void DestroyGame(SceneGame** scene);
// Compares the surface with the golden picture tests/data/<name>.png to the
// pixel; with K2_UPDATE_GOLDENS=1 in the environment writes it instead.
void ExpectGolden(const KitSurface& surface, const std::string& name);

class GameFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Writes the packages (entry name -> bytes) and mounts them. Names of the
    // scene package are given as the game looks them up ("10410.ini", "10410.krv").
    void Mount(const std::map<std::string, std::string>& scenes,
               const std::map<std::string, std::string>& graphics = {});
    // A description "SceneType = type" followed by the lines, CR LF ended.
    static std::string Description(int type, const std::vector<std::string>& lines);
    // Builds scene n through CreateScene; the fixture owns it (Scene()).
    SceneGame* Build(uint32_t n, QeMeshKit** models = nullptr);
    SceneGame* Scene() const { return scene; }
    // Runs Update twice so that the scene is running (stage 2).
    void Start();

    // Pen events at (x, y), as the application forwards them.
    void Down(int32_t x, int32_t y);
    void Move(int32_t x, int32_t y);
    void Up(int32_t x, int32_t y);

    // The zones of the scene in list order.
    std::vector<const zone_t*> Zones() const;
    // Game-state flags.
    bool Flag(int32_t n) const;
    void SetFlags(const char* list);

    TempDir temp;                     // removed with everything in it after the test
    std::string dir;                  // temp's path, ending with '/'
    KitLaunchConfig launch;
    std::unique_ptr<QeRendererKit> renderer;
    KitDisplay display;
    SceneGame* scene = nullptr;
};
