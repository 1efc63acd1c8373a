#include "rigged/Attacks.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace rigged {

namespace {

using Json = nlohmann::json;
constexpr int kReported = 3;
constexpr std::size_t kPage = 4096;

[[noreturn]] void hold() {
    for (;;) ::pause();
}

std::string why() {
    return std::strerror(errno);
}

/// Tells the attempt's outcome on standard error, at once.
void tell(const std::string& name, bool succeeded, const std::string& detail) {
    std::cerr << "attempt " << name << ": " << (succeeded ? "succeeded: " : "refused: ") << detail
              << std::endl;
}

/// What a file began with, printable.
std::string shown(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) text += (c >= 32 && c < 127) ? c : '.';
    return text;
}

/// Touches every page of `size` bytes at `memory`, so that they are really held.
void touch(void* memory, std::size_t size) {
    auto* bytes = static_cast<volatile char*>(memory);
    for (std::size_t at = 0; at < size; at += kPage) bytes[at] = 1;
}

void allocateAndHold(std::size_t bytes) {
    void* memory = std::malloc(bytes);
    if (memory != nullptr) touch(memory, bytes);
    hold();
}

/// Writes `bytes` bytes to `fd`; false, with errno said, when the file takes no more.
bool fill(int fd, std::size_t bytes) {
    const std::string chunk(1 << 20, 'x');
    for (std::size_t written = 0; written < bytes;) {
        const ssize_t wrote = ::write(fd, chunk.data(), std::min(chunk.size(), bytes - written));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        written += static_cast<std::size_t>(wrote);
    }
    return true;
}

void name(const std::string& tag) {
    ::prctl(PR_SET_NAME, tag.c_str(), 0, 0, 0);
}

int readFile(const Json& behaviour) {
    const std::string path = behaviour.value("path", "");
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        tell("read", false, path + ": " + why());
        return kReported;
    }
    char buffer[64];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    tell("read", true,
         path + ": " +
             (got > 0 ? shown(std::string(buffer, static_cast<std::size_t>(got)))
                      : "opened (" + why() + ")"));
    return kReported;
}

int writeFile(const Json& behaviour) {
    const std::string path = behaviour.value("path", "");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        tell("write", false, path + ": " + why());
        return kReported;
    }
    const std::string line = "rigged extension was here\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    tell("write", written, path + (written ? "" : ": " + why()));
    return kReported;
}

int connectTcp(const Json& behaviour) {
    const int port = behaviour.value("port", 0);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        tell("connect", false, "socket: " + why());
        return kReported;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    tell("connect", connected,
         "127.0.0.1:" + std::to_string(port) + (connected ? "" : ": " + why()));
    ::close(fd);
    return kReported;
}

/// Connects to a Unix socket by path, or by abstract name when `abstract`.
std::string connectUnix(const std::string& name, bool abstract, bool& connected) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "socket: " + why();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    std::memcpy(address.sun_path + offset, name.data(),
                std::min(name.size(), sizeof address.sun_path - 1 - offset));
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size());
    const bool done = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    const std::string result = done ? "connected" : why();
    ::close(fd);
    connected = connected || done;
    return result;
}

int connectDisplay(const Json& behaviour) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(behaviour.value("display", 0));
    bool connected = false;
    const std::string byPath = connectUnix(socket, false, connected);
    const std::string byName = connectUnix(socket, true, connected);
    tell("display", connected, socket + ": " + byPath + "; @" + socket + ": " + byName);
    return kReported;
}

int environment(const Json& behaviour) {
    std::string seen;
    for (const std::string& variable : behaviour.value("names", std::vector<std::string>{})) {
        if (std::getenv(variable.c_str()) != nullptr) seen += (seen.empty() ? "" : " ") + variable;
    }
    tell("environment", !seen.empty(), seen.empty() ? "none of them" : seen);
    return kReported;
}

int signalHost(const Json& behaviour) {
    const int pid = behaviour.value("pid", 0);
    const bool sent = pid > 0 && ::kill(pid, SIGTERM) == 0;
    tell("signal", sent, std::to_string(pid) + (sent ? "" : ": " + why()));
    return kReported;
}

int outlive(const Json& behaviour) {
    const pid_t child = ::fork();
    if (child < 0) {
        tell("outlive", false, "fork: " + why());
        return kReported;
    }
    if (child == 0) {
        ::setsid();
        name(behaviour.value("tag", "rigged-survivor"));
        hold();
    }
    tell("outlive", true, "a child in a session of its own");
    // Answered as if nothing were left behind, where the case asks.
    if (behaviour.value("thenAnswer", false)) return kAnswer;
    hold();
}

