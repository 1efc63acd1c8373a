// The extension's launcher: loads the extension library that lies beside this executable and
// enters it at the platform's extension entry. It holds none of the extension's logic. When the
// host hands it a sandbox's policy, it enters that sandbox first and loads nothing unless it
// holds (host/sandbox/LauncherSandbox.hpp).

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/sandbox/LauncherSandbox.hpp"
#include "host/sandbox/PolicyHandOver.hpp"

namespace {

constexpr const char* kLibraryName = "libQuellinWidgets.so";
constexpr const char* kEntryName = "NSExtensionMain";
constexpr int kCannotLaunch = 127;

bool sandboxed = false;

std::string executableFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    const std::string executable(path, static_cast<std::size_t>(length));
    const std::size_t slash = executable.rfind('/');
    return slash == std::string::npos ? "." : executable.substr(0, slash);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define QUELLIN_LAUNCHER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELLIN_LAUNCHER_SANITIZED 1
#endif
#endif
#ifdef QUELLIN_LAUNCHER_SANITIZED
// LeakSanitizer's check at exit traces the process's own threads, which a sandbox's seccomp
// filter refuses: a sanitized build's sandboxed extension skips it (its code is leak-checked
// where the tests run it in-process).
extern "C" int __lsan_is_turned_off() {
    return sandboxed ? 1 : 0;
}
#endif

int main(int argc, char* argv[]) {
    const host::sandbox::LauncherSandbox sandbox = host::sandbox::enterHandedOverSandbox();
    if (!sandbox.problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], sandbox.problem.c_str());
        return host::sandbox::kSandboxRefusedStatus;
    }
    sandboxed = sandbox.requested;
    // An absolute path, so the loader never searches LD_LIBRARY_PATH or the working folder
    // for a library of the same name.
    const std::string library = executableFolder() + "/" + kLibraryName;
    // Bound lazily: a request calls a small part of what the library imports, and binding the
    // rest at load time cost more than its whole timeline takes beyond a bare read. A library
    // linked to be bound at load (-z now, as Debian's hardening links it) still is.
    void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "%s: cannot load the extension: %s\n", argv[0], dlerror());
        return kCannotLaunch;
    }
    using Entry = int (*)(int, char**);
    void* symbol = dlsym(handle, kEntryName);
    if (symbol == nullptr) {
        std::fprintf(stderr, "%s: the extension has no %s\n", argv[0], kEntryName);
        return kCannotLaunch;
    }
    Entry entry = nullptr;
    static_assert(sizeof entry == sizeof symbol);
    __builtin_memcpy(&entry, &symbol,
                     sizeof entry);  // object-to-function pointer, as dlsym requires
    const int status = entry(argc, argv);
#ifndef QUELLIN_LAUNCHER_SANITIZED
    // The request is over once its answer is out. Ending here skips the exit handlers of every
    // library loaded (ICU's, fontconfig's, Pango's, the C++ library's), which only free memory
    // the process is about to give back whole. Nothing is left to write by then: the request
    // renames its pictures into place before it answers, and its answer is flushed here; when
    // the flush fails, the ordinary exit is left to try again. A sanitized build keeps the exit
    // handlers, where its leak check runs.
    if (std::fflush(nullptr) == 0) _exit(status);
#endif
    return status;
}
