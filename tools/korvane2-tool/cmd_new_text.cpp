// The text files of a new game: its story (Lang.txt), its scene descriptions,
// help pages and options, build.sh, README.md and the test script that plays
// it to its end.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cmd_new.h"

namespace {

// Text files of the packages end their lines with CR LF, as the game's own do.
std::string Lines(const std::vector<std::string>& lines)
{
    // Each string gets its own CR LF, the last one included, so two lines give two line ends and
    // an empty list gives an empty text. The strings passed in must not end in a line break
    // themselves.
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Gives the four numbers in the order left, top, right, bottom with single blanks between them and
// none at either end, so callers add the blanks around it. The hall's key, for example, comes out
// as "123 165 147 177".
std::string Rect(const ScreenRect& r)
{
    return std::to_string(r.x1) + " " + std::to_string(r.y1) + " " + std::to_string(r.x2) + " " + std::to_string(r.y2);
}

// The decimal number as the descriptions and the test script write it. In a zone line its place
// decides its meaning: first the condition, then the flag to set.
std::string Flag(uint32_t flag)
{
    return std::to_string(flag);
}

// The minus sign turns a flag into the condition "not set yet". With the key's flag, 30, the text
// is "-30", and a zone with that condition drops out once the key has been taken.
std::string NotFlag(uint32_t flag)
{
    return "-" + std::to_string(flag);
}

// Writes the scene and help page descriptions. Their numbers tie them to other output: the dialog
// numbers must occur in StoryLines(), and scenes 10100 and 10200 need the levels and pictures of
// the same number that AddRooms() makes.
void AddDescriptions(NewGame* game)
{
    // The zones come from the same plans the rooms are drawn from, so moving the door or the key
    // in the room code moves the picture and its tap zone together.
    const RoomPlan& hall = HallPlan();
    const RoomPlan& study = StudyPlan();
    game->Add("scenes/90000.ini", Lines({
        "SceneType = 2",
        "; The intro (DATA/90000.krv, made by korvane2-tool new): the house on the hill",
        "; at dusk and the title. At start-up it ends in the main menu.",
        "Dialog = 900",
        "Next = 90500",
    }));
    // The rectangle "0 0 -1 -1" has its right and bottom edges before its left and top ones, so it
    // holds no pixel and no tap can land in it. The narration and the exit therefore run by
    // themselves. ResetStates belongs here because each new game passes through this card.
    game->Add("scenes/90500.ini", Lines({
        "SceneType = 4",
        "; The title card: New game starts here. IsAVideo first, so that the music",
        "; plays once and the heroine is placed at the hall's FirstSpawn.krv exit.",
        "IsAVideo = 1",
        "ResetStates = 1",
        "Music = m_card.wav",
        "; the narration starts at once; when it ends, the automatic exit leaves",
        "Dialog = 905 0 0 -1 -1 1 0",
        "Exit = 10100 -1 -1 -1 -1 1 0",
    }));
    // The exit's rectangle spans pixels 0 to 319 and 0 to 239, the whole screen. It relies on
    // 99999 staying unused: adding a scene with that number would lead the help page and the end
    // card there instead of to the menu.
    game->Add("scenes/90600.ini", Lines({
        "SceneType = 4",
        "; How to play (the menu's Help). A tap leaves to a scene that does not exist,",
        "; which brings the player back to the main menu and the parked game.",
        "Music = m_card.wav",
        "Dialog = 906 0 0 -1 -1 1 0",
        "Exit = 99999 0 0 319 239 1 0 ; no such scene: back to the main menu",
    }));
    // The remark and the object share one rectangle and one condition, so they vanish together
    // when flag 30 is set; only the object line sets it. The last two numbers place the sprite at
    // the rectangle's top left corner, 123 165, which is where AddHall() cropped it from the
    // background, so its floor joins the room's floor without a seam.
    game->Add("scenes/10100.ini", Lines({
        "SceneType = 0",
        "; The hall: the clock, the key on the floor (object 2) and the door to the",
        "; study (an exit of the level 10100.krv).",
        "Music = m_hall.wav",
        "Sound = 1 " + Rect(hall.clock) + " 1 0",
        "; both zones under the key react to one tap: her remark, then the key",
        "Dialog = 1001 " + Rect(hall.key) + " " + NotFlag(kFlagKeyTaken) + " 0",
        "Object = 2 " + Rect(hall.key) + " " + NotFlag(kFlagKeyTaken) + " " + Flag(kFlagKeyTaken) + " " +
            std::to_string(hall.key.x1) + " " + std::to_string(hall.key.y1),
    }));
    // The greeting and the topics lie on the same rectangle, and flag 11 keeps the greeting from
    // coming back. The last number of a topic line is the topic, 99 for the farewell at 330 250,
    // outside the 320 x 240 screen. Dropping object 2 on the gate sets flag 20, which ends both
    // gate zones here and meets the condition of the level's exit to 10900 that AddStudy() wrote.
    game->Add("scenes/10200.ini", Lines({
        "SceneType = 0",
        "; The study: the keeper (a conversation through the notebook), the gate that",
        "; the key opens (then the level's exit to 10900 holds) and the door back to",
        "; the hall (an exit of the level 10200.krv).",
        "Music = m_study.wav",
        "; the first tap on the keeper greets him and offers topics 1 and 2",
        "Dialog = 2001 " + Rect(study.keeper) + " " + NotFlag(kFlagGreeted) + " " + Flag(kFlagGreeted),
        "Dialog = 2010 " + Rect(study.keeper) + " 1 0 1",
        "Dialog = 2020 " + Rect(study.keeper) + " 1 0 2",
        "; the farewell lies off the screen: closing the notebook plays it",
        "Dialog = 2099 330 250 330 250 1 0 99",
        "Dialog = 2030 " + Rect(study.gate) + " " + NotFlag(kFlagGateOpen) + " 0",
        "Drop = 2 " + Rect(study.gate) + " " + NotFlag(kFlagGateOpen) + " " + Flag(kFlagGateOpen),
    }));
    game->Add("scenes/10900.ini", Lines({
        "SceneType = 4",
        "; The end card: the narration, then a tap goes back to the main menu.",
        "Music = m_end.wav",
        "Dialog = 1090 0 0 -1 -1 1 0",
        "Exit = 99999 0 0 319 239 1 0 ; no such scene: back to the main menu",
    }));

    // The two ticks hang on the flags that the hall's object line and the study's drop line set,
    // so the journal needs no state of its own. Their order follows the tasks read aloud in dialog
    // 9101: first the key, then the gate.
    game->Add("scenes/1.ini", Lines({
        "; The journal (object 1, always carried): the tasks, ticked as they are done",
        "; and read aloud; a link back to the hall; the cross closes the page.",
        "BACKGROUND = journal.png",
        "SPRITE = tick.png 48 88 " + Flag(kFlagKeyTaken),
        "SPRITE = tick.png 48 116 " + Flag(kFlagGateOpen),
        "DIALOG = 9101 70 84 270 136 1 0",
        "RETURNSCENE = 10100.ini 56 180 210 200 1 0",
        "RETURN = 268 22 296 46 1 0",
    }));
    // The file's number is the object's number: the hall's object line, the study's drop line and
    // the sprite spt_002.png use the same 2, and they have to change together.
    game->Add("scenes/2.ini", Lines({
        "; The key (object 2). A tap anywhere closes the page.",
        "BACKGROUND = key.png",
        "RETURN = 0 0 319 239 1 0",
    }));
}

// Writes one line of Lang.txt for each story line: dialog number, index within the dialog, voice
// name and text. The text comes last because it contains blanks.
void AddLanguage(NewGame* game)
{
    std::vector<std::string> lines;
    // Starting at dialog 0 works because no story line has that number, so the first line counts
    // as the start of a new dialog.
    uint32_t dialog = 0, value = 0;
    for (const StoryLine& line : StoryLines()) {
        // The index counts up while the dialog number stays the same and goes back to 0 when it
        // changes: the two lines of 1090 get 0 and 1, then 2001 starts at 0 again. Only the
        // previous line is compared, so a dialog's lines must stand next to each other in
        // StoryLines(); a split dialog would use index 0 twice.
        value = line.dialog == dialog ? value + 1 : 0;
        dialog = line.dialog;
        // The voice name is also the file name under root/DIALOG that AddSounds() writes, except
        // for names starting with '+', which get no file.
        lines.push_back(std::to_string(line.dialog) + " " + std::to_string(value) + " " + line.voice + " " +
                        StoryText(*game, line));
    }
    game->Add("lang/Lang.txt", Lines(lines));
    game->Add("root/Options.ini", Lines({"SoundVolume = 64", "MusicVolume = 48", "LeftWriter = 0"}));
}

// A word for the shell, in single quotes.
std::string ShellWord(const std::string& word)
{
    // Between single quotes the shell expands nothing, so blanks and dollar signs in a path stay
    // as they are. An empty word becomes two quotes, which the shell still takes as one argument.
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes the word, adds an escaped
    // quote and opens the word again: it's becomes 'it'\''s'.
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The order inside the script matters. The check for Demo_Scenes.epk must come before rm -rf,
// since it is what keeps a mistyped OUT from being deleted. The directories must exist before
// packing, root/ is then merged into them, and lint runs last on the complete result. With set -eu
// a failing step ends the build, so "built" is printed only after lint has succeeded.
void AddBuildScript(NewGame* game)
{
    game->Add("build.sh",
              "#!/bin/sh\n"
              "# Packs this game's sources into a data directory that korvane2 plays:\n"
              "#   ./build.sh [OUT]        OUT is ./game unless given\n"
              "# scenes/ -> OUT/SCENE/Demo_Scenes.epk, lang/ -> OUT/DATA/Demo_Lang.epk,\n"
              "# graphics/ -> OUT/DATA/Graphics.epk, root/ copied as it is, SAVE/ empty;\n"
              "# then korvane2-tool lint checks OUT, and the build fails on an error.\n"
              "# OUT is made anew each time (saved games and options of earlier plays go).\n"
              "# The tool: $KORVANE2_TOOL, else korvane2-tool on the PATH, else the one\n"
              "# that wrote this game.\n"
              "set -eu\n"
              "here=$(cd \"$(dirname \"$0\")\" && pwd)\n"
              "out=${1:-\"$here/game\"}\n"
              "tool=${KORVANE2_TOOL:-}\n"
              "if [ -z \"$tool\" ]; then\n"
              "  if command -v korvane2-tool >/dev/null 2>&1; then\n"
              "    tool=korvane2-tool\n"
              "  else\n"
              "    tool=" + ShellWord(game->toolPath) + "\n"
              "  fi\n"
              "fi\n"
              "# Only a directory this script made is replaced.\n"
              "if [ -e \"$out\" ] && [ ! -f \"$out/SCENE/Demo_Scenes.epk\" ]; then\n"
              "  echo \"build.sh: $out exists and is not a built game; not replacing it\" >&2\n"
              "  exit 1\n"
              "fi\n"
              "rm -rf \"$out\"\n"
              "mkdir -p \"$out/SCENE\" \"$out/DATA\" \"$out/SAVE\"\n"
              "\"$tool\" pack \"$here/scenes\" \"$out/SCENE/Demo_Scenes.epk\" --method lzw\n"
              "\"$tool\" pack \"$here/lang\" \"$out/DATA/Demo_Lang.epk\" --method lzw\n"
              "\"$tool\" pack \"$here/graphics\" \"$out/DATA/Graphics.epk\" --method lzw\n"
              "cp -R \"$here/root/.\" \"$out/\"\n"
              "\"$tool\" lint \"$out\"\n"
              "echo \"built $out\"\n");
}

// Frames of the headless run (16 ms each) that `seconds` take, with room to spare.
int32_t Frames(double seconds)
{
    // One second is 1000 / 16 = 62.5 frames, a quarter more makes 78.125, and 20 are added at the
    // end. Two seconds give 156.25, rounded up to 157, plus 20: 177 frames. Zero seconds still
    // give 20.
    return int32_t(std::ceil(seconds * 1000.0 / 16.0 * 1.25)) + 20;
}

// The frames a dialog's lines take.
int32_t DialogFrames(const NewGame& game, uint32_t dialog)
{
    // Adds up the seconds first, so the spare 20 frames are added once for the dialog and not for
    // each line. A voice such as "+1.5" stands for a pause of 1.5 seconds; other lines last as
    // long as the WAV that AddSounds() makes, because both ask VoiceSeconds() about the same text.
    // A dialog number without lines gives just the 20 frames, with no error.
    double seconds = 0;
    for (const StoryLine& line : StoryLines())
        if (line.dialog == dialog)
            seconds += line.voice[0] == '+' ? atof(line.voice + 1) : VoiceSeconds(StoryText(game, line));
    return Frames(seconds);
}

// The frames a walk of `steps` waypoints takes (a grid step is at most 70
// pixels; she walks about 55 pixels a second).
int32_t WalkFrames(int steps)
{
    // Three steps are 210 pixels, about 3.8 seconds, which Frames() turns into 319 frames.
    return Frames(steps * 70.0 / 55.0);
}

std::string Point2(int32_t x, int32_t y)
{
    return std::to_string(x) + " " + std::to_string(y);
}

// Plays the only path through the story, so a change to a dialog, a flag or a room's exit usually
// needs a matching change here.
void AddTestScript(NewGame* game)
{
    // Taps on things in the rooms are computed from the plans and follow them when they move. The
    // taps on the menu, the notebook and the bag are fixed pixels that depend on the engine's own
    // layout.
    const RoomPlan& hall = HallPlan();
    const RoomPlan& study = StudyPlan();
    // These are the waypoints where AddHall() puts the FirstSpawn.krv exit and AddStudy() puts the
    // 10100.krv exit. If an exit moves to another waypoint, the indices here must follow. The
    // first one lies at about (50.07, 207.1), so the script expects 50 207.
    const Point spawn = RoomWaypoint(0, 0), studyDoor = RoomWaypoint(2, 0);
    const NewGame& g = *game;
    auto wait = [](int32_t frames) { return "wait " + std::to_string(frames); };
    // An expect line looks at the game at that moment, so the wait before it must outlast the
    // walk, speech or scene change it checks. Waits built from DialogFrames() grow with the
    // story's text; the added 40 or 60 frames leave time for a change of scene. The steps build on
    // each other: without the key in the bag the drag does nothing, and without the drop the
    // gate's exit stays shut.
    std::vector<std::string> s = {
        "# Plays the game from its start to its end card, checking what each step",
        "# does. Run it with:  korvane2-tool test game tests/walkthrough.txt",
        "# Coordinates are screen pixels (320 x 240); a frame is 16 ms.",
        "",
        "# The intro video, then the main menu: New game.",
        wait(Frames(kIntroPictures / 30.0) + 40),
        "tap 170 62",
        "# The title card's narration; then its automatic exit to the hall, where",
        "# she stands at the level's FirstSpawn.krv exit.",
        wait(DialogFrames(g, 905) + 60),
        "expect scene 10100",
        "expect at " + Point2(int32_t(spawn.x), int32_t(spawn.y)) + " 3",
        "expect not-carried 2",
        "",
        "# The key on the floor: she walks there, remarks on it and takes it.",
        "tap " + Point2(CentreX(hall.key), CentreY(hall.key)),
        wait(WalkFrames(3) + DialogFrames(g, 1001)),
        "expect carried 2",
        "expect flag " + Flag(kFlagKeyTaken) + " 1",
        "",
        "# The door at the back: into the study, at the exit named after the hall.",
        "tap " + Point2(CentreX(hall.door), CentreY(hall.door)),
        wait(WalkFrames(5) + 60),
        "expect scene 10200",
        "expect at " + Point2(int32_t(studyDoor.x), int32_t(studyDoor.y)) + " 3",
        "",
        "# The keeper: the greeting, then the notebook offers two topics.",
        "tap " + Point2(CentreX(study.keeper), CentreY(study.keeper)),
        wait(WalkFrames(2) + DialogFrames(g, 2001)),
        "expect flag " + Flag(kFlagGreeted) + " 1",
        "# Topic 1, \"The gate\" (row 1 of the notebook), then topic 2, \"The key\".",
        "tap 47 30",
        "wait 20",
        "expect dialog",
        wait(DialogFrames(g, 2010)),
        "tap 47 50",
        wait(DialogFrames(g, 2020)),
        "# Beside the notebook: it closes and she says goodbye.",
        "tap 200 120",
        wait(DialogFrames(g, 2099)),
        "",
        "# Open the bag and drag the key (its second slot) onto the gate: it opens,",
        "# she walks through it, and the end card follows.",
        "tap 310 10",
        "wait 10",
        "down 96 16",
        "wait 2",
        "move 150 60",
        "wait 2",
        "move " + Point2(CentreX(study.gate), CentreY(study.gate)),
        "wait 2",
        "up " + Point2(CentreX(study.gate), CentreY(study.gate)),
        "wait 2",
        "expect flag " + Flag(kFlagGateOpen) + " 1",
        "expect not-carried 2",
        wait(WalkFrames(3) + 60),
        "expect scene 10900",
        "",
        "# The end card's narration; a tap goes back to the main menu.",
        wait(DialogFrames(g, 1090)),
        "tap 160 120",
        "wait 60",
    };
    // Plain LF line ends, unlike Lines(): the tests directory is not packed into the game.
    std::string text;
    for (const std::string& line : s)
        text += line + "\n";
    game->Add("tests/walkthrough.txt", text);
}

// Only the title is filled in. The scene numbers, the topics and the flags 11, 20 and 30 are
// written out as text, so changing a kFlag constant or a scene number means changing this page by
// hand.
void AddReadme(NewGame* game)
{
    game->Add("README.md",
              "# " + game->title + "\n\n"
              "A game for the Korvane 2 engine, made by `korvane2-tool new`. Everything here\n"
              "is yours to change; `build.sh` packs it into a data directory the game plays.\n\n"
              "## Build, check, test and play\n\n"
              "    ./build.sh                                      # packs into game/ and lints it\n"
              "    korvane2-tool test game tests/walkthrough.txt   # plays the game to its end, headless\n"
              "    korvane2 --data game                            # plays it in the window\n"
              "    korvane2-tool graph game | dot -Tsvg > graph.svg   # the scene graph\n\n"
              "## What is where\n\n"
              "| directory | what | packed into |\n"
              "|---|---|---|\n"
              "| `scenes/` | scene descriptions `NNNNN.ini`, help pages `N.ini`, levels `NNNNN.krv` | `SCENE/Demo_Scenes.epk` |\n"
              "| `lang/` | `Lang.txt`, every line of dialog | `DATA/Demo_Lang.epk` |\n"
              "| `graphics/` | every picture and `font.bmp` | `DATA/Graphics.epk` |\n"
              "| `root/` | music and effects (`MUSIC/`), voices (`DIALOG/`), the intro video (`DATA/90000.krv`), `MainMenu.wav`, `Options.ini`, the window's `icon.png`, the heroine's meshes and textures | copied as they are |\n"
              "| `tests/` | headless scripts with `expect` lines, for `korvane2-tool test` | |\n\n"
              "## The game\n\n"
              "| scene | what | leads to |\n"
              "|---|---|---|\n"
              "| 90000 | the intro video (`SceneType 2`) | the main menu |\n"
              "| 90500 | the title card: New game starts here | 10100 (automatic exit after the narration) |\n"
              "| 90600 | how to play (the menu's Help) | 99999, no such scene: back to the menu |\n"
              "| 10100 | the hall: the key (object 2), the clock (effect 1) | 10200 (the door, a level exit) |\n"
              "| 10200 | the study: the keeper (topics 1, 2 and 99), the gate | 10100 (the door), 10900 (the gate, once flag 20 is set) |\n"
              "| 10900 | the end card | 99999: back to the menu |\n\n"
              "Flags: 11 the keeper has greeted her, 20 the gate is open (the key dropped on it),\n"
              "30 the key has been taken. Help pages: `1.ini` the journal (always carried),\n"
              "`2.ini` the key.\n\n"
              "The pictures, sounds and the intro video were made by the tool; replace them\n"
              "with your own (the sizes and places are in the engine's `docs/authors.md`).\n"
              "The heroine (`Maren_anim.Qem`, `Maren_3.Qem`, `ma_Skin_Travel.png`,\n"
              "`ma_Skin_Normal.png`) and `font.bmp` are the Korvane 2 demo's, built into the\n"
              "tool: replace them too when your game has its own.\n");
}

} // namespace

// The one source of the story: AddLanguage() writes the subtitles from it, AddSounds() the voices
// and DialogFrames() the test's waits, so an edited line stays in step in all three. The table is
// built at the first call and lives until the program ends, so the reference stays valid.
const std::vector<StoryLine>& StoryLines()
{
    // The fields are dialog, voice, speaker and text. Lines of one dialog stand together in the
    // order they are spoken, and a voice name must not occur twice, since it names a file. The
    // speaker sets the pitch in Voice(): 118 Hz for "keeper", 165 for "narrator" and 225 for other
    // names, so a misspelt speaker gets the heroine's pitch.
    static const std::vector<StoryLine> lines = {
        {900, "d0900_01", "narrator", "Welcome to %TITLE%."},
        {905, "d0905_01", "narrator", "A house on the hill, and a gate that has been shut for years."},
        {905, "d0905_02", "narrator", "Tonight, someone is going to open it."},
        {906, "d0906_01", "narrator", "Tap the floor and she walks there. Tap people and things to use them."},
        {906, "d0906_02", "narrator", "The tab at the top right opens the bag. Drag an object onto the scene to use it."},
        {906, "d0906_03", "narrator", "Tap anywhere to go back to the menu."},
        {1001, "d1001_01", "her", "A key, lying on the floor. I'll take it."},
        {1090, "d1090_01", "narrator", "The gate swings open, and the night is hers."},
        {1090, "d1090_02", "narrator", "That is the end of %TITLE%. For now."},
        {2001, "d2001_01", "keeper", "Good evening. I keep this house. Ask me what you like."},
        {2010, "d2010_01", "her", "What is behind the gate?"},
        {2010, "d2010_02", "keeper", "The way out. It has been locked for years."},
        {2020, "d2020_01", "her", "Have you seen a key?"},
        {2020, "d2020_02", "keeper", "I lost one in the hall. Try it on the gate."},
        {2030, "d2030_01", "her", "The gate is locked."},
        {2099, "d2099_01", "her", "Goodbye for now."},
        {2099, "d2099_02", "keeper", "Come back any time."},
        {9101, "d9101_01", "her", "Find the key. Open the gate."},
    };
    return lines;
}

// Subtitles, voices and waits must all take the text from here and not from line.text, or their
// lengths would differ as soon as a line contains the title.
std::string StoryText(const NewGame& game, const StoryLine& line)
{
    std::string text = line.text;
    // Only the first %TITLE% is replaced, so a line can carry the title once. The 7 below is the
    // length of that marker and has to change with it.
    const size_t at = text.find("%TITLE%");
    if (at != std::string::npos)
        text.replace(at, 7, game.titleText);
    return text;
}

// The title, titleText and toolPath of the game must be set before this call, because they are
// copied into the files here. The five steps write different files and do not read each other's
// output.
void AddTexts(NewGame* game)
{
    AddDescriptions(game);
    AddLanguage(game);
    AddBuildScript(game);
    AddTestScript(game);
    AddReadme(game);
}
