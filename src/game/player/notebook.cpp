/*
 * Lists the offered topics over a panel and spreads the decoding of their pictures over many
 * frames. LoadPicture is the one gate for loading: it marks each picture as tried, so Draw,
 * LoadAhead and LoadPictures can all ask for the same one without decoding it twice. While the
 * notebook is closed, Draw only loads ahead; while open, it loads what it is about to show.
 */
#include "game/player/notebook.h"

#include <cstdio>

#include "game/scene/picture.h"
#include "kit/display.h"
#include "kit/framestats.h"
#include "qecore/qeallocator.h"

namespace {

Notebook* gNotebook = nullptr;

const KitRect kTitleRect = {0, 0, Notebook::kTitleWidth, Notebook::kTitleHeight};

} // namespace

Notebook* Notebook::Instance()
{
    if (!gNotebook)
        gNotebook = QE_NEW(Notebook)();
    return gNotebook;
}

void Notebook::Destroy()
{
    QeDelete(gNotebook);
    gNotebook = nullptr;
}

Notebook::~Notebook()
{
    FreePictures();
}

void Notebook::FreePictures()
{
    AlphaSurfaceFree(&background);
    AlphaSpansFree(&backgroundSpans);
    for (Entry& e : entries) {
        AlphaSurfaceFree(&e.title);
        AlphaSpansFree(&e.titleSpans);
    }
}

void Notebook::Toggle()
{
    closed = !closed;
    justToggled = true;
}

void Notebook::Offer(uint32_t n)
{
    if (n < kTopics)
        entries[n].offered = true;
}

void Notebook::Clear()
{
    for (Entry& e : entries)
        e.offered = false;
}

// Rows count offered topics only: with 3 and 7 offered, row 0 is 3, row 1 is 7 and row 2 gives -1.
int32_t Notebook::EntryAtRow(uint32_t row) const
{
    uint32_t k = 0;
    for (uint32_t n = 0; n < kTopics; ++n) {
        if (!entries[n].offered)
            continue;
        if (k == row)
            return int32_t(n);
        ++k;
    }
    return -1;
}

bool Notebook::LoadPicture(uint32_t k)
{
    if (k > kTopics || (loaded[k / 64] >> (k % 64)) & 1)
        return false;
    // Marked before decoding, so a picture that fails is not tried again until ReloadPictures
    // clears the bits. The panel, number 128, is bit 0 of the third word.
    loaded[k / 64] |= uint64_t(1) << (k % 64);
    if (k == kTopics) {
        const bool decoded = PictureLoad("note_notebook.png", &background, kScenePictureLimit, DATA_NEEDED);
        AlphaSpansMake(&backgroundSpans, &background);
        return decoded;
    }
    char name[32];
    snprintf(name, sizeof name, "note_%03u.png", k);
    const bool decoded = PictureLoad(name, &entries[k].title, kTitlePictureLimit, DATA_PROBED);
    AlphaSpansMake(&entries[k].titleSpans, &entries[k].title);
    return decoded;
}

void Notebook::LoadAhead()
{
    if (KitFrameHasLoaded())
        return;   // the frame has loaded enough (a voice, a scene)
    // The panel first, then the titles in order.
    while (nextToLoad <= kTopics) {
        // Step 0 is the panel, step 1 topic 0 and step 128 topic 127.
        const uint32_t k = nextToLoad == 0 ? kTopics : nextToLoad - 1;
        ++nextToLoad;
        // A picture already tried, or one that fails to decode, does not end the search; the next
        // is tried in the same frame.
        if (LoadPicture(k))
            return;
    }
}

void Notebook::LoadPictures()
{
    for (uint32_t k = 0; k <= kTopics; ++k)
        LoadPicture(k);
    nextToLoad = kTopics + 1;
}

void Notebook::ReloadPictures()
{
    FreePictures();
    // Without clearing these, LoadPicture would take every freed picture as already tried and
    // leave it empty.
    for (uint64_t& bits : loaded)
        bits = 0;
    LoadPictures();
}

void Notebook::Draw(KitDisplay* display)
{
    if (closed) {
        LoadAhead();
        return;
    }
    if (EntryAtRow(0) < 0) {
        closed = true;
        return;
    }
    LoadPicture(kTopics);
    SurfaceBltAlphaSpans(&display->backBuffer, 0, 0, &background, &backgroundSpans, &panelRect);
    // k counts the rows drawn, n the topics, which keeps the rows in step with EntryAtRow: the
    // third offered topic is at y = 60.
    int32_t k = 0;
    for (uint32_t n = 0; n < kTopics; ++n) {
        if (!entries[n].offered)
            continue;
        LoadPicture(n);
        SurfaceBltAlphaSpans(&display->backBuffer, 4, kRowTop + kRowHeight * k, &entries[n].title,
                             &entries[n].titleSpans, &kTitleRect);
        ++k;
    }
}
