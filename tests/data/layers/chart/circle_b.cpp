#include "chart/circle_b.h"
#include "chart/circle_a.h"
