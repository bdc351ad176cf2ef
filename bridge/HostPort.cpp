#include "bridge/HostPort.h"

#include <atomic>

namespace {
// Set at start-up and read by the engine thread; atomic so that a port installed by the Java
// VM's loading thread is seen whole by the engine thread.
std::atomic<HostPort*> g_port{nullptr};
}  // namespace

HostPort* hostPort() { return g_port.load(std::memory_order_acquire); }

void setHostPort(HostPort* port) { g_port.store(port, std::memory_order_release); }

bool hostCallVoid(const char* className, const char* method, const char* signature,
                  const std::vector<HostArg>& args) {
    HostPort* port = hostPort();
    return port && port->callStaticVoid(className, method, signature, args);
}

std::optional<std::string> hostCallText(const char* className, const char* method, const char* signature) {
    HostPort* port = hostPort();
    if (!port) return std::nullopt;
    return port->callStaticText(className, method, signature);
}
