#include "app/window.h"
#include "chart/upward.h"

#include <vector>
