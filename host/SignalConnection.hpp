#pragma once
// A move-only owner of a handler connected to a GObject signal: the handler is disconnected
// exactly once, when the owner is reset or goes away. The object must outlive its owner here.

#include <glib-object.h>

#include <utility>

namespace host {

class SignalConnection {
  public:
    SignalConnection() = default;
    SignalConnection(gpointer instance, gulong handler) : instance_(instance), handler_(handler) {}
    ~SignalConnection() { reset(); }
    SignalConnection(SignalConnection&& other) noexcept
        : instance_(std::exchange(other.instance_, nullptr)),
          handler_(std::exchange(other.handler_, 0)) {}
    SignalConnection& operator=(SignalConnection&& other) noexcept {
        if (this != &other) {
            reset();
            instance_ = std::exchange(other.instance_, nullptr);
            handler_ = std::exchange(other.handler_, 0);
        }
        return *this;
    }
    SignalConnection(const SignalConnection&) = delete;
    SignalConnection& operator=(const SignalConnection&) = delete;

    void reset() {
        if (handler_ != 0 && instance_ != nullptr) g_signal_handler_disconnect(instance_, handler_);
        instance_ = nullptr;
        handler_ = 0;
    }

  private:
    gpointer instance_ = nullptr;
    gulong handler_ = 0;
};

}  // namespace host
