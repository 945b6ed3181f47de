#include "app/window.h"
#include "chart/upward.h"

#include <vector>

#ifdef Q_OS_WIN
int planted = 1;
#endif
