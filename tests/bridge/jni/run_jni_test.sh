#!/bin/sh
# Compiles the Java side of the JNI test with the JDK and runs it on the built library under
# -Xcheck:jni. Arguments: JDK home, Java source folder, work folder, library path.
set -eu
JDK=$1
SRC=$2
WORK=$3
LIBS=$4
rm -rf "$WORK"
mkdir -p "$WORK/classes" "$WORK/data"
find "$SRC" -name '*.java' > "$WORK/sources.txt"
"$JDK/bin/javac" -Xlint:all -Werror -d "$WORK/classes" @"$WORK/sources.txt"
exec "$JDK/bin/java" -Xcheck:jni -Djava.library.path="$LIBS" -cp "$WORK/classes" \
    com.quorvel.tilvanor.JniBridgeTest "$WORK/data"
