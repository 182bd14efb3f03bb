#include <cstdio>

int main() {
    std::puts("morvale");
    return 0;
}
