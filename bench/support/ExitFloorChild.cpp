// The exit benchmark's floor: a process that loads every library the runner loads and does
// nothing else. It says "ready", waits for a line, answers "bye" and ends at once, as the runner
// ends after its reply to quit; what its end costs, any process with these libraries pays.

#include <unistd.h>

#include <cstdlib>

int main() {
    if (::write(1, "ready\n", 6) != 6) return 1;
    for (char c = 0; c != '\n';)
        if (::read(0, &c, 1) != 1) return 1;
    if (::write(1, "bye\n", 4) != 4) return 1;
    std::_Exit(0);
}
