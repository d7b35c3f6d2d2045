// The divine eye in play, headless: after the walkthrough's first steps the
// player opens the bag in the yard, points the eye at Tobias and at the
// storehouse door, opens the journal's page, follows its link to the map,
// closes it, and then lets the eye go over an empty slot and over the matches,
// whose page cannot be read.
#include "e2e/e2e_fixture.h"

namespace {

const char kScript[] =
    "wait 1420\n"
    "tap 170 62\n"      // New game: the ferry, then the jetty
    "wait 1546\n"
    "tap 30 128\n"      // the matches
    "wait 806\n"
    "tap 304 228\n"     // up to the yard
    "wait 460\n"
    "tap 310 10\n"      // open the bag
    "wait 10\n"
    "down 16 24\n"      // the eye
    "wait 2\n"
    "move 104 110\n"    // over Tobias
    "wait 2\n"
    "shot eye_tobias.png\n"
    "move 285 150\n"    // over the storehouse door, a level exit
    "wait 2\n"
    "shot eye_exit.png\n"
    "move 64 16\n"
    "wait 2\n"
    "up 64 16\n"        // released over the journal: its page
    "wait 2\n"
    "shot eye_journal.png\n"
    "tap 258 200\n"     // "page 2 >": the map
    "wait 2\n"
    "shot eye_map.png\n"
    "tap 282 34\n"      // the cross
    "wait 2\n"
    "shot eye_closed.png\n"
    "tap 310 10\n"      // the bag again (the page closed it)
    "wait 10\n"
    "down 16 24\n"
    "wait 2\n"
    "move 130 16\n"
    "wait 2\n"
    "up 130 16\n"       // an empty slot: the eye goes off
    "wait 2\n"
    "shot eye_empty_slot.png\n"
    "down 16 24\n"
    "wait 2\n"
    "move 96 16\n"
    "wait 2\n"
    "up 96 16\n"        // the matches, whose page is unreadable: off
    "wait 2\n"
    "shot eye_no_page.png\n"
    "tap 160 200\n"     // and the scene takes taps again: she walks there
    "wait 60\n"
    "shot eye_walk.png\n";

} // namespace

class DivineEyeInPlay : public GameRunTest {};

TEST_F(DivineEyeInPlay, PointsOpensFollowsAndCloses)
{
    ReplaceEntry("SCENE/Demo_Scenes.epk", "4.ini", "");
    GameRunResult run = Run(kScript);
    ASSERT_EQ(run.status, 0) << run.errorText;
    for (const char* shot : {"eye_tobias", "eye_exit", "eye_journal", "eye_map", "eye_closed", "eye_empty_slot",
                             "eye_no_page", "eye_walk"})
        ExpectShotGolden(std::string(shot) + ".png", shot);

}
