// Planted: platform/ but not the gate, the flags on a later line.
#include <fcntl.h>

int Other(int folder, const char* name) {
  return openat(folder, name,
                O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
}
