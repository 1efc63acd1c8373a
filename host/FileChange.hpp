#pragma once
// One change of a watched file (the snapshot file, a file of the extension's code) as a folder
// watch reports it, with the names the host's events give each kind. A plain value.

#include <string>

#include "foundation/NameTable.hpp"

namespace host {

struct FileChange {
    enum class Kind { replaced, written, removed, containerAppeared };
    Kind kind = Kind::replaced;
    /// How many changes the monitor saw that this report stands for.
    int folded = 1;
    /// The name of the file in its folder (of the last change, when several are folded).
    std::string file{};
};

inline constexpr foundation::NameTable<FileChange::Kind, 4> fileChangeNames{{
    {FileChange::Kind::replaced, "replaced"},
    {FileChange::Kind::written, "written"},
    {FileChange::Kind::removed, "removed"},
    {FileChange::Kind::containerAppeared, "containerAppeared"},
}};

}  // namespace host
