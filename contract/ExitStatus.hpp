#pragma once
// How a request to the extension ended, as its process's exit status. The numbers are part of
// the command line's contract (README.md lists them): scripts and the live host tell outcomes
// apart by them. The two failures that are not the caller's follow BSD sysexits.

#include "foundation/NameTable.hpp"

namespace contract {

enum class ExitStatus : int {
    success = 0,
    /// The request was answered, and the answer is no: `tap`, the point lies on the widget but
    /// a tap there opens nothing; `preview --verify`, a picture differs from its reference;
    /// `audit`, a problem was found.
    negativeAnswer = 1,
    /// An argument is wrong, or an output path cannot be written; the message names it.
    badArgument = 2,
    /// A request that measures or draws, in a bundle without its drawing library (EX_UNAVAILABLE).
    drawingUnavailable = 69,
    /// The provider or the drawing library failed the request (EX_SOFTWARE).
    requestFault = 70,
};

inline constexpr foundation::NameTable<ExitStatus, 5> exitStatusNames{{
    {ExitStatus::success, "success"},
    {ExitStatus::negativeAnswer, "negativeAnswer"},
    {ExitStatus::badArgument, "badArgument"},
    {ExitStatus::drawingUnavailable, "drawingUnavailable"},
    {ExitStatus::requestFault, "requestFault"},
}};

[[nodiscard]] constexpr int exitCode(ExitStatus status) {
    return static_cast<int>(status);
}

}  // namespace contract
