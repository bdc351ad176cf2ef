// The host port over JNI and the host activity's native entry points. A Java VM that loads the
// library calls JNI_OnLoad, which makes this port the live one: every outbound call then looks
// up the static method by class, name and signature, builds its arguments as new local
// references, calls it and deletes those references again. A thread that the VM does not know
// yet (the engine's own thread) is attached before the lookup and detached when it ends.

#include "bridge/HostEntryPoints.h"
#include "bridge/HostPort.h"
#include "bridge/MoreEntryPoints.h"
#include "engine/core/Log.h"
#include "engine/storage/FileWriter.h"
#include "engine/ui/Utf8.h"

#include <jni.h>

#include <string>
#include <vector>

namespace {

JavaVM* g_vm = nullptr;
// The class loader of the host activity, taken while the VM loads the library. A thread attached
// from native code finds only the system classes by FindClass; this loader finds the host's.
jobject g_hostLoader = nullptr;
jmethodID g_loadClass = nullptr;

// Detaches a thread that this port attached, when the thread ends.
struct AttachedThread {
    bool attached = false;
    ~AttachedThread() {
        if (attached && g_vm) g_vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

JNIEnv* currentEnv() {
    if (!g_vm) return nullptr;
    void* env = nullptr;
    const jint state = g_vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED) return nullptr;
    JNIEnv* attachedEnv = nullptr;
    if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&attachedEnv), nullptr) != JNI_OK) {
        engine::logOnce("cannot attach the engine thread to the Java VM");
        return nullptr;
    }
    t_attached.attached = true;
    return attachedEnv;
}

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// A Java String from UTF-8 bytes. Built from UTF-16 so that characters beyond the basic plane
// and malformed bytes (which become U+FFFD) give a well-formed string; the VM's own UTF-8 form
// accepts neither.
jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    std::u16string utf16;
    for (char32_t c : engine::decodeUtf8(utf8)) {
        if (c >= 0x10000) {
            c -= 0x10000;
            utf16 += static_cast<char16_t>(0xD800 + (c >> 10));
            utf16 += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            utf16 += static_cast<char16_t>(c);
        }
    }
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

std::string utf8FromJava(JNIEnv* env, jstring text) {
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) return {};
    std::u32string points;
    for (jsize i = 0; i < length; ++i) {
        char32_t c = chars[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && chars[i + 1] >= 0xDC00 && chars[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        }
        points += c;
    }
    env->ReleaseStringChars(text, chars);
    return engine::encodeUtf8(points);
}

// The class as a new local reference, or nullptr (with no exception left pending).
jclass findClass(JNIEnv* env, const char* className) {
    jclass found = env->FindClass(className);
    if (found) return found;
    clearException(env);
    if (!g_hostLoader) return nullptr;
    std::string dotted = className;
    for (char& c : dotted)
        if (c == '/') c = '.';
    jstring name = env->NewStringUTF(dotted.c_str());
    if (!name) {
        clearException(env);
        return nullptr;
    }
    auto* loaded = static_cast<jclass>(env->CallObjectMethod(g_hostLoader, g_loadClass, name));
    env->DeleteLocalRef(name);
    if (clearException(env)) return nullptr;
    return loaded;
}

