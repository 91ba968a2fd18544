// One call gives the project model's two hosts (ProjectHost and the
// import/export host) the window layer's implementations: the language
// and import-mode dialogs, the wait cursor, message pumping, message
// boxes, the system's registry and colours for the font keys, and the
// folders the main window keeps. The main window's start-up calls it.
#pragma once

void BindProjectHosts();
