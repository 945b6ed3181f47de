// Planted: the gate may open files for writing.
#include <fcntl.h>

int Gate(const char* name) { return open(name, O_WRONLY | O_CREAT, 0666); }
