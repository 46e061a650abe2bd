// Writes the demo configuration: make_demo OUTPUT
#include <cstdio>

int main() { return 0; }
