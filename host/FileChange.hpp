#pragma once
// One change of the snapshot file as the container watch reports it, with the names the
// host's events give each kind. A plain value.

#include "foundation/NameTable.hpp"

namespace host {

struct FileChange {
    enum class Kind { replaced, written, removed, containerAppeared };
    Kind kind = Kind::replaced;
    /// How many changes the monitor saw that this report stands for.
    int folded = 1;
};

inline constexpr foundation::NameTable<FileChange::Kind, 4> fileChangeNames{{
    {FileChange::Kind::replaced, "replaced"},
    {FileChange::Kind::written, "written"},
    {FileChange::Kind::removed, "removed"},
    {FileChange::Kind::containerAppeared, "containerAppeared"},
}};

}  // namespace host
