// HelpDocument: reading a page script, drawing the page and its dialog, taps.
#include "game/scene/helpdocument.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/scene/dialog.h"
#include "game/scene/picture.h"
#include "game/scene/scenepath.h"
#include "game/scene/valuescan.h"
#include "game/sound.h"
#include "kit/display.h"
#include "kit/ini.h"
#include "kit/path.h"
#include "kit/refusal.h"
#include "kit/text.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"

namespace {

// Turns a page script into a background, sprites and tap areas, then draws them and answers
// releases. Each key and value pair goes through HelpLineParse, which fills a HelpLine without
// touching the page; AddLine then loads what the line names and stores the result. Draw and
// OnPenUp work on that stored state, and Clear empties it before a load and when an area closes
// the page. A dialog spans both paths: OnPenUp starts it, while drawing its subtitle carries it on
// and ends it.
struct KeyName {
    const char* name;
    HelpKey key;
};

// Searched both ways, by name in HelpLineParse and by key in HelpKeyName. A new key needs an entry
// here as well as a case in HelpLineParse, or its lines stay unknown.
const KeyName kKeys[] = {
    {"BACKGROUND", HELP_KEY_BACKGROUND}, {"SPRITE", HELP_KEY_SPRITE}, {"CLICK", HELP_KEY_CLICK},
    {"DIALOG", HELP_KEY_DIALOG},         {"SOUND", HELP_KEY_SOUND},   {"RETURN", HELP_KEY_RETURN},
    {"SCENE", HELP_KEY_SCENE},           {"RETURNSCENE", HELP_KEY_RETURNSCENE},
};

// A word of any length (a picture or file name, built into a path later).
bool GrowableWord(ValueScan* scan, const char* value, std::string* out)
{
    // A word cannot be longer than the value it stands in, so this buffer holds it whole and a
    // long file name does not get the line refused.
    std::vector<char> buffer(strlen(value) + 1);
    if (!scan->Word(buffer.data(), buffer.size()))
        return false;
    *out = buffer.data();
    return true;
}

// "X1 Y1 X2 Y2 CONDITION STATES"; fields that are missing keep their defaults.
void ReadArea(ValueScan* scan, help_record_t* record)
{
    // The scan moves through the value as it reads, so the order of these calls is the order of
    // the fields in the script.
    scan->Unsigned(&record->x1);
    scan->Unsigned(&record->y1);
    scan->Unsigned(&record->x2);
    scan->Unsigned(&record->y2);
    scan->Word(record->condition, sizeof record->condition);
    scan->Word(record->states, sizeof record->states);
}

} // namespace

const char* HelpKeyName(HelpKey key)
{
    for (const KeyName& k : kKeys)
        if (k.key == key)
            return k.name;
    return nullptr;
}

bool HelpLineParse(const char* key, const char* value, const char* previousName, HelpLine* out)
{
    *out = HelpLine();
    if (!value)
        value = "";
    // A null key matches nothing and stays HELP_KEY_UNKNOWN; the line then fails without refused
    // set, and ReadScript skips it without a message.
    for (const KeyName& k : kKeys)
        if (key && StrEqual(key, k.name, true))
            out->key = k.key;
    help_record_t& record = out->record;
    // Set before the scan, so a name read later replaces it. CLICK, RETURN and SOUND lines carry
    // it on unchanged: SCENE A, a CLICK, then a SCENE with an empty value gives A again.
    if (previousName)
        StrCopy(record.name, previousName, sizeof record.name);
    ValueScan scan(value);
    switch (out->key) {
    case HELP_KEY_UNKNOWN:
        return false;
    case HELP_KEY_BACKGROUND:
        // Takes the value whole, spaces included, and bypasses the scan, so a background line is
        // never refused for its length.
        out->picture = value;
        out->hasPicture = true;
        out->fields = *value ? 1 : 0;
        return true;
    case HELP_KEY_SPRITE:
        out->hasPicture = GrowableWord(&scan, value, &out->picture);
        scan.Unsigned(&out->sprite.x);
        scan.Unsigned(&out->sprite.y);
        scan.Word(out->sprite.condition, sizeof out->sprite.condition);
        break;
    case HELP_KEY_CLICK:
    case HELP_KEY_RETURN:
        record.type = out->key == HELP_KEY_CLICK ? HELP_CLICK : HELP_RETURN;
        ReadArea(&scan, &record);
        break;
    case HELP_KEY_DIALOG:
        record.type = HELP_DIALOG;
        scan.Unsigned(&record.number);
        ReadArea(&scan, &record);
        // The number becomes the name handed to the next line: after DIALOG 7, a SCENE without a
        // name asks for page "7".
        snprintf(record.name, sizeof record.name, "%d", int32_t(record.number));
        break;
    case HELP_KEY_SOUND:
        record.type = HELP_SOUND;
        out->hasPicture = GrowableWord(&scan, value, &out->picture);
        ReadArea(&scan, &record);
        break;
    case HELP_KEY_SCENE:
    case HELP_KEY_RETURNSCENE:
        record.type = out->key == HELP_KEY_SCENE ? HELP_SCENE : HELP_RETURNSCENE;
        scan.Word(record.name, sizeof record.name);
        ReadArea(&scan, &record);
        break;
    }
    out->fields = scan.Count();
    out->refused = scan.Overflowed();
    return !out->refused;
}

