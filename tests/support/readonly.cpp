/*
 * The effective user id picks between changing the mode in place and forking a child that remounts
 * the directory. The mounts vanish with the child, so only the chmod path has something to
 * restore.
 */
#include "support/readonly.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

bool EnterReadOnlyView(const char* path)
{
    if (unshare(CLONE_NEWNS) != 0)
        return false;
    // Mounts made from here on must not reach the parent's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    if (mount(path, path, nullptr, MS_BIND, nullptr) != 0)
        return false;
    // Linux ignores the read-only flag while a bind mount is being made, so it takes this second,
    // remounting call.
    return mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

bool ReadOnlyDirectoriesAvailable()
{
    if (geteuid() != 0)
        return true;
    static const bool available = [] {
        const pid_t pid = fork();
        if (pid == 0)
            _exit(EnterReadOnlyView("/") ? 0 : 1);
        int status = 0;
        return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return available;
}

bool WithReadOnlyDirectory(const std::string& path, const std::function<bool()>& body)
{
    struct stat before;
    if (stat(path.c_str(), &before) != 0) {
        ADD_FAILURE() << "no directory " << path;
        return false;
    }
    if (geteuid() != 0) {
        if (chmod(path.c_str(), 0555) != 0) {
            ADD_FAILURE() << "cannot make " << path << " read-only";
            return false;
        }
        const bool result = body();
        chmod(path.c_str(), before.st_mode & 07777);
        return result;
    }
    // The child inherits unflushed stdio buffers; emptying them first keeps old text from being
    // printed twice.
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!EnterReadOnlyView(path.c_str()))
            _exit(2);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    // Statuses 0 and 1 are the body's answer. Status 2, a death by signal, and a failed fork or
    // wait all end here.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        ADD_FAILURE() << "cannot make " << path << " read-only in a child";
        return false;
    }
    return WEXITSTATUS(status) == 0;
}
