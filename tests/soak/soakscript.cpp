// k2_soak_script SEED FRAMES: writes to stdout a headless script of FRAMES
// frames of seeded random play on the demo: taps all over the screen, drags
// from the inventory bar, visits to the main menu through the menu corner
// (saving in and loading from random slots, the options screen, help, credits,
// back to the game), the clock keys, and suspends, with waits between them.
// The same seed gives the same script on every machine (the generator is our
// own, not the standard library's distributions). The script takes
// "shot minute.png" once a minute of game time (at 16 ms a frame) has run and
// "shot end.png" at its end, so that a watcher knows where the game is.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int64_t kMinuteFrames = 60000 / 16;

// xorshift64*, seeded through splitmix64 so that seeds 0, 1, 2 start far apart.
class Random {
public:
    explicit Random(uint64_t seed)
    {
        uint64_t z = seed + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        state = (z ^ (z >> 31)) | 1;
    }
    uint64_t Next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    // A whole number in lo..hi, both included.
    int32_t In(int32_t lo, int32_t hi) { return lo + int32_t(Next() % uint64_t(hi - lo + 1)); }

private:
    uint64_t state;
};

// Writes the commands and counts the frames they run.
class Script {
public:
    explicit Script(int64_t total) : total(total) {}

    bool Full() const { return frames >= total; }
    void Wait(int64_t n)
    {
        if (n > total - frames)
            n = total - frames;
        if (n <= 0)
            return;
        Line("wait " + std::to_string(n));
        Advance(n);
    }
    void Tap(int32_t x, int32_t y)
    {
        if (total - frames < 2)
            return Wait(total - frames);
        Line("tap " + std::to_string(x) + " " + std::to_string(y));
        Advance(2);
    }
    void Pen(const char* what, int32_t x, int32_t y) { Line(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y)); }
    void Line(const std::string& text) { std::printf("%s\n", text.c_str()); }
    void Finish() { Line("shot end.png"); }

private:
    void Advance(int64_t n)
    {
        frames += n;
        if (!minuteShot && frames >= kMinuteFrames) {
            Line("shot minute.png");
            minuteShot = true;
        }
    }

    int64_t total;
    int64_t frames = 0;
    bool minuteShot = false;
};

// The main menu's Exit button (121..222, 196..206) would end the run; random
// taps never land on it, elsewhere they land anywhere on the 320 x 240 screen.
void RandomPoint(Random* random, int32_t* x, int32_t* y)
{
    do {
        *x = random->In(0, 319);
        *y = random->In(0, 239);
    } while (*x >= 121 && *x <= 222 && *y >= 196 && *y <= 206);
}

void Taps(Random* random, Script* script)
{
    for (int32_t n = random->In(1, 4); n > 0; --n) {
        int32_t x, y;
        RandomPoint(random, &x, &y);
        script->Tap(x, y);
        script->Wait(random->In(1, 90));
    }
}

// Opens the inventory bar (its button in the top right corner) and drags from
// one of its slots to somewhere on the screen, a few pixels a frame.
void Drag(Random* random, Script* script)
{
    script->Tap(310, 10);
    script->Wait(random->In(5, 15));
    int32_t x = random->In(49, 271), y = random->In(0, 32);
    int32_t toX, toY;
    RandomPoint(random, &toX, &toY);
    script->Pen("down", x, y);
    script->Wait(1);
    for (int32_t step = 1, steps = random->In(2, 12); step <= steps; ++step) {
        script->Pen("move", x + (toX - x) * step / steps, y + (toY - y) * step / steps);
        script->Wait(1);
    }
    script->Pen("up", toX, toY);
    script->Wait(random->In(1, 60));
}

const int32_t kSlots[6][2] = {{81, 96}, {161, 96}, {241, 96}, {81, 154}, {161, 154}, {241, 154}};

// The main menu through the bar's menu corner, then one of its screens.
void MenuVisit(Random* random, Script* script)
{
    script->Tap(310, 10);
    script->Wait(10);
    script->Tap(10, 8);
    script->Wait(10);
    const int32_t* slot = kSlots[random->In(0, 5)];
    switch (random->In(0, 6)) {
    case 0:   // save in a slot
        script->Tap(random->In(121, 222), random->In(112, 122));
        script->Wait(5);
        script->Tap(slot[0], slot[1]);
        script->Wait(30);
        break;
    case 1:   // load from a slot (an empty one leaves the load screen as it was)
        script->Tap(random->In(121, 222), random->In(140, 150));
        script->Wait(5);
        script->Tap(slot[0], slot[1]);
        script->Wait(random->In(30, 200));
        break;
    case 2:   // the options screen: a few taps on its bars and buttons, then back
        script->Tap(random->In(27, 70), random->In(34, 44));
        script->Wait(5);
        for (int32_t n = random->In(1, 5); n > 0; --n) {
            script->Tap(random->In(130, 272), random->In(60, 182));
            script->Wait(random->In(1, 10));
        }
        script->Tap(288, 210);
        script->Wait(10);
        break;
    case 3:   // help
        script->Tap(random->In(27, 70), random->In(196, 206));
        script->Wait(random->In(10, 100));
        break;
    case 4:   // credits
        script->Tap(random->In(121, 222), random->In(168, 178));
        script->Wait(random->In(10, 300));
        break;
    case 5:   // a new game, now and then
        if (random->In(0, 3) == 0) {
            script->Tap(random->In(121, 222), random->In(57, 67));
            script->Wait(random->In(100, 2000));
        }
        break;
    default:
        break;
    }
    // Back to the game (a no-op tap where no game runs), then whatever screen it left.
    script->Tap(random->In(121, 222), random->In(84, 94));
    script->Wait(random->In(10, 60));
    Taps(random, script);
}

void Other(Random* random, Script* script)
{
    switch (random->In(0, 2)) {
    case 0: {
        const char* key = random->In(0, 1) ? "V" : "C";
        script->Line(std::string("key ") + key + " down");
        script->Wait(random->In(1, 30));
        script->Line(std::string("key ") + key + " up");
        script->Wait(1);
        break;
    }
    case 1:
        script->Line("suspend");
        script->Wait(random->In(1, 20));
        script->Line("resume");
        script->Wait(1);
        break;
    default:
        script->Wait(random->In(100, 1500));   // let a scene or a video play
        break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    char* end = nullptr;
    const uint64_t seed = argc == 3 ? std::strtoull(argv[1], &end, 10) : 0;
    const bool seedOk = argc == 3 && end && *end == '\0';
    const long long frames = argc == 3 ? std::strtoll(argv[2], &end, 10) : 0;
    if (!seedOk || *end != '\0' || frames <= 0) {
        std::fprintf(stderr, "usage: k2_soak_script SEED FRAMES\n");
        return 2;
    }
    Random random(seed);
    Script script(frames);
    std::printf("# seeded random play: seed %" PRIu64 ", %lld frames\n", seed, frames);
    while (!script.Full()) {
        const int32_t pick = random.In(0, 99);
        if (pick < 55)
            Taps(&random, &script);
        else if (pick < 75)
            Drag(&random, &script);
        else if (pick < 90)
            MenuVisit(&random, &script);
        else
            Other(&random, &script);
    }
    script.Finish();
    return 0;
}
