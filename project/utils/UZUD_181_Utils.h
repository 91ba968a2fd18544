#pragma once
// The builder's utility unit: one header over its topics, so that a caller
// includes the unit and each topic grows in its own files.
#include "project/utils/UZUD_181_Utils_texts.h"    // project texts and settings
#include "project/utils/UZUD_181_Utils_enums.h"    // setting enumerations and converters
#include "project/utils/UZUD_181_Utils_modes.h"    // install modes and item conditions
#include "project/utils/UZUD_181_Utils_changes.h"  // rename log
#include "project/utils/UZUD_181_Utils_strings.h"  // text, path, reference and list helpers
#include "project/utils/UZUD_181_Utils_fonts.h"    // font specifications and charsets
#include "project/utils/UZUD_181_Utils_maps.h"     // field maps, item texts, item-table kinds
#include "project/utils/UZUD_181_Utils_infotexts.h" // installer-text catalogue and language copies
#include "project/utils/UZUD_181_Utils_looks.h"     // visual-property inheritance and key renaming
#include "project/utils/UZUD_181_Utils_languages.h" // language names, codes and removal
