// What the property grids, their cells and fields and the properties
// panels call in the main window: the builder binds it at start-up, the
// part that needs no form with the other registrations and the rest once
// the main form exists.
#pragma once

class TFormMain;

// The routines that need no form (from the builder's start-up).
void BindControlServices();
// The main window's commands, pages and painters (from its start-up).
void BindControlServicesToForm(TFormMain& Form);
// What they hold for the run (the check glyphs, the rich edit that
// converts texts), at the builder's end.
void FreeControlServicesResources();
