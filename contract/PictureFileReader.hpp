#pragma once
// Reads the picture files of one answer as the host checks it, each once: opened relative to
// the picture folder the host made (its descriptor, not a path that may name something else by
// now), without following a link and without blocking, a regular file within the size limit,
// whose PNG header declares the pixels asked for. A file that several pictures name is read
// once, and the files of one answer together stay within the answer's limit. Whatever is done
// to a file after it was read (a link, a FIFO, a larger picture written over it) never reaches
// what the host shows. Not thread-safe; one reader per answer.

#include <sys/types.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "contract/PictureBytes.hpp"

namespace contract {

class PictureFileReader {
  public:
    /// Reads inside the folder open as `folder` (borrowed; it must outlive the reader).
    explicit PictureFileReader(int folder) : folder_(folder) {}

    /// The bytes of the file `name` (one path component) declaring `expected` pixels, or why
    /// not: words that follow "the picture '<file>', " ("which is missing").
    [[nodiscard]] std::variant<PictureBytes, std::string> read(std::string_view name,
                                                               PixelSize expected);

  private:
    int folder_;
    std::size_t total_ = 0;
    /// By device and inode.
    std::map<std::pair<dev_t, ino_t>, PictureBytes> read_;
};

}  // namespace contract
