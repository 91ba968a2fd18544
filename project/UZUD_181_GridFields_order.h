#pragma once
// Install order, setup-group and folder install indexes, duplicate-output
// blocks, folder-tree marks and the setup groups and types of older
// projects.
#include <cstdint>

#include "project/UZUD_181_GridFields_defs.h"

// The explicit order of an install-order cell: its first word (W0, the
// user's order number or an execution's time code, flags in bits 28-31);
// 0 without a cell. SetInstallOrder writes it.
int32_t GetInstallOrder(const void* Cell);
void SetInstallOrder(void* Cell, int32_t Value);
// Any of the four words.
int32_t GetInstallOrderWord(const void* Cell, int32_t Word);
void SetInstallOrderWord(void* Cell, int32_t Word, int32_t Value);
