#include "ui/flow_page.h"