HelpDocument::HelpDocument(const wchar_t* name, QeRendererKit* kit)
{
    Load(name, kit);
    // Clear leaves returnScene alone so that it outlives a page closed by RETURNSCENE; a new
    // document therefore empties it here.
    returnScene.clear();
}

HelpDocument::~HelpDocument()
{
    Clear();
}

void HelpDocument::Clear()
{
    spriteCount = 0;
    spritePixels = 0;
    loaded = false;
    renderer = nullptr;
    dialogActive = false;
    AlphaSurfaceFree(&background);
    records.clear();
    // Goes over all the slots, not just the first spriteCount, which is already zero by now.
    for (help_sprite_t& sprite : sprites)
        SurfaceFree(&sprite.image);
}

void HelpDocument::Load(const wchar_t* name, QeRendererKit* kit, DataNeed need)
{
    Clear();
    renderer = kit;
    if (Inventory* inventory = Inventory::Instance())
        inventory->Close();
    Globals* globals = Globals::Instance();
    pageFile = EntryFileName(GLOBALS_SLOT_SCENE, KitNarrow(name).c_str());
    if (!globals || !globals->LoadEntry(KitNarrow(name).c_str(), GLOBALS_SLOT_SCENE, kHelpPageLimit, need))
        return;
    const PackageSlot& slot = globals->packages[GLOBALS_SLOT_SCENE];
    ReadScript(slot.data, slot.size);
    // The slot's bytes are needed only while ReadScript runs, as the areas keep their own copies
    // of the words.
    globals->ReleaseEntry(GLOBALS_SLOT_SCENE);
}

void HelpDocument::LoadFromMemory(const void* text, size_t size, QeRendererKit* kit)
{
    Clear();
    renderer = kit;
    if (Inventory* inventory = Inventory::Instance())
        inventory->Close();
    pageFile = "(a help page)";
    ReadScript(text, size);
}

void HelpDocument::ReadScript(const void* text, size_t size)
{
    KitIniReader reader;
    if (IniOpenMemory(&reader, text, size) != 0)
        return;
    char key[KIT_INI_TEXT_MAX + 1], value[KIT_INI_TEXT_MAX + 1];
    HelpLine line;
    // Names carry over from line to line within one script, not from the page shown before.
    lastName.clear();
    while (IniReadPair(&reader, key, sizeof key, value, sizeof value)) {
        if (!HelpLineParse(key, value, lastName.c_str(), &line)) {
            if (line.refused)
                KitRefuseFileF(pageFile.c_str(), "a line dropped: a word longer than 63 characters in \"%s = %s\"",
                               key, value);
            continue;
        }
        AddLine(line);
        // Refused and unknown lines never get here, so the last good name survives them.
        if (line.key != HELP_KEY_BACKGROUND && line.key != HELP_KEY_SPRITE)
            lastName = line.record.name;
    }
    // Means that the script could be opened, not that its lines were usable: a page whose lines
    // were all refused still counts as loaded.
    loaded = true;
    IniClose(&reader);
}

void HelpDocument::AddLine(const HelpLine& line)
{
    switch (line.key) {
    case HELP_KEY_BACKGROUND:
        PictureLoad(("zoom_" + line.picture).c_str(), &background, kScenePictureLimit, DATA_NEEDED);
        return;
    case HELP_KEY_SPRITE: {
        if (spriteCount >= kHelpSpriteSlots || !line.hasPicture)
            return; // the slots are full: the rest of the sprites are ignored
        help_sprite_t& slot = sprites[spriteCount];
        slot.x = line.sprite.x;
        slot.y = line.sprite.y;
        memcpy(slot.condition, line.sprite.condition, sizeof slot.condition);
        const std::string name = "spt_" + line.picture;
        // The count rises only when both steps succeed. If the sprite for slot 3 fails, the next
        // SPRITE line uses slot 3 again, and Draw never reaches a failed one.
        if (PictureLoad(name.c_str(), &slot.image, kScenePictureLimit, DATA_NEEDED) &&
            SpriteWithinBudget(name.c_str(), &slot.image, &spritePixels))
            ++spriteCount;
        return;
    }
    case HELP_KEY_SOUND: {
        QeSound* sound = QeSound::Instance();
        // Room for BasePath, "\MUSIC\" and the name: a name of any length fits.
        const QeCore* core = QeCore::Instance();
        // The 8 is seven characters of "\MUSIC\" plus the terminator: a base path of 10 and a name
        // of 8 need 10 + 7 + 8 + 1 = 26.
        std::vector<wchar_t> path((core ? wcslen(core->BasePath()) : 0) + line.picture.size() + 8);
        if (!line.hasPicture || !sound || !SceneMusicPath(path.data(), path.size(), line.picture.c_str()))
            return;
        int32_t effect = sound->LoadEffect(path.data());
        // Dropping the area here means PlayEffect is only ever given a slot number within range.
        if (effect < 1 || effect > QeSound::EFFECT_SLOTS)
            return;
        records.push_back(line.record);
        records.back().number = uint32_t(effect);
        return;
    }
    case HELP_KEY_UNKNOWN:
        return;
    default:
        records.push_back(line.record);
        return;
    }
}