class JniHostPort : public HostPort {
public:
    bool callStaticVoid(const char* className, const char* method, const char* signature,
                        const std::vector<HostArg>& args) override {
        JNIEnv* env = currentEnv();
        if (!env) return false;
        jclass cls = findClass(env, className);
        if (!cls) return false;
        jmethodID id = env->GetStaticMethodID(cls, method, signature);
        if (!id) {
            clearException(env);
            env->DeleteLocalRef(cls);
            return false;
        }
        std::vector<jvalue> values(args.size());
        std::vector<jobject> locals;
        bool built = true;
        for (size_t i = 0; i < args.size() && built; ++i) {
            const HostArg& arg = args[i];
            switch (arg.kind) {
            case HostArg::Kind::Int:
                values[i].i = arg.number;
                break;
            case HostArg::Kind::Text: {
                jstring text = newJavaString(env, arg.utf8);
                values[i].l = text;
                if (text) locals.push_back(text);
                built = text != nullptr;
                break;
            }
            case HostArg::Kind::Bytes: {
                const auto size = static_cast<jsize>(arg.array.size());
                jbyteArray array = env->NewByteArray(size);
                values[i].l = array;
                if (array) {
                    locals.push_back(array);
                    env->SetByteArrayRegion(array, 0, size, reinterpret_cast<const jbyte*>(arg.array.data()));
                }
                built = array != nullptr;
                break;
            }
            }
        }
        if (built) {
            env->CallStaticVoidMethodA(cls, id, values.data());
            if (clearException(env)) engine::logLine(std::string("host method ") + method + " threw; ignored");
        } else {
            clearException(env);
            engine::logLine(std::string("cannot build the arguments of host method ") + method);
        }
        for (jobject local : locals) env->DeleteLocalRef(local);
        env->DeleteLocalRef(cls);
        return built;
    }

    std::optional<std::string> callStaticText(const char* className, const char* method,
                                              const char* signature) override {
        JNIEnv* env = currentEnv();
        if (!env) return std::nullopt;
        jclass cls = findClass(env, className);
        if (!cls) return std::nullopt;
        std::optional<std::string> result;
        if (jmethodID id = env->GetStaticMethodID(cls, method, signature)) {
            auto* text = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
            if (!clearException(env) && text) result = utf8FromJava(env, text);
            if (text) env->DeleteLocalRef(text);
        } else {
            clearException(env);
        }
        env->DeleteLocalRef(cls);
        return result;
    }
};

JniHostPort g_jniPort;

// A byte[] argument of an entry point: its length is read first, its bytes only when needed,
// and the elements are released without copying back.
class JniBytes : public HostBytes {
public:
    JniBytes(JNIEnv* env, jbyteArray array) : m_env(env), m_array(array) {}
    ~JniBytes() override {
        if (m_elements) m_env->ReleaseByteArrayElements(m_array, m_elements, JNI_ABORT);
    }
    JniBytes(const JniBytes&) = delete;
    JniBytes& operator=(const JniBytes&) = delete;

    int length() override { return m_array ? m_env->GetArrayLength(m_array) : 0; }
    bool read(int count, char* out) override {
        if (!m_array || count < 0) return false;
        m_env->GetByteArrayRegion(m_array, 0, count, reinterpret_cast<jbyte*>(out));
        return !clearException(m_env);
    }
    const char* elements() override {
        if (!m_array) return nullptr;
        if (!m_elements) m_elements = m_env->GetByteArrayElements(m_array, nullptr);
        return reinterpret_cast<const char*>(m_elements);
    }

private:
    JNIEnv* m_env;
    jbyteArray m_array;
    jbyte* m_elements = nullptr;
};

// A Java String argument as UTF-8, nothing for null. A text far beyond every limit of the entry
// points is not even converted.
HostText hostText(JNIEnv* env, jstring text) {
    if (!text) return std::nullopt;
    if (static_cast<size_t>(env->GetStringLength(text)) > hostentry::kMaxMoreUrl)
        return std::string(hostentry::kMaxMoreUrl + 1, '?');
    return utf8FromJava(env, text);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    g_vm = vm;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    if (jclass activity = env->FindClass(kHostActivityClass)) {
        jclass classClass = env->FindClass("java/lang/Class");
        jclass loaderClass = env->FindClass("java/lang/ClassLoader");
        jmethodID getLoader =
            classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
        g_loadClass =
            loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
        if (getLoader && g_loadClass) {
            jobject loader = env->CallObjectMethod(activity, getLoader);
            if (!clearException(env) && loader) g_hostLoader = env->NewGlobalRef(loader);
            if (loader) env->DeleteLocalRef(loader);
        }
        clearException(env);
        if (classClass) env->DeleteLocalRef(classClass);
        if (loaderClass) env->DeleteLocalRef(loaderClass);
        env->DeleteLocalRef(activity);
    }
    clearException(env);
    setHostPort(&g_jniPort);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    // Saves still queued are written before the library goes.
    engine::FileWriter::instance().shutdown();
    setHostPort(nullptr);
    JNIEnv* env = nullptr;
    if (g_hostLoader && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK)
        env->DeleteGlobalRef(g_hostLoader);
    g_hostLoader = nullptr;
    g_vm = nullptr;
}

