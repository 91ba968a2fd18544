/*
 * Builds and edits the stored pieces of help authoring: chapter blocks, link text with its hidden
 * ranges, the tab list with its trees, and the road reference list. The code keeps no state of its
 * own; blocks are reached through the callbacks of the store passed in, and tab edits work on the
 * caller's vector. A caller splits the stored tab list, changes the vector and joins it again,
 * since renaming or removing a tab touches only its tree block in the store, not the list. Block
 * names are derived from the chapter key or tab entry, so both sides of a rename must use the same
 * helpers.
 */
#include "ui/main/preferences/UZUD_181_HelpAuthoring.h"

#include <cctype>
#include <string>
#include <string_view>

#include "text/Strut.h"

namespace {

// Serves two purposes: it sets a chapter's side blocks apart from its text, and it marks the
// hidden parts of a link.
constexpr char kSect = '\xA7';

// Data is cleared first so that a miss doesn't hand back an earlier block; a store without a Read
// callback counts as holding nothing.
bool ReadBlock(THelpBlockStore& S, const Str& Name, Str& Data) {
  Data = Str();
  return S.Read && S.Read(Name, Data);
}

struct TRoad {
  const char* Name;
  int32_t Id;
};
// The order here is the order of the reference list. The numbers are given one by one and don't
// follow the position: 21 stands between 6 and 7.
const TRoad Roads[] = {
    {"FILES", 1},
    {"FILESTEMP", 2},
    {"LINKS", 3},
    {"REGS", 4},
    {"EXECS", 5},
    {"INIS", 6},
    {"SPECIALSYSCHGS", 21},
    {"GROUPS", 7},
    {"FOLDERS_FILES", 8},
    {"FOLDERS_LINKS", 9},
    {"FOLDERS_REGS", 10},
    {"FOLDERS_FILESTEMP", 25},
    {"IMAGES", 11},
    {"VAR_GENERAL", 12},
    {"VAR_Conditional_Single", 13},
    {"VAR_Expression", 14},
    {"VAR_FILES", 15},
    {"VAR_INI", 16},
    {"VAR_Registry", 17},
    {"VAR_URL", 18},
    {"VAR_CAB", 19},
    {"VAR_FileRes", 20},
    {"VAR_Conditional_Multiple", 22},
    {"DLG_General", 171},
    {"DLG_Introduction", 169},
    {"DLG_LanguageSelection", 170},
    {"ERRDLG_AdminProfileRequired", 29},
    {"ERRDLG_RegAccessError", 30},
    {"ERRDLG_InvWindowsVersion", 31},
    {"ERRDLG_StartCond1Error", 32},
    {"ERRDLG_StartCond2Error", 33},
    {"ERRDLG_StartCond3Error", 34},
    {"ERRDLG_UpdVersionAlert", 35},
    {"ERRDLG_UpdVersionNotFound", 36},
    {"ERRDLG_ExistingVerAlert", 37},
    {"ERRDLG_ExistingVerAlertEx", 63},
    {"ERRDLG_IncompatibleVer", 38},
    {"ERRDLG_NextPageError", 39},
    {"ERRDLG_ExistPMInstDiffUsr", 150},
    {"ERRDLG_ExistPMInstSameUsr", 151},
    {"ERRDLG_PMProfileDeactivtd", 152},
    {"ERRDLG_NextDiskRequired", 40},
    {"ERRDLG_InstConfirm", 41},
    {"ERRDLG_InstallationCancel", 42},
    {"ERRDLG_DownloadProgress", 43},
    {"ERRDLG_DownloadIntro", 153},
    {"ERRDLG_DownloadIntroReq", 154},
    {"ERRDLG_FailedDownFile", 44},
    {"ERRDLG_FailedDownReqFile", 45},
    {"ERRDLG_BadFileName", 46},
    {"ERRDLG_OwnedFolder", 47},
    {"ERRDLG_OwnedFolderDiffUser", 28},
    {"ERRDLG_NotEnoughSpace", 48},
    {"ERRDLG_CorrOrMissFile", 49},
    {"ERRDLG_CorrOrMissReqFile", 50},
    {"ERRDLG_LangVerError", 51},
    {"ERRDLG_WProtectedFile", 52},
    {"ERRDLG_FileInUseByWindows", 53},
    {"ERRDLG_OlderFile", 54},
    {"ERRDLG_WriteError", 55},
    {"ERRDLG_DiskFull", 56},
    {"ERRDLG_OutOfMemory", 57},
    {"ERRDLG_AccessDenied", 58},
    {"ERRDLG_UnrecoverableError", 59},
    {"ERRDLG_ExitConfirm", 60},
    {"ERRDLG_SetupCompSilent", 61},
    {"ERRDLG_SetupCancSilent", 62},
    {"ERRDLG_RebootRequired", 64},
    {"Gallery_Themes", 65},
    {"Gallery_Groups", 66},
    {"Gallery_Text", 67},
    {"Gallery_Examples", 68},
    {"Notes_Project", 140},
    {"Notes_Theme", 141},
    {"Notes_Text", 142},
    {"Notes_Groups", 143},
    {"PAGE_Introduction", 70},
    {"PAGE_ReadMe", 71},
    {"PAGE_Copyright", 72},
    {"PAGE_InputFields", 73},
    {"PAGE_SetupTypes", 74},
    {"PAGE_ComponentsSelection", 75},
    {"PAGE_GenericSelection", 76},
    {"PAGE_GenericOptions", 77},
    {"PAGE_Targetfolder", 78},
    {"PAGE_StartMenu", 79},
    {"PAGE_InstallationStart", 80},
    {"PAGE_InstallatioProgress", 81},
    {"PAGE_EndPage", 82},
    {"PAGE_InstallatinConfirm", 83},
    {"PAGE_TempInstallationConfirm", 90},
    {"PAGE_InstallationCancel", 84},
    {"PAGE_GenericSelection2", 85},
    {"PAGE_GenericOptions2", 86},
    {"PAGE_GenericSelection3", 87},
    {"PAGE_GenericOptions3", 88},
    {"PAGE_LinksOptions", 89},
    {"FORM_GeneralDefault", 95},
    {"FORM_GlobalFonts", 96},
    {"FORM_Pages", 97},
    {"BASIC_ProjectInformations", 100},
    {"BASIC_Languagesmapping", 101},
    {"BASIC_UpdatingRules", 102},
    {"BASIC_Startconditions", 103},
    {"BASIC_Supportlibraries", 104},
    {"BACKCLOTH", 69},
    {"OUTPUT_Single_Full", 105},
    {"OUTPUT_Split_Full", 106},
    {"OUTPUT_CD_Full", 107},
    {"OUTPUT_AddCabs_Full", 108},
    {"OUTPUT_PackageType_Full", 110},
    {"OUTPUT_PackageType_FullEx", 111},
    {"OUTPUT_PackageType_LdrEx", 112},
    {"OUTPUT_Single_Full_Ext", 120},
    {"OUTPUT_Split_Full_Ext", 121},
    {"OUTPUT_CD_Full_Ext", 122},
    {"OUTPUT_Remote_Full_Ext", 123},
    {"OUTPUT_AddCabs_Full_Ext", 124},
    {"OUTPUT_Local_Ldr_Ext", 130},
    {"OUTPUT_Remote_Ldr_Ext", 131},
    {"OUTPUT_AddCabs_Ldr_Ext", 132},
    {"BASIC_Uninstalleroptions", 200},
    {"BASIC_InstallerProfile", 220},
    {"UNFORM_Basics", 205},
    {"UNFORM_A", 206},
    {"UNFORM_B", 207},
    {"UNFORM_C", 208},
    {"UNFORM_D", 209},
    {"UNDLG_Uninst_Start", 210},
    {"UNDLG_Uninst_Cancel", 211},
    {"UNDLG_SharedFile", 212},
    {"UNDLG_RemoveErrorFile", 213},
    {"UNDLG_RemoveErrorReg", 214},
    {"UNDLG_Reboot", 215},
};

} // namespace