void HelpDocument::Draw()
{
    KitDisplay* display = renderer && loaded ? renderer->Display() : nullptr;
    if (!display)
        return;
    KitSurface* back = &display->backBuffer;
    // Painting order is stacking order: background, sprites in script order with later ones on
    // top, then the subtitle.
    SurfaceBltAlpha(back, 0, 0, &background, nullptr);
    Globals* globals = Globals::Instance();
    for (uint32_t i = 0; i < spriteCount; ++i)
        if (globals && globals->TestStates(sprites[i].condition))
            SurfaceBlt(back, int32_t(sprites[i].x), int32_t(sprites[i].y), &sprites[i].image, nullptr);
    if (dialogActive)
        DrawSubtitles(back);
}

void HelpDocument::OnPenDown(uint32_t, uint32_t) {}

int32_t HelpDocument::OnPenUp(uint32_t x, uint32_t y)
{
    if (dialogActive) {
        if (y >= kHelpSkipTop)
            if (QeSound* sound = QeSound::Instance())
                sound->SkipVoice();
        return 0;
    }
    Globals* globals = Globals::Instance();
    if (!globals)
        return 0;
    // By index: a SCENE area replaces the records, and the scan goes on with the
    // next index over the new page's.
    for (size_t i = 0; i < records.size(); ++i) {
        // A copy, because Load and Clear empty the vector while this area is still being handled.
        const help_record_t record = records[i];
        // An area from 10 to 20 takes both 10 and 20. One without coordinates still takes the
        // pixel (0, 0).
        if (x < record.x1 || x > record.x2 || y < record.y1 || y > record.y2 || !globals->TestStates(record.condition))
            continue;
        // Applied before the next area's condition is tested, so one area can switch a later one
        // on or off within the same release.
        globals->ApplyStates(record.states);
        switch (record.type) {
        case HELP_SCENE: {
            QeCore* core = QeCore::Instance();
            std::wstring path = (core ? std::wstring(core->BasePath()) : std::wstring()) + L"\\SCENE\\" +
                                KitWiden(record.name);
            // The renderer is passed by value, so it survives the Clear inside Load. If this was
            // area 2, the scan resumes at area 3 of the new page; if the load fails there are no
            // areas and it ends.
            Load(path.c_str(), renderer, DATA_NEEDED);
            break;
        }
        case HELP_SOUND:
            if (QeSound* sound = QeSound::Instance())
                sound->PlayEffect(int32_t(record.number));
            break;
        case HELP_CLICK:
            return 0;
        case HELP_RETURNSCENE:
            returnScene = record.name;
            Clear();
            break;
        case HELP_RETURN:
            Clear();
            break;
        case HELP_DIALOG:
            // Already set only when an earlier area of this same release started a dialog. The
            // parked number is then kept and the later dialog wins: areas for 4 and 9 run 9.
            if (!dialogActive)
                parkedDialog = globals->currentDialog;
            dialogActive = true;
            dialogId = int32_t(record.number);
            subtitle[0] = '\0';
            break;
        default:
            break;
        }
    }
    return 0;
}

void HelpDocument::EndDialog()
{
    // Not checked for null here: DrawSubtitles, the only caller, has done so.
    Globals* globals = Globals::Instance();
    dialogActive = false;
    dialogId = -1;
    subtitle[0] = '\0';
    globals->NextDialogLine(kNoDialog, nullptr, 0, nullptr);
    // A scene dialog that waited under the page takes up its own next line.
    if (parkedDialog != kNoDialog && globals->dialogs.count(parkedDialog))
        globals->currentDialog = parkedDialog;
    // Forgotten even when the table no longer holds that dialog, so a later one cannot bring it
    // back.
    parkedDialog = kNoDialog;
}

void HelpDocument::DrawSubtitles(KitSurface* target)
{
    if (!Globals::Instance())
        return;
    // A false result is what ends the dialog, so it finishes only while the page is being drawn.
    if (!DrawDialogLine(uint32_t(dialogId), subtitle, sizeof subtitle, kHelpLineWidth, 1, target, nullptr))
        EndDialog();
}
