#include "core/flow_accumulation.h"
