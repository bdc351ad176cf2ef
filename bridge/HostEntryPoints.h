#pragma once
// The argument handling of the host activity's native entry points, apart from JNI so that the
// JNI functions (JniHost.cpp), the desktop host and the driver's `host` command share it
// exactly: array lengths are checked before anything is copied, texts go into zeroed buffers
// (4 bytes for a country, 16 for a language, 12 for a version) only when they fit with their
// terminator and are dropped otherwise, and a data length is never trusted beyond its array.
// The functions are named after the Java methods and take their arguments in the Java order.

#include <vector>

// A byte[] argument, read only as far as the entry point needs: its length first, then bytes.
class HostBytes {
public:
    virtual ~HostBytes() = default;
    // The array's length; 0 for a null array.
    virtual int length() = 0;
    // Copies the first `count` bytes (0 <= count <= length()) to `out`; false when they cannot
    // be read.
    virtual bool read(int count, char* out) = 0;
    // All of the array's bytes, valid while this object lives; nullptr for a null array or
    // when they cannot be obtained.
    virtual const char* elements() = 0;
};

// A byte[] held in memory (the desktop host, the driver and tests).
class MemoryBytes : public HostBytes {
public:
    // A null array.
    MemoryBytes() = default;
    explicit MemoryBytes(std::vector<char> bytes) : m_bytes(std::move(bytes)), m_null(false) {}
    // The bytes of a text, without a terminator.
    static MemoryBytes text(const char* text);

    int length() override { return static_cast<int>(m_bytes.size()); }
    bool read(int count, char* out) override;
    const char* elements() override;

private:
    std::vector<char> m_bytes;
    bool m_null = true;
};

namespace hostentry {

void setCountryLangVername(HostBytes& country, HostBytes& language, HostBytes& versionName);
void setReward(int rubies);
void setSavedData(int rubies, int hints, HostBytes& data, int length);
void picPngData(int slot, HostBytes& data, int length);
void thumPngData(int slot, HostBytes& data, int length);
void setGooPlayMessage(HostBytes& message);
void setGooPlayOppInfo(HostBytes& country, int picture);
void setSelectIdx(int picture);
void alarmExecute();

}  // namespace hostentry
