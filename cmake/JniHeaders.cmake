# Finds the JDK for the host bridge: its JNI headers (jni.h and the platform's jni_md.h), which
# the library compiles against, and its java and javac, which the JNI test runs. Only headers:
# the library never links the VM, the VM that loads it provides everything.
find_package(Java COMPONENTS Development)
set(_tv_jdk_hints "")
if(DEFINED ENV{JAVA_HOME})
  list(APPEND _tv_jdk_hints $ENV{JAVA_HOME})
endif()
if(Java_JAVAC_EXECUTABLE)
  file(REAL_PATH ${Java_JAVAC_EXECUTABLE} _tv_javac)
  get_filename_component(_tv_jdk_bin ${_tv_javac} DIRECTORY)
  get_filename_component(_tv_jdk ${_tv_jdk_bin} DIRECTORY)
  list(APPEND _tv_jdk_hints ${_tv_jdk})
endif()
list(APPEND _tv_jdk_hints /usr/lib/jvm/java-17-openjdk-amd64 /usr/lib/jvm/default-java)

find_path(TV_JNI_INCLUDE_DIR jni.h PATHS ${_tv_jdk_hints} PATH_SUFFIXES include NO_DEFAULT_PATH)
if(NOT TV_JNI_INCLUDE_DIR)
  message(FATAL_ERROR "JNI headers (jni.h) not found; scripts/deps.sh installs openjdk-17-jdk-headless")
endif()
find_path(TV_JNI_MD_INCLUDE_DIR jni_md.h PATHS ${TV_JNI_INCLUDE_DIR}/linux ${TV_JNI_INCLUDE_DIR} NO_DEFAULT_PATH)
set(TV_JNI_INCLUDE_DIRS ${TV_JNI_INCLUDE_DIR} ${TV_JNI_MD_INCLUDE_DIR})
get_filename_component(TV_JDK_HOME ${TV_JNI_INCLUDE_DIR} DIRECTORY)
