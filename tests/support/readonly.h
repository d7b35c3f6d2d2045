#pragma once
// Read-only directories for tests that must see a write refused. An ordinary
// user gets them from chmod; the superuser writes through any mode bits, so for
// it the directory is bind-mounted read-only over itself in a private mount
// namespace, which only the process that enters it (and what it forks) sees.
#include <functional>
#include <string>

// Whether a directory can be made read-only for this user: always for an
// ordinary one; for the superuser, when a private mount namespace can be had
// here (tried once, in a throwaway child).
bool ReadOnlyDirectoriesAvailable();

// The superuser's half, for a process that is about to do the write under
// test (a forked child): enters a private mount namespace and mounts path
// read-only over itself. False when that cannot be done. Async-signal-safe
// enough for a child between fork and exec: it calls only system calls.
bool EnterReadOnlyView(const char* path);

// Runs body with the directory at path read-only and returns what body
// returned. An ordinary user chmods the directory to 0555 around the body; the
// superuser runs the body in a forked child that calls EnterReadOnlyView first
// (the child's result comes back through its exit status, so the body must
// report through its return value, not through gtest assertions). Returns
// false, with a test failure, when the directory could not be made read-only.
bool WithReadOnlyDirectory(const std::string& path, const std::function<bool()>& body);
