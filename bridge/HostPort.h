#pragma once
// The one seam between the game and the host application. The outbound host calls name a static
// method of a host class by class, method name and JNI signature and hand over their arguments;
// the live port carries the call out. On a device the port speaks JNI to the Java side (chosen
// when a Java VM loads the library, JNI_OnLoad); on a computer the desktop runner installs its
// own host; with neither, calls go nowhere.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The host activity class whose static methods the game calls.
inline constexpr const char* kHostActivityClass = "com/quorvel/tilvanor/TilvanorActivity";

// One argument of a host call, in the Java method's order.
struct HostArg {
    enum class Kind { Int, Text, Bytes };

    static HostArg integer(int32_t value) { return HostArg{Kind::Int, value, {}, {}}; }
    static HostArg text(std::string value) { return HostArg{Kind::Text, 0, std::move(value), {}}; }
    static HostArg bytes(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        return HostArg{Kind::Bytes, 0, {}, std::vector<uint8_t>(p, p + size)};
    }

    Kind kind;
    int32_t number;              // Int
    std::string utf8;            // Text: UTF-8, becomes a Java String
    std::vector<uint8_t> array;  // Bytes: becomes a Java byte[]
};

class HostPort {
public:
    virtual ~HostPort() = default;
    // Calls a static void method; false when the host does not provide it (the call is skipped).
    virtual bool callStaticVoid(const char* className, const char* method, const char* signature,
                                const std::vector<HostArg>& args) = 0;
    // Calls a static method without arguments that returns a String; nothing when the host does
    // not provide it or it returned null.
    virtual std::optional<std::string> callStaticText(const char* className, const char* method,
                                                      const char* signature) = 0;
};

// The live port, or nullptr when there is none.
HostPort* hostPort();
// Makes `port` the live port (nullptr: none). The JNI port installs itself from JNI_OnLoad; the
// desktop runner installs its host before the launch; tests install a recorder.
void setHostPort(HostPort* port);

// Calls through the live port; false (and nothing happens) without a port or when the host
// lacks the method.
bool hostCallVoid(const char* className, const char* method, const char* signature,
                  const std::vector<HostArg>& args = {});
// As hostCallVoid for a String-returning method; nothing without a port or method.
std::optional<std::string> hostCallText(const char* className, const char* method, const char* signature);
