// A Windows program that crashes, for the runner's check that a crash ends the test at once
// instead of waiting on winedbg's dialog.
#include <cstdio>

int main() {
    std::puts("crashing");
    std::fflush(stdout);
    volatile int* nowhere = nullptr;
    return *nowhere;
}
