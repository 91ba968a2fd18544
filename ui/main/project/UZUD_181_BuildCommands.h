// The build and test commands of the main window: each chooses one build
// of the build engine, or, when the output path is missing, says so and
// shows the settings page of the path. While a build or a project load
// runs, the commands do nothing and a close of the main window waits for
// its end, so no table goes away under a running build.
#pragma once

#include <cstdint>
#include <functional>

#include "text/strings.h"

class TBuildSystem;

// Calls into later areas and the build engine, with plain defaults. A
// command whose work is missing stays disabled.
struct TBuildCommandsHost {
  // Shows the settings page of a navigation path (the navigation area;
  // default: nothing).
  std::function<void(const Str& Path)> NavigateToPath;
  // The test run of the current project (Kind 0 layout, 1 installation);
  // unset: the test commands stay disabled.
  std::function<void(int32_t Kind, bool Run, bool ViewInfo, bool LocalFiles)> RunInstallTest;
  // The uninstaller layout test; unset: its command does nothing.
  std::function<void()> RunUninstallerTest;
  // The additional cabinets' "Edit cabinet name" command and its button's
  // enabled state (the additional cabinets list; default: disabled).
  std::function<bool()> EditAdditionalCabEnabled;
  std::function<void()> EditAdditionalCab;
  // The text views after the installer texts changed (default: nothing).
  std::function<void()> RefreshTextViews;
  // The builds themselves (default: the build engine's).
  std::function<bool()> BuildCommand, BuildSingleFile, BuildSplitPackage, BuildCdImage,
      BuildRemotePackage, BuildExeAddTestFile;
};
extern TBuildCommandsHost BuildCommandsHost;
void ResetBuildCommandsHost();

// A build started from the main window is running (its nesting depth).
extern int32_t MainBuildRunning;
// A build or a project load is running: the build commands do nothing and
// the main window does not close.
bool BuildOrLoadRunning();

// The package types of the output pages.
enum TPackageType : int32_t { ptFull = 0, ptFullRemote = 1, ptLoaderRemote = 2 };
TPackageType PackageTypeOf(int32_t ExtensionsMode);
// Kind 0 single, 1 splitted, 2 CD image, 3 remote parts: the settings page
// that holds its path for a package type; empty where there is none.
Str OutputSettingsPath(int32_t Kind, TPackageType Type);

// The builder's program folder (where ZUD_Data.ifd lies).
Str BuilderProgramFolder();
// The build system of the builder: the files beside the program, the four
// variable texts of Init as read at start-up (a missing one empty).
TBuildSystem* BuilderBuildSystem();
