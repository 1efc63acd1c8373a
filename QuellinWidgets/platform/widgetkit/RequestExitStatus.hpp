#pragma once
// How a request ended, as the process's exit status: the contract's statuses, which scripts
// and the live host tell outcomes apart by (README.md lists them).

#include "contract/ExitStatus.hpp"

namespace widgetkit {

using RequestExitStatus = contract::ExitStatus;
using contract::exitCode;

}  // namespace widgetkit