JNIEXPORT void JNICALL Java_com_quorvel_tilvanor_TilvanorActivity_setCountryLangVername(JNIEnv* env, jobject,
                                                                                      jbyteArray country,
                                                                                      jbyteArray language,
                                                                                      jbyteArray versionName) {
    JniBytes c(env, country), l(env, language), v(env, versionName);
    hostentry::setCountryLangVername(c, l, v);
}

JNIEXPORT void JNICALL Java_com_quorvel_tilvanor_TilvanorActivity_setReward(JNIEnv*, jobject, jint rubies) {
    hostentry::setReward(rubies);
}

JNIEXPORT void JNICALL Java_com_quorvel_tilvanor_TilvanorActivity_setSavedData(JNIEnv* env, jobject, jint rubies,
                                                                             jint hints, jbyteArray data,
                                                                             jint length) {
    JniBytes bytes(env, data);
    hostentry::setSavedData(rubies, hints, bytes, length);
}

JNIEXPORT void JNICALL Java_com_quorvel_tilvanor_TilvanorActivity_picPngData(JNIEnv* env, jobject, jint slot,
                                                                           jbyteArray data, jint length) {
    JniBytes bytes(env, data);
    hostentry::picPngData(slot, bytes, length);
}

JNIEXPORT void JNICALL Java_com_quorvel_tilvanor_TilvanorActivity_thumPngData(JNIEnv* env, jobject, jint slot,
                                                                            jbyteArray data, jint length) {
    JniBytes bytes(env, data);
    hostentry::thumPngData(slot, bytes, length);
}

JNIEXPORT void JNICALL Java_com_quorvel_tilvanor_TilvanorActivity_setGooPlayMessage(JNIEnv* env, jobject,
                                                                                  jbyteArray message) {
    JniBytes bytes(env, message);
    hostentry::setGooPlayMessage(bytes);
}

JNIEXPORT void JNICALL Java_com_quorvel_tilvanor_TilvanorActivity_setGooPlayOppInfo(JNIEnv* env, jobject,
                                                                                  jbyteArray country, jint picture) {
    JniBytes bytes(env, country);
    hostentry::setGooPlayOppInfo(bytes, picture);
}

JNIEXPORT void JNICALL Java_com_quorvel_tilvanor_TilvanorActivity_setSelectIdx(JNIEnv*, jobject, jint picture) {
    hostentry::setSelectIdx(picture);
}

JNIEXPORT void JNICALL Java_com_quorvel_tilvanor_TilvanorActivity_alarmExecute(JNIEnv*, jobject) {
    hostentry::alarmExecute();
}

// The host's cross-promotion class, "com/quorvel/util/MoreManager".

JNIEXPORT void JNICALL Java_com_quorvel_util_MoreManager_NativeMoreSet(JNIEnv* env, jclass, jstring osKey,
                                                                       jstring imgType, jstring country,
                                                                       jstring ownAppId, jstring url, jint screen,
                                                                       jint noAuto) {
    hostentry::NativeMoreSet(hostText(env, osKey), hostText(env, imgType), hostText(env, country),
                             hostText(env, ownAppId), hostText(env, url), screen, noAuto);
}

JNIEXPORT void JNICALL Java_com_quorvel_util_MoreManager_NativeInstallPackage(JNIEnv* env, jclass, jstring package) {
    hostentry::NativeInstallPackage(hostText(env, package));
}

}  // extern "C"
