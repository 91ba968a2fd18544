#pragma once
// The build's questions and messages in the builder: its message boxes
// instead of the headless answers, and the debug library of the program
// folder. Seams whose windows come later keep their headless defaults.

void BindBuildHostToWindows();
