#include "foundation/LocaleServices.hpp"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

// The locale library's entry, where its code is linked into the program itself (the unit tests,
// the benchmarks, the fuzzers): a weak reference, resolved when the program or library holding
// this code is linked, to that copy or else to null. Hidden, so that no library exports it or
// asks the dynamic loader for it at run time.
extern "C" [[gnu::weak, gnu::visibility("hidden")]] const foundation::LocaleServices*
QuellinWidgetsLocaleServices();

namespace foundation {

namespace {

constexpr const char* kLocaleLibraryName = "libQuellinWidgetsLocale.so";

struct Loaded {
    const LocaleServices* services = nullptr;
    std::string error;
};

Loaded load() {
    if (QuellinWidgetsLocaleServices != nullptr) return {QuellinWidgetsLocaleServices(), {}};
    // The locale library lies beside the library that holds this code (the extension's or the
    // drawing library), wherever the bundle was put; an absolute path keeps the loader from
    // searching anywhere else.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&load), &info) == 0 || info.dli_fname == nullptr)
        return {nullptr, "cannot tell where the library holding the base services lies"};
    const std::filesystem::path library =
        std::filesystem::path(info.dli_fname).parent_path() / kLocaleLibraryName;
    void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) return {nullptr, dlerror()};
    void* symbol = dlsym(handle, kLocaleServicesEntryName);
    if (symbol == nullptr)
        return {nullptr, library.string() + " has no " + kLocaleServicesEntryName};
    using Entry = const LocaleServices* (*)();
    Entry entry = nullptr;
    std::memcpy(&entry, &symbol, sizeof entry);  // object to function pointer, as dlsym requires
    return {entry(), {}};
}

}  // namespace

const LocaleServices& LocaleServices::shared() {
    static const Loaded loaded = load();
    if (loaded.services == nullptr)
        throw std::runtime_error("cannot load the locale library: " + loaded.error);
    return *loaded.services;
}

}  // namespace foundation
