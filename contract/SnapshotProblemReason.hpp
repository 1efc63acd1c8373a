#pragma once
// Why the extension could not read the snapshot file, by the names both processes use: the
// base services' own reasons, which the extension reports in its answer as they are.

#include "foundation/ReadingProblem.hpp"

namespace contract {

using SnapshotProblemReason = foundation::ReadingProblem::Reason;
inline constexpr const auto& snapshotProblemReasonNames = foundation::readingProblemReasonNames;

}  // namespace contract
