#include "support/PrivateSessionBus.hpp"

namespace testing_support {

namespace {

constexpr const char* kConfiguration =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@FOLDER@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

PrivateSessionBus::PrivateSessionBus() {
    // Its own configuration: no services to start on demand, so nothing of the desktop answers.
    std::string configuration = kConfiguration;
    configuration.replace(configuration.find("@FOLDER@"), 8, folder_.path().string());
    const std::string configurationFile = folder_.write("bus.conf", configuration).string();
    daemon_ = std::make_unique<AnnouncingDaemon>(
        "dbus-daemon", "dbus-daemon",
        std::vector<std::string>{"--nofork", "--config-file=" + configurationFile,
                                 "--print-address={fd}"},
        std::chrono::seconds(10));
}

}  // namespace testing_support
