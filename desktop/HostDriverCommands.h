#pragma once
// The driver commands of the host bridge:
//   host METHOD ARGS...  calls the host activity's entry point METHOD (its Java name) through the
//                        same argument handling as the JNI entry point, with the arguments in
//                        the Java order: an int as a decimal number, a byte[] that carries text
//                        as the text itself, a byte[] of data as @PATH (the file's bytes) or as
//                        comma-separated decimal bytes ("109,25");
//   hostlog              a JSON array of the outbound host calls so far.

namespace desktop {

class DesktopHost;
class Driver;

void addHostDriverCommands(Driver& driver, DesktopHost& host);

}  // namespace desktop