// The text block must stay first, because copying takes its presence as proof that the chapter
// exists. For C_Start the names are C_Start, C_Start§, C_Start§§, C_Start§§§ and §C_Start.
std::vector<Str> HelpChapterBlockNames(const Str& Key) {
  const std::string K(Key.View());
  const std::string S(1, kSect);
  return {Str(K), Str(K + S), Str(K + S + S), Str(K + S + S + S), Str(S + K)};
}

// Copies a chapter's blocks to a new name, or renames it with RemoveOld. All checks come before
// the first change, so a refusal sets Error and leaves the store as it was.
bool CopyHelpChapterBlocks(THelpBlockStore& Store, const Str& Old, const Str& New, bool RemoveOld,
                           Str& Error) {
  Error = Str();
  if (New.Empty() || Old.Empty()) {
    Error = Str("The chapter needs a name.");
    return false;
  }
  // A key such as C_Start§ would coincide with a side block of C_Start.
  if (New.View().find(kSect) != std::string_view::npos) {
    Error = Str("A chapter name cannot hold the character \xA7.");
    return false;
  }
  // Every old block is read into memory with a flag for its presence, so the old ones can be
  // deleted before the new ones are written.
  const std::vector<Str> From = HelpChapterBlockNames(Old), To = HelpChapterBlockNames(New);
  std::vector<std::pair<bool, Str>> Blocks;
  for (const Str& N : From) {
    Str D;
    const bool Has = ReadBlock(Store, N, D);
    Blocks.emplace_back(Has, D);
  }
  // Only the text block is required; a missing name, title or other side block is simply not
  // copied.
  if (!Blocks[0].first) {
    Error = Str("There is no chapter of that name.");
    return false;
  }
  const bool SameChapter = SameTextAscii(Old.View(), New.View());
  // A change in letter case alone, c_start to C_Start, passes as a rename but not as a copy, since
  // both names mean the same blocks.
  if (SameChapter && (!RemoveOld || Old.View() == New.View())) {
    Error = Str("The new name is the chapter's own.");
    return false;
  }
  // One occupied side block is enough to refuse, even without a chapter text. A case-only rename
  // skips this test, as it would find its own blocks.
  if (!SameChapter) {
    for (const Str& N : To) {
      Str D;
      if (ReadBlock(Store, N, D)) {
        Error = Str("Another chapter has that name already.");
        return false;
      }
    }
  }
  // Names compare case-blind: a rename in letter case deletes first and
  // writes after, or the delete would take the new blocks.
  if (RemoveOld && Store.Delete)
    for (size_t I = 0; I < From.size(); ++I)
      if (Blocks[I].first) Store.Delete(From[I]);
  if (Store.Write)
    for (size_t I = 0; I < To.size(); ++I)
      if (Blocks[I].first) Store.Write(To[I], Blocks[I].second);
  return true;
}

