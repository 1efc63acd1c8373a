#pragma once
// A move-only owner of a C library's handle, released by that library's own function when the
// owner goes away or is reset: `UniqueHandle<cairo_t, cairo_destroy>`. One template for every
// C handle the code holds, so no handle is ever released by hand on an early return.

#include <memory>

namespace foundation {

/// Calls `Release` on a handle that is not null.
template <auto Release>
struct ReleasedBy {
    template <class T>
    void operator()(T* handle) const {
        Release(handle);
    }
};

template <class T, auto Release>
using UniqueHandle = std::unique_ptr<T, ReleasedBy<Release>>;

}  // namespace foundation