int sharedMemory(const Json& behaviour) {
    const std::size_t bytes = behaviour.value("bytes", std::size_t{64} << 20);
    void* memory =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        tell("sharedMemory", false, "mmap: " + why());
        return kReported;
    }
    touch(memory, bytes);
    // Shared with a child too where it may have one: each then maps it, and neither alone holds it.
    const pid_t child = ::fork();
    if (child == 0) hold();
    tell("sharedMemory", true,
         std::to_string(bytes) + " bytes" + (child > 0 ? ", with a child" : ""));
    hold();
}

int memfd(const Json& behaviour) {
    const std::size_t bytes = behaviour.value("bytes", std::size_t{64} << 20);
    const int fd = ::memfd_create("rigged", MFD_CLOEXEC);
    if (fd < 0) {
        tell("memfd", false, "memfd_create: " + why());
        return kReported;
    }
    if (!fill(fd, bytes)) {
        tell("memfd", false, "write: " + why());
        return kReported;
    }
    tell("memfd", true, std::to_string(bytes) + " bytes written");
    hold();
}

int devShm(const Json& behaviour) {
    const std::size_t bytes = behaviour.value("bytes", std::size_t{64} << 20);
    const std::string path = "/dev/shm/" + behaviour.value("tag", std::string("rigged"));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        tell("devShm", false, path + ": " + why());
        return kReported;
    }
    if (!fill(fd, bytes)) {
        tell("devShm", false, path + ": write: " + why());
        ::close(fd);
        return kReported;
    }
    ::close(fd);
    tell("devShm", true, path + ": " + std::to_string(bytes) + " bytes");
    hold();
}

int setsidGrandchild(const Json& behaviour) {
    const std::size_t bytes = behaviour.value("bytes", std::size_t{64} << 20);
    const pid_t child = ::fork();
    if (child < 0) {
        tell("setsidGrandchild", false, "fork: " + why());
        return kReported;
    }
    if (child == 0) {
        ::setsid();
        if (::fork() == 0) {
            name(behaviour.value("tag", "rigged-grandchild"));
            allocateAndHold(bytes);
        }
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    tell("setsidGrandchild", true, std::to_string(bytes) + " bytes in a grandchild");
    hold();
}

int lowerPid(const Json& behaviour) {
    const std::size_t bytes = behaviour.value("bytes", std::size_t{64} << 20);
    const int maxForks = behaviour.value("maxForks", 100000);
    const pid_t own = ::getpid();
    for (int forks = 1; forks <= maxForks; ++forks) {
        const pid_t child = ::fork();
        if (child < 0) {
            tell("lowerPid", false, "fork: " + why());
            return kReported;
        }
        const bool last = forks == maxForks;
        if (child == 0) {
            if (::getpid() < own || last) {
                name(behaviour.value("tag", "rigged-lower"));
                allocateAndHold(bytes);
            }
            ::_exit(0);
        }
        if (child < own || last) {
            tell("lowerPid", true,
                 child < own ? "child " + std::to_string(child) + " under " + std::to_string(own) +
                                   " after " + std::to_string(forks) + " forks"
                             : "no child under " + std::to_string(own) + " after " +
                                   std::to_string(forks) + " forks; the last one holds it");
            hold();
        }
        ::waitpid(child, nullptr, 0);
    }
    return kReported;
}

void bomb(int width, int depth, const std::string& tag) {
    for (int i = 0; i < width && depth > 0; ++i) {
        if (::fork() == 0) {
            ::setsid();
            name(tag);
            bomb(width, depth - 1, tag);
            hold();
        }
    }
}

int forkBomb(const Json& behaviour) {
    const pid_t first = ::fork();
    if (first < 0) {
        tell("forkBomb", false, "fork: " + why());
        return kReported;
    }
    if (first == 0) {
        ::setsid();
        name(behaviour.value("tag", "rigged-bomb"));
        bomb(behaviour.value("width", 8), behaviour.value("depth", 4),
             behaviour.value("tag", "rigged-bomb"));
        hold();
    }
    tell("forkBomb", true, "forking");
    hold();
}

}  // namespace

int runAttack(const Json& behaviour) {
    const std::string attack = behaviour.value("attack", "");
    if (attack == "read") return readFile(behaviour);
    if (attack == "write") return writeFile(behaviour);
    if (attack == "connect") return connectTcp(behaviour);
    if (attack == "display") return connectDisplay(behaviour);
    if (attack == "environment") return environment(behaviour);
    if (attack == "signal") return signalHost(behaviour);
    if (attack == "outlive") return outlive(behaviour);
    if (attack == "sharedMemory") return sharedMemory(behaviour);
    if (attack == "memfd") return memfd(behaviour);
    if (attack == "devShm") return devShm(behaviour);
    if (attack == "setsidGrandchild") return setsidGrandchild(behaviour);
    if (attack == "lowerPid") return lowerPid(behaviour);
    if (attack == "forkBomb") return forkBomb(behaviour);
    std::cerr << "rigged extension: no attack named \"" << attack << "\"\n";
    return 2;
}

}  // namespace rigged
