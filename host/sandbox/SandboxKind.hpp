#pragma once
// The sandboxes a request can run in, and the choice the host's command line makes among them:
// `automatic` takes the strongest that works on this machine (bubblewrap, else Landlock), and
// never `none`, which runs the extension with all of the user's rights and is only ever taken
// when named. Compile-time constants.

#include "foundation/NameTable.hpp"

namespace host::sandbox {

enum class SandboxKind { bubblewrap, landlock, none };

enum class SandboxChoice { automatic, bubblewrap, landlock, none };

inline constexpr foundation::NameTable<SandboxKind, 3> sandboxKindNames{{
    {SandboxKind::bubblewrap, "bubblewrap"},
    {SandboxKind::landlock, "landlock"},
    {SandboxKind::none, "none"},
}};

inline constexpr foundation::NameTable<SandboxChoice, 4> sandboxChoiceNames{{
    {SandboxChoice::automatic, "auto"},
    {SandboxChoice::bubblewrap, "bubblewrap"},
    {SandboxChoice::landlock, "landlock"},
    {SandboxChoice::none, "none"},
}};

}  // namespace host::sandbox
