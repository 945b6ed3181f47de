// Planted: tests write what they like.
#include <fstream>

void Test() { std::ofstream out("x"); }
