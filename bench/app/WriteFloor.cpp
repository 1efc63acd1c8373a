// The floor of the minimal app: a C++ program that writes the same document into the same
// container the way the store does (a temporary file beside it, flushed, then renamed over it),
// with nothing of the library: no Info.plist, no URL, no JSON coder. What the minimal app
// spends beyond this is the library's cost.
//
//   write-floor <container folder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    ::mkdir(folder.c_str(), 0700);
    const std::string document =
        R"({"updatedAt":820000000,"status":"Walking","routeState":"running","hasRoute":true,)"
        R"("distance":"2.40 km","mode":"Walk","progress":0.35,"remaining":900,"appearance":"system"})";
    std::string temporary = folder + "/.WidgetSnapshot.json.XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return 1;
    const bool written =
        ::write(fd, document.data(), document.size()) == static_cast<ssize_t>(document.size()) &&
        ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) return 1;
    return std::rename(temporary.c_str(), (folder + "/WidgetSnapshot.json").c_str()) == 0 ? 0 : 1;
}
