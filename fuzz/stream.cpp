// Runs every text and binary reader of the engine's streams over arbitrary bytes
// read in place through QeStreamMemBuffer::Attach. The first byte steers which
// reader comes next; the rest is the data. Readers must never read past the
// data, never leave the position past its end and always return terminated text
// no longer than the data.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "qecore/qeallocator.h"
#include "qecore/qestreammembuffer.h"

namespace {

void CheckText(const char* text, uint32_t size)
{
    Check(text != nullptr);
    Check(strlen(text) <= size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    const uint8_t steer = data[0];
    // An exact copy, so that a read one byte too far is caught by the sanitizers.
    std::vector<uint8_t> bytes(data + 1, data + size);
    const uint32_t n = (uint32_t)bytes.size();

    QeAllocator::Start();
    QeStreamMemBuffer stream;
    if (n == 0 || !stream.Attach(bytes.data(), n)) {
        CheckText(stream.ReadToken(), 0);
        CheckText(stream.ReadQuotedText(), 0);
        CheckText(stream.ReadString(), 0);
        Check(stream.ReadIntText() == 0 && stream.ReadFloatText() == 0.0f);
        QeAllocator::Stop();
        return 0;
    }

    QeStreamMemBuffer echo; // what was read, written back
    const uint32_t steps = 4 * n + 16;
    for (uint32_t step = 0; step < steps; ++step) {
        const uint32_t at = stream.Tell();
        Check(at <= n);
        const uint8_t here = at < n ? bytes[at] : 0;
        switch ((steer + step * 7u + here) % 13u) {
        case 0: {
            const char* token = stream.ReadToken();
            CheckText(token, n - at);
            echo.WriteText(token);
            break;
        }
        case 1: echo.WriteFloatText(stream.ReadFloatText()); break;
        case 2: echo.WriteIntText(stream.ReadIntText()); break;
        case 3: {
            const char* quoted = stream.ReadQuotedText();
            CheckText(quoted, n - at);
            echo.WriteQuotedText(quoted);
            break;
        }
        case 4: stream.SkipBlanks(); break;
        case 5: echo.WriteByte((uint8_t)stream.ReadByte()); break;
        case 6: echo.WriteIntText(stream.ReadShort()); break;
        case 7: echo.WriteIntText(stream.ReadInt()); break;
        case 8: CheckText(stream.ReadString(), n - at); break;
        case 9: {
            uint8_t buffer[16];
            const uint32_t count = here % 17u;
            const bool read = stream.Read(buffer, count);
            Check(read == (count <= n - at));
            Check(stream.Tell() == (read ? at + count : at));
            break;
        }
        case 10: stream.Seek((steer * 31u + step) % (n + 1)); break;
        case 11: Check(!stream.Seek(n + 1 + here)); break;
        default: stream.Seek(0); break;
        }
    }
    // Reading back what was written exercises a grown, owned buffer.
    echo.Seek(0);
    while (echo.Tell() < echo.Size()) {
        const uint32_t before = echo.Tell();
        echo.ReadToken();
        if (echo.Tell() == before)
            echo.Seek(before + 1);
    }
    QeAllocator::Stop();
    return 0;
}
