#pragma once
// Notebook: the conversation topics the heroine can bring up.
//
// 128 topic entries, numbered 0-127, each with a title picture
// ("note_%03u.png") and an `offered` flag. The offered entries are listed from
// the top in increasing number, row k at (4, 20 + 20 * k), over the panel
// picture drawn at (0, 0) clipped to 94 x 180. A press at (x, y) inside the
// panel (x <= 94, y <= 180) selects row (y - 20) / 20, computed unsigned, so a
// press above y = 20 names a huge row and selects nothing. The game scene does
// the pressing (a press outside closes it and asks for topic 99, the farewell).
//
// A process-wide singleton, created on first use under "Notebook" and freed by
// Destroy at the application's exit.
#include <cstdint>

#include "kit/alpha_spans.h"
#include "kit/surface.h"

struct KitDisplay;

class Notebook {
public:
    static constexpr uint32_t kTopics = 128;
    // The topic a press outside the open notebook starts: the farewell.
    static constexpr int32_t kFarewellTopic = 99;
    // Row k is drawn at y = kRowTop + kRowHeight * k; a press at y in the panel
    // names row (y - kRowTop) / kRowHeight.
    static constexpr int32_t kRowTop = 20;
    static constexpr int32_t kRowHeight = 20;
    // A topic's title: its top-left kTitleWidth x kTitleHeight is drawn.
    static constexpr int32_t kTitleWidth = 94;
    static constexpr int32_t kTitleHeight = 24;

    struct Entry {
        bool offered = false;
        KitAlphaSurface title;    // 94 x 24 used
        KitAlphaSpans titleSpans; // where it shows, found when loaded
    };

    static Notebook* Instance();
    static void Destroy();

    void Open() { closed = false; }
    void Close() { closed = true; }
    void Toggle();
    bool IsClosed() const { return closed; }
    // Offers topic n; a number of 128 or more names no entry and is ignored.
    void Offer(uint32_t n);
    // No topic offered.
    void Clear();
    // The topic shown in that row, or -1 when fewer topics are offered.
    int32_t EntryAtRow(uint32_t row) const;
    // Loads every picture not loaded yet (the start-up does, so that no frame
    // of play decodes them).
    void LoadPictures();
    // Frees every picture and loads them again (the data was reloaded).
    void ReloadPictures();
    // Once per frame from the game scene; a notebook with no offered topic closes
    // itself instead of drawing. The pictures are loaded once each, when first
    // drawn, and while the notebook is closed one a frame ahead of need (the
    // panel, then the titles in order) in frames that load nothing else, so
    // that no frame decodes them all or adds one to another load.
    void Draw(KitDisplay* display);

    KitRect panelRect = {0, 0, 94, 180};
    bool closed = true;
    bool justToggled = false;     // the application's pen-up handler consumes it
    KitAlphaSurface background;
    KitAlphaSpans backgroundSpans;  // where the panel shows, found when loaded
    Entry entries[kTopics];

    Notebook(const Notebook&) = delete;
    Notebook& operator=(const Notebook&) = delete;

private:
    // Loads picture k (a topic's title, or the panel for kTopics) unless it was
    // tried before; whether it was decoded now.
    bool LoadPicture(uint32_t k);
    // Frees every picture and its spans.
    void FreePictures();
    // Loads pictures from nextToLoad on, up to the first that is decoded.
    void LoadAhead();

    uint64_t loaded[(kTopics + 64) / 64] = {};   // the pictures tried, by LoadPicture's k
    uint32_t nextToLoad = 0;

    template <class T>
    friend void QeDelete(T* object);
    Notebook() = default;
    ~Notebook();
};
