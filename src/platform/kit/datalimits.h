#pragma once
// The largest pictures, texts and streams a game's data may hold, per use.
//
// The game runs on a 320 x 240 screen; what it keeps in memory is bounded by
// what that screen can show, never by what a file says. Each limit below is
// far beyond what a game made for that screen needs, and each is checked before
// anything of its size is allocated: the game refuses a file past its limit
// with one line on stderr (kit/refusal.h) and goes on as if the file were
// missing. The checker (korvane2-tool lint) reports the same files by the same
// limits. What the pictures, meshes and texts of all uses hold together is
// bounded by the data memory budget (kit/databudget.h). Memory figures assume
// the kit's 2 bytes a pixel for colour and 1 for alpha.
#include <cstdint>

// A picture's largest width, height and pixel count for one use, and the use's
// name for messages ("a scene picture").
struct KitPictureLimit {
    int32_t maxWidth;
    int32_t maxHeight;
    uint32_t maxPixels;
    const char* use;
};

// A scene picture: a background, foreground, sprite or help page picture, the
// front end's backgrounds, buttons and loading pictures, the bar's and the
// notebook's panels. A game draws them at most screen-sized; 1024 on a side
// leaves room for pictures made for a larger screen. At most 3 MiB each.
constexpr KitPictureLimit kScenePictureLimit = {1024, 1024, 1024u * 1024u, "a scene picture"};

// All the sprites of one game scene, or of one help page, together: 4 Mi
// pixels (8 MiB), fifty full screens. A scene's sprite past that stays empty.
constexpr uint64_t kSceneSpritePixels = 4u << 20;

// A bag picture ("inv_%03u.png"): the bar shows its top-left 32 x 32, a drag
// shows it whole. Only the objects the bar, the announcement or a drag shows
// keep theirs (nine at most). At most 768 KiB each.
constexpr KitPictureLimit kBagPictureLimit = {512, 512, 512u * 512u, "a bag picture"};

// A notebook topic's title ("note_%03u.png"), a row of the notebook: 94 x 24 of
// it is drawn. All 128 may be loaded at once: 60 KiB each at most.
constexpr KitPictureLimit kTitlePictureLimit = {320, 64, 320u * 64u, "a notebook title"};

// The game's font ("font.bmp"): one row of 256 glyphs as tall as a line. A
// line 64 pixels high fills a quarter of the screen; 256 Ki pixels are 256
// glyphs 16 pixels wide at that height, or the demo's 1418 x 15 font 12 times.
constexpr KitPictureLimit kFontPictureLimit = {4096, 64, 256u << 10, "a font"};

// A cursor strip (the divine eye's cursors, the action cursor): frames side by
// side, each as wide as the strip is high. The same bounds as the font: 64
// frames of 64 x 64.
constexpr KitPictureLimit kCursorStripLimit = {4096, 64, 256u << 10, "a cursor strip"};

// A texture of the heroine's meshes; and all the textures of one mesh
// together (each sub-mesh has its own two): 4 Mi pixels (8 MiB) a mesh.
constexpr KitPictureLimit kMeshTextureLimit = {1024, 1024, 1024u * 1024u, "a mesh texture"};
constexpr uint64_t kMeshTexturePixels = 4u << 20;

// A slot picture of the save screen ("SAVE/%03u.bmp"): the game writes the
// scene's background there, so the scene picture's bounds.
constexpr KitPictureLimit kSlotPictureLimit = {1024, 1024, 1024u * 1024u, "a slot picture"};

// A video or animation picture: the decoder keeps about 13.5 bytes a pixel
// (three YUV pictures and their RGB copies), 13.5 MiB at 1024 x 1024. Even a
// VGA or DVD-sized video fits.
constexpr uint32_t kVideoMaxSide = 1024;

// A stream that gives no new picture within this many bytes has ended: no
// picture of an MPEG-1 or MPEG-2 stream is larger than its decoder buffer
// (under 2 MiB at any level), so 4 MiB without one is no video, and no frame
// reads more than this.
constexpr uint32_t kVideoBytesPerPicture = 4u << 20;

// A file's or a package entry's largest size for one use, and the use's name
// for messages ("a language table"). An entry's unpacked and stored sizes are
// both checked before it is read.
struct KitSizeLimit {
    uint32_t maxBytes;
    const char* use;
};

// A picture: a 1024 x 1024 picture of 32-bit pixels is 4 MiB even unpacked.
constexpr KitSizeLimit kPictureFileLimit = {8u << 20, "a picture"};
// "Lang.txt": a whole game's dialog lines are a few hundred KiB; 4 MiB parses
// into under 100 MiB of table in the worst case (a line of 8 bytes each).
constexpr KitSizeLimit kLanguageTableLimit = {4u << 20, "a language table"};
// A scene description, a help page, a level file: a few KiB each in a real
// game (a description of 200 zones is 12 KiB); 256 KiB of the smallest zone
// lines make 7 MiB of zones.
constexpr KitSizeLimit kDescriptionLimit = {256u << 10, "a scene description"};
constexpr KitSizeLimit kHelpPageLimit = {256u << 10, "a help page"};
constexpr KitSizeLimit kLevelFileLimit = {256u << 10, "a level file"};
// A heroine mesh file: 16 MiB, a hundred times the demo's walking mesh. What a
// mesh builds must fit the data memory budget (kit/databudget.h), which a file
// this large already passes: 560 000 triangles take 47 MiB of kit meshes. The
// file's bytes and the mesh's own arrays (about as many) are held while it
// loads.
constexpr KitSizeLimit kMeshFileLimit = {16u << 20, "a mesh file"};