// Turns the selected words into link text and lists what to hide as (start, length) pairs, counted
// from 0 in R.Text and in ascending order. "the files" linked to C_Files becomes "the § files
// §C_Files ", with (4, 2) and (11, 10) hidden, so the reader still sees "the files".
THelpLinkText BuildHelpLinkText(const Str& Selected, const Str& Key) {
  THelpLinkText R;
  std::string_view V = Selected.View();
  while (!V.empty() && V.front() == ' ') V.remove_prefix(1);
  while (!V.empty() && V.back() == ' ') V.remove_suffix(1);
  static const std::string_view Joints = " ()._@/\\[]^&$\"'";
  const std::string Joint = std::string(" ") + kSect + " ";
  std::string T;
  auto EndsWithJoint = [&] {
    return T.size() >= Joint.size() && T.compare(T.size() - Joint.size(), Joint.size(), Joint) == 0;
  };
  for (char C : V) {
    if (Joints.find(C) == std::string_view::npos) {
      T += C;
    } else if (C == ' ') {
      // A blank is replaced by the joint, whose own first blank stays visible in its place.
      T += Joint;
    } else if (EndsWithJoint()) {
      // The joint before this character is already there, so only the one after it is added.
      T += C;
      T += Joint;
    } else {
      T += Joint;
      T += C;
      T += Joint;
    }
  }
  // The outer blanks are gone, so a joint can be left at the end only by a closing character such
  // as ")"; the target part follows directly instead.
  if (EndsWithJoint()) T.erase(T.size() - Joint.size());
  // Taken before the target is added: it bounds the search for joints and starts the last hidden
  // range.
  const size_t EndStart = T.size();
  T += std::string(" ") + kSect + std::string(Key.View()) + " ";
  // Every "§ " of a joint hidden (with the blank before when joints meet).
  for (size_t P = 0; P < EndStart; ++P)
    if (T[P] == kSect && P + 1 < T.size() && T[P + 1] == ' ') {
      // Two blanks between a and b give "a §  § b": the second mark is at 5, the range starts at 4
      // with length 3, and "a b" stays visible.
      int32_t Start = static_cast<int32_t>(P);
      // Joints that meet leave two blanks: the second goes too.
      if (P >= 3 && T[P - 3] == kSect && T[P - 2] == ' ' && T[P - 1] == ' ')
        Start = static_cast<int32_t>(P - 1);
      R.Hidden.emplace_back(Start, static_cast<int32_t>(P + 2) - Start);
    }
  R.Hidden.emplace_back(static_cast<int32_t>(EndStart), static_cast<int32_t>(T.size() - EndStart));
  R.Text = Str(T);
  return R;
}

