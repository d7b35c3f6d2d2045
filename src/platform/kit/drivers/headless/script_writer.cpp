/*
 * Records events as script lines in a temporary file, which replaces the target only when Finish
 * succeeds. Events pass through Line, which has WaitUntil write the frames run since the last
 * wait, with m_written as the replay's position. A failed write only sets a flag that Finish
 * reports, and events are dropped while no recording is open.
 */
#include "kit/drivers/headless/script_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "kit/drivers/headless/script.h"
#include "kit/keys.h"

KitScriptWriter::~KitScriptWriter()
{
    Abandon();
}

bool KitScriptWriter::Open(const std::string& path, int32_t frameMs, std::string* error)
{
    Abandon();
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        *error = "cannot record to '" + path + "': it is a directory (--record takes a file name)";
        return false;
    }
    std::string pattern = path + ".part-XXXXXX";
    // mkstemp fills in the X's in place, so pattern then holds the real name. Being beside the
    // target keeps the later rename within one directory.
    int fd = mkstemp(&pattern[0]);
    if (fd < 0) {
        *error = "cannot record to '" + path + "': " + strerror(errno);
        return false;
    }
    m_file = fdopen(fd, "w");
    if (!m_file) {
        *error = "cannot record to '" + path + "': " + strerror(errno);
        close(fd);
        unlink(pattern.c_str());
        return false;
    }
    m_path = path;
    m_temporary = pattern;
    m_written = 0;
    // Reset before the heading is written, so that a failure there still counts.
    m_failed = false;
    Write("# a play recorded in the window: replay it with\n");
    Write("#   --headless --frame-ms " + std::to_string(frameMs) + " --script FILE\n");
    return true;
}

void KitScriptWriter::Key(int64_t frame, uint32_t key, bool down)
{
    // A skipped key writes no wait either; the next line written covers those frames.
    if (const char* name = KitKeyName(key))
        Line(frame, std::string("key ") + name + (down ? " down" : " up"));
}

void KitScriptWriter::Button(int64_t frame, uint32_t button, bool down)
{
    if (const char* name = KitButtonName(button))
        Line(frame, std::string("button ") + name + (down ? " down" : " up"));
}

bool KitScriptWriter::Finish(int64_t frames, std::string* error)
{
    if (!m_file) {
        *error = "no script is being recorded";
        return false;
    }
    WaitUntil(frames);
    // The data is synced before the rename, so the target's name does not come to stand for
    // contents not yet on disk.
    bool failed = m_failed || fflush(m_file) != 0 || fsync(fileno(m_file)) != 0;
    int closed = fclose(m_file);
    m_file = nullptr;
    if (failed || closed != 0) {
        *error = "cannot write the recording '" + m_path + "'";
        Abandon();
        return false;
    }
    if (rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        *error = "cannot write the recording '" + m_path + "': " + strerror(errno);
        Abandon();
        return false;
    }
    // Forgotten so that a later Abandon has nothing to unlink.
    m_temporary.clear();
    return true;
}

void KitScriptWriter::WaitUntil(int64_t frames)
{
    // Long gaps are split to stay within what the parser takes: 2500000000 frames become waits of
    // 1000000000, 1000000000 and 500000000.
    while (frames > m_written) {
        int64_t count = frames - m_written;
        if (count > KIT_SCRIPT_MAX_WAIT)
            count = KIT_SCRIPT_MAX_WAIT;
        Write("wait " + std::to_string(count) + "\n");
        m_written += count;
    }
}

void KitScriptWriter::Line(int64_t frame, const std::string& text)
{
    if (!m_file)
        return;
    // An event before frame 5 needs 4 frames run: with none written yet this gives "wait 4", and a
    // second event at frame 5 adds no wait.
    WaitUntil(frame - 1);
    Write(text + "\n");
}

void KitScriptWriter::Write(const std::string& text)
{
    if (fwrite(text.data(), 1, text.size(), m_file) != text.size() || fflush(m_file) != 0)
        m_failed = true;
}

void KitScriptWriter::Abandon()
{
    if (m_file) {
        fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}
