#pragma once

// The window with every part that its tests and benchmarks reach into.
#include "ui/chart/basin_chart.h"
#include "ui/common/anchored_page.h"
#include "ui/log/log_panel.h"
#include "ui/log/log_view.h"
#include "ui/maps/map_pages.h"
#include "ui/maps/map_view.h"
#include "ui/pages/additional_page.h"
#include "ui/pages/export_page.h"
#include "ui/pages/file_page.h"
#include "ui/pages/flow_page.h"
#include "ui/pages/generator_page.h"
#include "ui/pages/import_page.h"
#include "ui/pages/simulator_page.h"
#include "ui/window/form1.h"
