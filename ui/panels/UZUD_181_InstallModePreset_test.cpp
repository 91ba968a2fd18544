// The "Set as..." presets of the item panels on the selected rows: stored
// in one bulk update when every file can take the preset; nothing stored,
// and the panel's warning shown, when one of them cannot be registered as
// an in-process server that the preset asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/ItemPanelTestUtil.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_InstallModePreset.h"
#include "ui/panels/UZUD_181_Properties_Item.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace PanelTest;

namespace {

class PresetTest : public FileKindTest {};

int32_t Notifications = 0;
void CountNotification(void*, TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) {
  ++Notifications;
}

} // namespace

// A library exporting the registration entry and one without it (a system
// library): the ActiveX preset, which registers, refuses both rows while
// the second is selected; the shared-DLL preset stores on both. Each store
// is one notification of the table.
TEST_F(PresetTest, PresetsOnLibrariesWithAndWithoutRegistration) {
  const std::string Server = std::string(ZUD_BINARY_DIR) + "/lib/sys/dumput_x86_64.dll";
  ASSERT_TRUE(HasDllRegisterServer(Str(Server.c_str())))
      << "the foundation's test library is built with the panels' tests";
  char System[MAX_PATH];
  GetSystemDirectoryA(System, MAX_PATH);
  const std::string Plain = std::string(System) + "\\version.dll";
  ASSERT_NE(GetFileAttributesA(Plain.c_str()), INVALID_FILE_ATTRIBUTES);
  ASSERT_FALSE(HasDllRegisterServer(Str(Plain.c_str())));
  const int32_t A = AddRow(Server.c_str(), imExist | imFw, "BASE");
  const int32_t B = AddRow(Plain.c_str(), imExist | imFw, "BASE");
  AddTableListener(*T, TStreamMethod{CountNotification, nullptr});
  // The presets name no existence letter: both existence bits, the normal
  // existence handling.
  const int32_t Shared = imExist | imNotExist | imSo | imRd | imRp;
  const int32_t ActiveX = Shared | imRs | imFu;
  const struct {
    const char* Name;
    int32_t From, To, Preset;
    bool Stored;
    int32_t WantA, WantB;
  } Cases[] = {
      {"ActiveX on both", A, B, 1, false, imExist | imFw, imExist | imFw},
      {"shared DLL on both", A, B, 0, true, Shared, Shared},
      {"ActiveX on the server", A, A, 1, true, ActiveX, Shared},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Show(C.From, C.To);
    Panel->ErrorWord = 0;
    Notifications = 0;
    TScriptService Service;
    std::string Warning;
    if (!C.Stored)
      Service.ExpectMessageDialog("Error!", [&](const Str& Text, const std::vector<Str>&) {
        Warning = S(Text);
        return 1;
      });
    EXPECT_EQ(ApplyInstallModePreset(Panel, C.Preset), C.Stored);
    EXPECT_EQ(Mode(A), C.WantA);
    EXPECT_EQ(Mode(B), C.WantB);
    Str Letters;
    FormatInstModeLetters(C.WantA, Letters);
    EXPECT_EQ(T->Stream->GetStringByName(Str("@FLD@InstMode"), A), Letters) << "letters follow";
    EXPECT_EQ(Notifications, C.Stored ? 1 : 0);
    if (C.Stored) {
      EXPECT_EQ(Panel->ErrorWord, 0);
    } else {
      EXPECT_EQ(Panel->ErrorWord, 2);
      EXPECT_NE(Warning.find(Plain), std::string::npos) << Warning;
      EXPECT_EQ(Warning.find(Server), std::string::npos) << "a server is not listed";
    }
  }
  // No panel, or an index without a preset: nothing happens.
  EXPECT_FALSE(ApplyInstallModePreset(nullptr, 0));
  EXPECT_FALSE(ApplyInstallModePreset(Panel, 2));
  EXPECT_EQ(Mode(A), ActiveX);
}
