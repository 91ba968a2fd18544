#pragma once
// The item-table unit: one header over its topics.
#include "project/items/UZUD_181_GridFields_tables.h"  // tables, definitions, id slots, marks
#include "project/items/UZUD_181_GridFields_notify.h"  // listeners, bulk updates, linked rows
#include "project/items/UZUD_181_GridFields_views.h"   // views, selections, filters
#include "project/items/UZUD_181_GridFields_access.h"  // grid rows and fields, status counts
#include "project/items/UZUD_181_GridFields_defs.h"   // definitions, the project's tables, id slots
#include "project/items/UZUD_181_GridFields_order.h"  // install order, groups, duplicate blocks
#include "project/items/UZUD_181_GridFields_schema.h" // schema sync, edit table, snapshots
