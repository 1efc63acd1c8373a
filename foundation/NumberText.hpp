#pragma once
// A number as text the same in every locale: ASCII digits, a point for the decimals, and the
// shortest form that reads back to the same double ("6", "-0.6", "0.85"); zero is never
// written "-0". For command lines, documents and sentences alike. Pure.

#include <string>

namespace foundation {

[[nodiscard]] std::string shortestNumberText(double value);

}  // namespace foundation
