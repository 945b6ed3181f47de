#include "app/window.h"
#include "chart/upward.h"

#include <QImage>
#include <unistd.h>
