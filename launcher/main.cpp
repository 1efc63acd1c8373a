// The extension's launcher: loads the extension library that lies beside this executable and
// enters it at the platform's extension entry. It holds none of the extension's logic.

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* kLibraryName = "libQuellinWidgets.so";
constexpr const char* kEntryName = "NSExtensionMain";
constexpr int kCannotLaunch = 127;

std::string executableFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    const std::string executable(path, static_cast<std::size_t>(length));
    const std::size_t slash = executable.rfind('/');
    return slash == std::string::npos ? "." : executable.substr(0, slash);
}

}  // namespace

int main(int argc, char* argv[]) {
    // An absolute path, so the loader never searches LD_LIBRARY_PATH or the working folder
    // for a library of the same name.
    const std::string library = executableFolder() + "/" + kLibraryName;
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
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
    return entry(argc, argv);
}
