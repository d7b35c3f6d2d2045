// Fuzz target for the scene factory: any bytes are a scene description. The
// factory must build a scene (never null here), of a kind it can build, close
// the reader it was given, and the scene must be destroyed cleanly.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_check.h"
#include "game/scene/cscene.h"
#include "qecore/qeallocator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietRefusals();
    // The description entry has no terminating zero: a buffer of exactly its size.
    std::vector<uint8_t> entry(data, data + size);
    KitIniReader reader;
    CScene* scene = CreateSceneFromText(10100, entry.data(), entry.size(), &reader, nullptr, nullptr);
    Check(scene != nullptr);
    Check(!reader.open);
    int32_t kind = SceneKind(scene);
    Check(kind == -1 || kind == 0 || kind == 2);
    Check(lastCreatedSceneType == -1 || lastCreatedSceneType == 0 || lastCreatedSceneType == 2 ||
          lastCreatedSceneType == 4);
    scene->Update();
    scene->Draw();
    QeDelete(scene);
    return 0;
}
