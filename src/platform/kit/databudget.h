#pragma once
// The memory a game's decoded pictures, meshes and texts hold together.
//
// Each use of a picture, mesh or text has its own limit (kit/datalimits.h);
// this budget bounds what they hold at once, whatever a game's data asks for,
// so that the game with the sound kit's budget (sound/sample.h), its own fixed
// memory and a video's decoder stays well within 512 MB.
//
// What is counted, where the kit allocates it and given back where it frees it:
//   - every owned surface's pixels (SurfaceAdoptPixels, which SurfaceCreate and
//     the decoders go through; SurfaceFree), 2 bytes a pixel;
//   - an alpha surface's alpha plane (AlphaSurfaceAdoptAlpha; AlphaSurfaceFree),
//     1 byte a pixel;
//   - a kit mesh's arrays (DisplayCreateMesh; MeshFree) and the heroine meshes'
//     own arrays (qerendererkit/qemeshkit.h);
//   - the language table's lines (game/globals.h), as the parser adds them.
// The display's back buffer, the drivers' frames and a blit's temporary copy
// are counted too; they are small beside the budget.
//
// What is refused: a load of a game's file that would take the held bytes
// past the budget (a picture of one of the uses of kit/datalimits.h, a mesh,
// the language table) is refused before its bytes are allocated, with a reason
// from KitDataMemoryFits for the refusal line (kit/refusal.h); the game goes on
// as if the file were missing. What is already loaded stays. Surfaces the kit
// makes for itself are never refused for the budget.
//
// Everything here runs on the kit's main-loop thread, as every file load does;
// the counter is atomic all the same.
#include <cstdint>
#include <string>

// 64 MiB: a game made for the 320 x 240 screen holds a few MB of pictures,
// meshes and lines at once (the demo at most 5 MB), rarely 20 MB; a game
// made for a screen four times as large (640 x 480) fits its front end, a
// scene, both meshes and its table beside each other.
constexpr uint64_t KIT_DATA_MEMORY_BUDGET_BYTES = uint64_t(64) << 20;

// The bytes held now, everything counted together.
uint64_t KitDataMemoryHeld();
// Sets the budget loads keep to (KIT_DATA_MEMORY_BUDGET_BYTES until set; tests
// lower it) and returns the one it replaces. What is held stays held.
uint64_t KitSetDataMemoryBudget(uint64_t bytes);

// What is left of the budget beside what is held (0 when nothing is).
uint64_t KitDataMemoryRoom();

// True when `need` more bytes fit beside what is held. Otherwise false, with
// *why (when not null) set to the reason a refusal line gives:
//     "loading it would take 4194304 bytes beside the 65011712 that the
//      pictures, meshes and texts already loaded take, more than the 67108864
//      bytes they may hold together"
bool KitDataMemoryFits(uint64_t need, std::string* why);

// Counts bytes allocated, and gives back bytes freed (never below 0).
void KitDataMemoryTake(uint64_t bytes);
void KitDataMemoryGive(uint64_t bytes);
