#include "core/fractal_noise.h"
