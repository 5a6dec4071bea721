/*
 * Carries out the ProcessOps file and process actions with direct POSIX calls. Copies go through
 * PosixFileSystem, so the target is replaced atomically and then gets the source's permission
 * bits. New processes are started with posix_spawn in a new session and inherit this process's
 * environment; they can optionally start in a given folder.
 */
#include "platform/linux/linux_process_ops.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/linux/posix_file_system.h"

// The process environment, passed unchanged to every spawned child.
extern char** environ;

namespace nimbix {

bool LinuxProcessOps::FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool LinuxProcessOps::DeleteFile(const std::string& path) {
    // A file that is already gone counts as deleted.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// Reads the whole source into memory before writing the target. Mode bits 07777 carry the
// permission, setuid, setgid and sticky bits over to the copy.
bool LinuxProcessOps::CopyFile(const std::string& source, const std::string& target) {
    FileContent content = PosixFileSystem().ReadFile(source);
    if (content.status != FileContent::Status::kOk) {
        return false;
    }
    struct stat st;
    if (::stat(source.c_str(), &st) != 0) {
        return false;
    }
    std::string error;
    if (!PosixFileSystem().ReplaceFile(target, content.bytes, error)) {
        return false;
    }
    return ::chmod(target.c_str(), st.st_mode & 07777) == 0;
}

bool LinuxProcessOps::RenameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void LinuxProcessOps::Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void LinuxProcessOps::StartProcess(const std::string& program,
                                   const std::vector<std::string>& arguments) {
    StartProcessIn(program, arguments, {});
}

void LinuxProcessOps::StartProcessIn(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     const std::string& folder) {
    // The program path doubles as argv[0]; the pointers refer to strings that outlive the
    // posix_spawn call, and a null pointer ends the list.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // POSIX_SPAWN_SETSID puts the child in a new session.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty()) {
        // The change of folder happens in the child only; posix_spawn_file_actions_addchdir_np is
        // a glibc extension.
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    pid_t pid = 0;
    posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
}

}  // namespace nimbix
