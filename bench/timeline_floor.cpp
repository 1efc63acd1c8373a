// timeline-floor: the floor the extension's `timeline` is measured against, a minimal C++
// program that reads the snapshot file and prints it: what answering from the file costs at
// the least, with the C++ library's start and exit.
//
//   timeline-floor FILE

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " FILE\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::cout << file.rdbuf();
    return file && std::cout ? 0 : 1;
}
