#include "support/XvfbDisplay.hpp"

namespace testing_support {

XvfbDisplay::XvfbDisplay(int width, int height)
    : xvfb_("Xvfb", "xvfb",
            {"-displayfd", "{fd}", "-screen", "0",
             std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
             "-noreset"},
            std::chrono::seconds(20)) {}

}  // namespace testing_support
