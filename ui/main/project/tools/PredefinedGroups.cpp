// Writes the two predefined setup-type structures that ship in the Init
// folder ("Typical Full Custom" and "Minimal Full Custom") through the
// project model's groups-structure writer, so that they are always in the
// format this builder reads. Usage: zud_predefined_groups <Init folder>.
#include <cstdio>
#include <vector>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"

namespace {

struct TRow {
  const char* Name;
  const char* Desc;
  const char* BGroups; // types only: "" fixed, "?" chosen, "??" offered
};

void Fill(TMainStream_Info& Table, const std::vector<TRow>& Rows, bool Types) {
  TMFldStream& T = *Table.Stream;
  T.Clear();
  for (const TRow& R : Rows) {
    const int32_t Row = T.AppendRecord(nullptr);
    T.SetStringByName(Str("Name"), Row, Str(R.Name));
    T.SetStringByName(Str("Desc"), Row, Str(R.Desc));
    if (Types) T.SetStringByName(Str("BGroups"), Row, Str(R.BGroups));
  }
  // The base group cannot be left out of a setup.
  if (!Types && T.RowCount() > 0) T.SetBooleanByName(Str("Fix"), 0, true);
}

bool Write(const Str& Folder, const char* File, const char* First, const char* FirstDesc,
           const char* FirstGroups) {
  Fill(Info_Groups,
       {{"BASE", "Base group", ""},
        {"Program", "The program files", ""},
        {"Documentation", "Manuals and help files", ""},
        {"Extras", "Samples and optional tools", ""}},
       false);
  Fill(Info_Types,
       {{First, FirstDesc, FirstGroups},
        {"Full", "Every component is installed.", "Program;Documentation;Extras"},
        {"Custom", "You choose the components to install.", "Program;Documentation?;Extras??"}},
       true);
  const Str Path = Folder + "\\" + File;
  if (!SaveProject(Path, wmGroups)) {
    std::fprintf(stderr, "cannot write %s\n", Path.c_str());
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zud_predefined_groups <Init folder>\n");
    return 2;
  }
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);
  const Str Folder(argv[1]);
  const bool Ok =
      Write(Folder, "TTypicalFullCustom.rgq", "Typical", "The program and its documentation.",
            "Program;Documentation") &&
      Write(Folder, "TMinimalFullCustom.rgq", "Minimal", "The program alone.", "Program");
  FreeProjectItemTables();
  DoneUZUD_181_Const();
  return Ok ? 0 : 1;
}
