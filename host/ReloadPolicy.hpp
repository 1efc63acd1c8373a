#pragma once
// The reload policy the scheduler follows is the one the answer carries: the contract's.

#include "contract/ReloadPolicy.hpp"

namespace host {

using contract::ReloadPolicy;

}  // namespace host
