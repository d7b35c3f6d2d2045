#pragma once
// SceneVideo: a video scene. It plays the MPEG stream "DATA\%05u.krv" of its
// scene number, centred on the screen, with an optional narration dialog drawn
// beneath the picture, and when the stream ends moves on to the scene its
// description names.
//
// Description keys after SceneType (case-insensitive; others are ignored):
//   Next         the scene that follows (StrToInt); without it, the scene itself
//   Dialog       the narration's dialog number (StrToInt)
//   ResetStates  "%u"; nonzero resets the game-state flags
//   SetStates    "%s"; applies the state list
//
// Update: the first fills the screen black (and draws the narration's first
// line, if any) and sets stage 2; the following ones clear the screen around
// the last picture, draw the narration and then pace, decode and copy the
// picture, so a picture drawn over a subtitle row wins. Once the stream has
// ended, the next update sets finished, nextScene = the following scene and
// stage 3. A file that does not open ends the scene at its second update.
//
// Narration: while a line is shown and the sound object reports it finished,
// the next line of the dialog is fetched (its voice or pause starts); when the
// dialog has no more lines the narration ends. Lines are wrapped to 302 pixels
// and drawn upwards from row 230 without a box; with effects off each wrapped
// line counts two seconds. The dialog starts from its first line every time
// the scene is built.
//
// Skip (Escape) ends the video where it is, exactly as the end of its stream
// does: the next update finishes the scene and moves on to the following one.
//
// Allocated under the name "SceneVideo"; the application destroys it, which
// closes the stream and stops every sound channel and the voice.
#include <cstdint>
#include <vector>

#include "game/scene/cscene.h"
#include "game/scene/mpegplayer.h"
#include "game/scene/subtitle.h"

struct KitDisplay;

class SceneVideo : public CScene {
public:
    // reader: positioned after the SceneType entry (copied into description);
    // renderer: gives the display, may be null (nothing is drawn then); models:
    // not used by video scenes.
    SceneVideo(uint32_t sceneNumber, KitIniReader* reader, QeRendererKit* renderer, QeMeshKit** models);
    ~SceneVideo() override;

    void Update() override;
    // The player skips the video: the stream counts as ended, and the narration
    // with it (its next showing starts from its first line).
    void Skip();

    KitDisplay* display = nullptr;      // the renderer's display; not owned
    MpegPlayer player;                  // the stream: file, chunk, decoder, decoding times
    bool streamOk = false;              // the file opened and still plays
    uint32_t followingScene = 0;        // the scene to build when the video ends
    int32_t dialogId = -1;              // narration dialog; -1 none, or ended
    char dialogText[8192] = {};         // the narration line shown

private:
    KitSurface* BackBuffer();
    // Fills the screen black except where the last picture lies (all of it
    // before the first picture), so subtitle lines never print over old ones.
    void ClearAroundPicture(KitSurface* back);
    void DrawNarration(KitSurface* back);
    // Rewinds the narration's dialog when it is the one being read.
    void RewindNarration();

    QeRendererKit* renderer = nullptr;
    std::vector<SubtitleLine> lines;    // the wrapped narration line, reused every update
    SubtitlePictures linePictures;      // its lines' pictures, kept while they show
};
