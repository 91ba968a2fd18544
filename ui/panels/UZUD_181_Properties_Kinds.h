// The INI-entry, folder, setup-type/group and special-change panel kinds in
// the factory's slots (a slot that already has a class keeps it).
#pragma once

void RegisterKindPanelKinds();
