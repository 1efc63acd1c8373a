#include "QuellinWidgets/platform/ui/Renderer.hpp"

#include <dlfcn.h>

#include <cstring>

// The drawing library's entry, where the drawing code is linked into the program itself (the
// unit tests, the benchmarks): a weak reference, resolved when the program or library that
// holds this code is linked, to that copy or else to null. The extension library holds no
// drawing code, so there it is null and the drawing library is loaded from beside it; a test
// program cannot do that, as dladdr would name the program. Hidden, so that the extension
// library neither exports it nor asks the dynamic loader for it at run time.
extern "C" [[gnu::weak, gnu::visibility("hidden")]] const ui::Renderer* QuellinWidgetsRenderer();

namespace ui {

namespace {

constexpr const char* kDrawingLibraryName = "libQuellinWidgetsDrawing.so";

struct Loaded {
    const Renderer* renderer = nullptr;
    std::string error;
};

Loaded load() {
    if (QuellinWidgetsRenderer != nullptr) return {QuellinWidgetsRenderer(), {}};
    // The drawing library is installed beside the library that holds this code, wherever the
    // bundle was put; an absolute path keeps the loader from searching anywhere else.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&load), &info) == 0 || info.dli_fname == nullptr) {
        return {nullptr, "cannot tell where the extension library lies"};
    }
    std::filesystem::path library =
        std::filesystem::path(info.dli_fname).parent_path() / kDrawingLibraryName;
    // Bound lazily, as the launcher binds the extension: a drawing request calls few of the
    // functions Pango, Cairo and their libraries export.
    void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) return {nullptr, dlerror()};
    void* symbol = dlsym(handle, kRendererEntryName);
    if (symbol == nullptr) return {nullptr, library.string() + " has no " + kRendererEntryName};
    using Entry = const Renderer* (*)();
    Entry entry = nullptr;
    std::memcpy(&entry, &symbol, sizeof entry);  // object to function pointer, as dlsym requires
    return {entry(), {}};
}

}  // namespace

const Renderer* Renderer::shared(std::string* error) {
    static const Loaded loaded = load();
    if (loaded.renderer == nullptr && error != nullptr) *error = loaded.error;
    return loaded.renderer;
}

}  // namespace ui
