/*
 * Keeps one pointer per thread to the environment in force; each scope saves the previous pointer
 * and restores it, so scopes must close in reverse order of opening.
 */
#include "QuellinWidgets/platform/ui/EnvironmentValues.hpp"

namespace ui {

namespace {
thread_local const EnvironmentValues* currentValues = nullptr;
}  // namespace

const EnvironmentValues& EnvironmentValues::current() {
    static const EnvironmentValues defaults;
    return currentValues != nullptr ? *currentValues : defaults;
}

// Only the address is kept, so `values` must outlive the scope.
EnvironmentScope::EnvironmentScope(const EnvironmentValues& values) : previous_(currentValues) {
    currentValues = &values;
}

EnvironmentScope::~EnvironmentScope() {
    currentValues = previous_;
}

}  // namespace ui
