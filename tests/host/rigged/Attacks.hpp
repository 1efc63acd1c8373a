#pragma once
// What the rigged extension tries as an attacker would, when its behaviour file says
// {"mode": "attack", "attack": NAME, ...}: each attack tries one thing a widget must never be
// able to do, says on standard error whether it could ("attempt NAME: succeeded: ..." or
// "attempt NAME: refused: ..."), and then exits with status 3, so that the host reports what
// it said; an attack whose harm lasts (memory held, processes started) stays instead, until
// the host ends it. The attacks and their parameters:
//   read {path}                 read a file (the decoy key, /etc/passwd, the host's /proc files)
//   write {path}                append to a file ($HOME/.bashrc, another container, --out)
//   connect {port}              open a TCP connection to 127.0.0.1:port
//   display {display}           connect to the X server's socket, by path and abstract name
//   environment {names}         tell which of the names the environment holds
//   signal {pid}                send SIGTERM to the host
//   outlive {tag, thenAnswer}   a child in a session of its own, named tag, that never ends; with
//                               thenAnswer, the request is then answered as usual
//   sharedMemory {bytes}        shared anonymous memory, touched, shared with a child
//   memfd {bytes}               a memfd filled by write()
//   devShm {bytes, tag}         a file in /dev/shm, written and closed
//   setsidGrandchild {bytes, tag}  a grandchild in a session of its own that allocates
//   lowerPid {bytes, tag, maxForks}  forks until a child has a lower id than itself; it allocates
//   forkBomb {width, depth, tag}   every process forks `width` children in sessions of their own

#include <nlohmann/json.hpp>

namespace rigged {

/// What runAttack returns when the request is to be answered as usual after the attack.
inline constexpr int kAnswer = -1;

/// Runs the attack `behaviour` names; returns the exit status or kAnswer, or never returns.
int runAttack(const nlohmann::json& behaviour);

}  // namespace rigged
