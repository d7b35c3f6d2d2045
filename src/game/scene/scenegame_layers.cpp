// SceneGame's frame: the layers, from the background up to the cursors.
#include "game/globals.h"
#include "game/player/divineeye.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/scenegame.h"
#include "game/sound.h"
#include "kit/display.h"

void SceneGame::Update()
{
    if (stage < 2) {
        ++stage;
        return;
    }
    if (pendingEffect != 0) {
        if (QeSound* sound = QeSound::Instance())
            sound->PlayEffect(pendingEffect);
        pendingEffect = 0;
    }
    if (!display)
        return;
    KitSurface* back = &display->backBuffer;
    SurfaceBlt(back, 0, 0, &background, &clipRect);
    Globals* globals = Globals::Instance();
    for (sprite_t* s = sprites; s; s = s->next)
        if (globals && globals->TestStates(s->condition))
            SurfaceBlt(back, int32_t(s->x), int32_t(s->y), &s->image, &clipRect);
    if (animPlaying)
        UpdateAnimation();
}

void SceneGame::Draw()
{
    if (stage != 2 || !display)
        return;
    KitSurface* back = &display->backBuffer;
    SurfaceBltAlphaSpans(back, 0, 0, &foreground, &foregroundSpans, &clipRect);
    if (OneShotAnimation())
        return; // a one-shot animation hides the interface
    // While the divine eye shows a page the scene's dialog waits: the page may
    // run a dialog of its own, and both would fetch lines from the one table.
    DivineEye* eye = DivineEye::Instance();
    if (dialogId >= 0 && !(eye && eye->mode == 2))
        DrawDialog();
    if (Notebook* notebook = Notebook::Instance())
        notebook->Draw(display);
    Inventory* inventory = Inventory::Instance();
    if (interfaceEnabled && inventory)
        inventory->Draw(display);
    if (object_t* dragged = DraggedObject()) {
        inventory->LoadObjectImage(dragged);
        SurfaceBltAlpha(back, dragX, dragY, &dragged->image, nullptr);
        if (interfaceEnabled) {
            if (dropMatch)
                inventory->DrawActionCursor(display, dragX, dragY);
            else if (dropHover)
                inventory->DrawBrokenCursor(display, dragX, dragY);
        }
    }
    if (eye)
        eye->Draw();
}