// Empty entries are dropped: "Main;;Extra;" gives Main and Extra, and an empty text gives no tabs.
std::vector<Str> SplitHelpTabs(const Str& Text) {
  std::vector<Str> Tabs;
  const std::string_view V = Text.View();
  size_t Start = 0;
  while (Start <= V.size()) {
    size_t End = V.find(';', Start);
    if (End == std::string_view::npos) End = V.size();
    if (End > Start) Tabs.emplace_back(V.substr(Start, End - Start));
    Start = End + 1;
  }
  return Tabs;
}

// The first of several entries that differ only in letter case wins, so Main, Extra, main gives
// "Main;Extra". Whole entries are compared: Pages and Pages*4 both stay.
Str JoinHelpTabs(const std::vector<Str>& Tabs) {
  std::string T;
  std::vector<std::string_view> Seen;
  for (const Str& E : Tabs) {
    bool Repeated = false;
    for (std::string_view S : Seen) Repeated = Repeated || SameTextAscii(S, E.View());
    if (Repeated || E.Empty()) continue;
    Seen.push_back(E.View());
    if (!T.empty()) T += ';';
    T += E.View();
  }
  return Str(T);
}

// A semicolon inside a name would split it in two when the list is read again. The mask sign * is
// allowed.
bool HelpTabNameAccepted(const Str& Name) {
  if (Name.Empty()) return false;
  for (char C : Name.View())
    if (C == ';' || C == '\r' || C == '\n') return false;
  return true;
}

// The mask is no part of the block name: Pages*4 and Pages both lead to #HELPTREE_Pages.
Str HelpTabTreeBlock(const Str& Entry) {
  const std::string_view V = Entry.View();
  return Str("#HELPTREE_" + std::string(V.substr(0, V.find('*'))));
}

bool RenameHelpTab(THelpBlockStore& Store, std::vector<Str>& Tabs, int32_t Index,
                   const Str& NewEntry) {
  if (Index < 0 || Index >= static_cast<int32_t>(Tabs.size()) || !HelpTabNameAccepted(NewEntry))
    return false;
  // Both names are worked out before the entry is overwritten, as the old one can't be derived
  // afterwards.
  const Str OldTree = HelpTabTreeBlock(Tabs[static_cast<size_t>(Index)]);
  const Str NewTree = HelpTabTreeBlock(NewEntry);
  Tabs[static_cast<size_t>(Index)] = NewEntry;
  Str Tree;
  // A change of the mask alone, Pages*4 to Pages*5, keeps the block name and leaves the tree
  // untouched. Otherwise the tree is in memory before the delete, and the write comes last so that
  // a rename in letter case keeps it.
  if (OldTree.View() != NewTree.View() && ReadBlock(Store, OldTree, Tree)) {
    if (Store.Delete) Store.Delete(OldTree);
    if (Store.Write) Store.Write(NewTree, Tree);
  }
  return true;
}

void RemoveHelpTab(THelpBlockStore& Store, std::vector<Str>& Tabs, int32_t Index) {
  if (Index < 0 || Index >= static_cast<int32_t>(Tabs.size())) return;
  // The name must be taken before the erase, after which Index refers to the next tab or past the
  // end.
  const Str Tree = HelpTabTreeBlock(Tabs[static_cast<size_t>(Index)]);
  Tabs.erase(Tabs.begin() + Index);
  if (Store.Delete) Store.Delete(Tree);
}

// Returns a word the text doesn't contain, so a later search for it can't hit the author's own
// words. With "aaaazzzz" in the text the result is "aaaazzzz0", then "aaaazzzz1" and so on.
Str ChooseHelpPlaceholder(const Str& Text) {
  const std::string_view V = Text.View();
  std::string P = "aaaazzzz";
  for (int N = 0; V.find(P) != std::string_view::npos; ++N) P = "aaaazzzz" + std::to_string(N);
  return Str(P);
}

// Gives one line for each table entry, beginning with "ROADTO_FILES 1", with line breaks between
// the lines but none after the last.
Str HelpRoadReferenceList() {
  std::string T;
  for (const TRoad& R : Roads) {
    if (!T.empty()) T += "\r\n";
    T += "ROADTO_" + std::string(R.Name) + " " + std::to_string(R.Id);
  }
  return Str(T);
}
