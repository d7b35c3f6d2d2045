// Window runs of these tests (the kit's window, record and sound tests) keep
// the window's settings (window.ini, under XDG_CONFIG_HOME) in a directory of
// this test program, never in the configuration of whoever runs the tests. It
// is set before any test runs and removed when the program ends.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct PrivateConfigHome {
    std::string path;
    PrivateConfigHome()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/k2config.XXXXXX";
        if (mkdtemp(&pattern[0])) {
            path = pattern;
            setenv("XDG_CONFIG_HOME", path.c_str(), 1);
        }
    }
    ~PrivateConfigHome()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
} g_privateConfigHome;

} // namespace
