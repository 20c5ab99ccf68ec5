#include "ui/depression_fill_controls.h"
