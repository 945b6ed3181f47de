// Planted: a standard stream to a file.
#include <fstream>

void Stream() { std::ofstream out("figures.tsv"); }
