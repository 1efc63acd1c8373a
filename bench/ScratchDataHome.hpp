#pragma once
// A temporary data folder for a benchmark program: XDG_DATA_HOME points into it, so the store
// works on files of its own and never on real data, and it is removed when the program ends.

#include <cstdlib>
#include <filesystem>
#include <string>

inline void useScratchDataHome() {
    struct Folder {
        std::string path;
        Folder() {
            char pattern[] = "/tmp/quellin-bench-XXXXXX";
            if (mkdtemp(pattern) == nullptr) std::abort();
            path = pattern;
            setenv("XDG_DATA_HOME", path.c_str(), 1);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
}
