#pragma once
#include "chart/circle_b.h"
