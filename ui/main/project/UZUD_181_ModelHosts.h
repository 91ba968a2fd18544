// The project model's and the build engine's calls into the builder: the
// default project text, the folder panel after a new local source folder,
// the exe-add test path, the program's URL check, the project's icon for
// the packages and the main window's part of reading an older project.
#pragma once

#include "project/files/UZUD_181_ImportExport_convert.h"
#include "text/strings.h"

class TFormMain;

// The whole file Init\Default.ifn of the data folder; empty when it cannot
// be read.
void LoadDefaultProjectText(Str& Text);
// The builder preference ExeAddPath (Software\KERO\ZUD); empty when missing.
Str GetExeAddPathSetting();

// What needs no window: bound with the builder's services.
void BindModelHosts();
// The main window's part of a read: the default folder lists, the folder
// removal, the page list and the variable lists of the form.
void BindModelHostsToForm(TFormMain& Form);
void UnbindModelHostsFromForm();
// The conversion context the builder gives a read (what BindModelHostsToForm
// installs as PrepareConversions).
void PrepareBuilderConversions(TFormMain& Form, TConversionContext& Context);
// The builder's default list of standard folders of folder table Kind (0
// files, 1 temporary files, 2 links, 3 registry keys): what a new project
// starts with.
const TMainStream_Info& DefaultFolderList(int32_t Kind);
