// The option lists, the special-file lists, the file-mask field, the file
// list over a folder made by the test, and the notes editor's file
// commands, on a shown form driven by posted messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "sys/FilesUt.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_ListBoxes.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// Each test places its controls on the 700 by 480 form that SetUp opens, drives them, pumps the
// messages and then checks. Form, Binding and Stores are not declared here; the tests compare
// Stores before and after an action to count the changes reported.
class ListBoxesTest : public GridTest::TFieldFormTest {
protected:
  void SetUp() override { OpenForm(700, 480); }
  template <class T> T* Place(T* C, int32_t X, int32_t Y, int32_t W, int32_t H) {
    C->SetBounds(X, Y, W, H);
    C->Show();
    // The Tag carries the address of the fixture's Binding as an integer, so that address holds
    // only as long as the fixture lives.
    C->Tag = reinterpret_cast<intptr_t>(&Binding);
    // Messages posted while the control is placed are handled here, so they do not mix with what a
    // test does next.
    Pump();
    return C;
  }
  // "One" 0x02 "A" gives "One". Without a 0x02, find returns npos and substr gives the whole text.
  static std::string FieldOf(TListBox* L, size_t I) {
    const std::string T = L->Items()[static_cast<int32_t>(I)].c_str();
    return T.substr(0, T.find('\x02'));
  }
  // One flag for each item in list order, so a single comparison covers the marked and the
  // unmarked items alike.
  static std::vector<bool> Selection(TListBox* L) {
    std::vector<bool> R;
    for (int32_t I = 0; I < L->Items().Count(); ++I) R.push_back(L->Selected(I));
    return R;
  }
  // A folder inside the build tree, made afresh.
  static std::string Fixture(const char* Name) {
    char Cur[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, Cur);
    const std::string D = std::string(Cur) + "\\" + Name;
    WIN32_FIND_DATAA Fd;
    // The search fails when the folder does not exist yet; the clearing is then skipped and the
    // folder is just created.
    HANDLE F = FindFirstFileA((D + "\\*").c_str(), &Fd);
    if (F != INVALID_HANDLE_VALUE) {
      do {
        const std::string N = Fd.cFileName;
        if (N == "." || N == "..") continue;
        // DeleteFileA refuses a read-only file, so the attributes are reset first.
        SetFileAttributesA((D + "\\" + N).c_str(), FILE_ATTRIBUTE_NORMAL);
        // Each entry gets both calls: the one that does not fit its kind fails and changes
        // nothing. RemoveDirectoryA takes a folder only when it is empty.
        DeleteFileA((D + "\\" + N).c_str());
        RemoveDirectoryA((D + "\\" + N).c_str());
      } while (FindNextFileA(F, &Fd));
      FindClose(F);
    }
    // This fails without harm when the folder is still there from an earlier run; the path is
    // returned either way.
    CreateDirectoryA(D.c_str(), nullptr);
    return D;
  }
  // A file of Size bytes written at Day days after a fixed date.
  static void MakeFile(const std::string& Path, int32_t Size, int32_t Day, DWORD Attributes = 0) {
    HANDLE H = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // A fatal assertion returns from this helper only, which is why it must be void; the calling
    // test goes on.
    ASSERT_NE(H, INVALID_HANDLE_VALUE) << Path;
    std::string Data(static_cast<size_t>(Size), 'x');
    DWORD Done = 0;
    WriteFile(H, Data.data(), static_cast<DWORD>(Data.size()), &Done, nullptr);
    // The third value is the day of the week, which SystemTimeToFileTime ignores; the fourth is
    // the day of the month.
    SYSTEMTIME St{2020, 1, 0, 1, 12, 0, 0, 0};
    FILETIME Ft;
    SystemTimeToFileTime(&St, &Ft);
    ULARGE_INTEGER U{{Ft.dwLowDateTime, Ft.dwHighDateTime}};
    // File times count units of 100 ns, and 864000000000 of them make a day: 24 * 3600 * 10000000.
    // Day 5 adds five times that, so files with different days are always whole days apart.
    U.QuadPart += static_cast<uint64_t>(Day) * 864000000000ull;
    Ft = FILETIME{U.LowPart, U.HighPart};
    // The time is set after the data is written, since a write would move the last-write time on
    // to the present.
    SetFileTime(H, nullptr, nullptr, &Ft);
    CloseHandle(H);
    // Attributes come last, once the handle is closed, so that read-only cannot get in the way of
    // the writing.
    if (Attributes) SetFileAttributesA(Path.c_str(), Attributes);
  }
  // The captions stand in the order the list view shows them, so the result also tells how the
  // list is sorted.
  static std::vector<std::string> Names(TGridFileList* L) {
    std::vector<std::string> R;
    for (int32_t I = 0; I < L->ListView->Count(); ++I)
      R.push_back(L->ListView->Item(I)->Caption.c_str());
    return R;
  }
  // The result ends at the first zero byte because it passes through c_str; that suits the plain
  // text files compared here.
  static std::string ReadAll(const std::string& Path) {
    Str S;
    ReadFileToStr(Str(Path.c_str()), fmReadShared, S);
    return S.c_str();
  }
};

// ---- Option lists ----

TEST_F(ListBoxesTest, ListModesChooseGlyphAndSelection) {
  auto* L = Place(new TGrid_ListBox(Form), 10, 10, 200, 60);
  // The pairs show which bit wins: 8 and 9 give the same result, so 8 outranks 1, and 4 and 5 do
  // too, so 4 outranks 1. Mode 2 alone behaves as 0.
  struct {
    int32_t Flags;
    uint32_t Glyph;
    bool Multi;
  } Cases[] = {{8, 0x400000F0, true},  {9, 0x400000F0, true},  {1, 0x40000018, true},
               {5, 0x400000D8, false}, {4, 0x400000D8, false}, {0, 0x400000A8, false},
               {2, 0x400000A8, false}};
  // One list goes through all modes, so each call must also undo the one before it: the step from
  // 1 to 5 has to switch multiple selection off again.
  for (const auto& C : Cases) {
    L->SetListMode(C.Flags);
    EXPECT_EQ(L->GlyphFlags, C.Glyph) << C.Flags;
    EXPECT_EQ(L->MultiSelect(), C.Multi) << C.Flags;
  }
}

TEST_F(ListBoxesTest, FlagListsFollowAllowedAndMarkedCodes) {
  // Each line is a name, 0x02 and a code. The literals are split after \x02 because a hex escape
  // takes in every hex digit that follows: "\x02A" would be read as the single character 0x2A.
  const Str Options("One\x02"
                    "A\r\nTwo\x02"
                    "B\r\nThree\x02"
                    "C\r\nFour\x02"
                    "D");
  // An empty Allowed lets every option in; otherwise only the named codes stay, in the order of
  // the options. Letter case is ignored, but the codes come back as the options spell them: "a,C"
  // returns "A,C". With "B,c,D" allowed and "C,A" marked, A is not in the list, so only C returns.
  struct {
    int32_t Mode;
    const char* Allowed;
    const char* Marked;
    std::vector<std::string> Items;
    std::vector<bool> Selected;
    const char* Codes;
  } Cases[] = {
      {1, "", "a,C", {"One", "Two", "Three", "Four"}, {true, false, true, false}, "A,C"},
      {1, "B,c,D", "C,A", {"Two", "Three", "Four"}, {false, true, false}, "C"},
      {1, "", "", {"One", "Two", "Three", "Four"}, {false, false, false, false}, ""},
      {0, "", "B", {"One", "Two", "Three", "Four"}, {false, true, false, false}, "B"},
      {0, "C,D", "d", {"Three", "Four"}, {false, true}, "D"},
  };
  for (const auto& C : Cases) {
    // Each case gets a new list, freed at the end of the round, so no mode, options or marks carry
    // over.
    auto* L = Place(new TGrid_ListBox_Flag(Form), 10, 10, 200, 80);
    L->SetListMode(C.Mode);
    L->SetOptionList(Options, Str(C.Allowed), Str(C.Marked));
    ASSERT_EQ(L->Items().Count(), static_cast<int32_t>(C.Items.size())) << C.Allowed;
    for (size_t I = 0; I < C.Items.size(); ++I) EXPECT_EQ(std::string(FieldOf(L, I)), C.Items[I]);
    EXPECT_EQ(Selection(L), C.Selected) << C.Marked;
    Str Codes;
    EXPECT_EQ(L->GetSelectedCodes(Codes), 0); // no code table
    EXPECT_STREQ(Codes.c_str(), C.Codes);
    FreeComponent(L);
  }
}

TEST_F(ListBoxesTest, FlagListCodeTableAndEmptySelection) {
  // The values are separate bits, so the sum for a selection tells exactly which codes took part.
  static constexpr TStrTableEntry E[] = {{"A", 1}, {"B", 2}, {"C", 4}};
  static constexpr auto Table = MakeStrTable<StrTableBytes(E)>(E);
  auto* L = Place(new TGrid_ListBox_Flag(Form), 10, 10, 200, 80);
  L->SetListMode(1);
  // 0x100 is the value for a code the table does not have; it shares no bit with the entries 1, 2
  // and 4.
  L->SetCodeTable(Table.Data, 0x100);
  // Setting the table reports a change of its own, and filling in the options reports the second
  // one.
  EXPECT_EQ(Stores, 1);
  L->SetOptionList(Str("One\x02"
                       "A\r\nTwo\x02"
                       "B\r\nX\x02"
                       "Q\r\nThree\x02"
                       "C"),
                   Str(), Str(""));
  EXPECT_EQ(Stores, 2);
  // The old text shows that the call replaces the string even when nothing is selected.
  Str Codes("junk");
  EXPECT_EQ(L->GetSelectedCodes(Codes), 0); // nothing selected: "" and 0
  EXPECT_STREQ(Codes.c_str(), "");
  L->SetCheckedCodes(Str("A,C,Q"));
  EXPECT_EQ(L->GetSelectedCodes(Codes), 1 | 4 | 0x100); // Q takes the default
  EXPECT_STREQ(Codes.c_str(), "A,Q,C");                 // in the order of the items
  // The same codes in other letters refill nothing: a user's choice stays.
  L->SetSelected(1, true);
  L->SetCheckedCodes(Str("a,c,q"));
  EXPECT_TRUE(L->Selected(1));
  // Codes that do differ replace the whole selection: One, X and Three lose their marks along with
  // the user's own choice.
  L->SetCheckedCodes(Str("B"));
  EXPECT_EQ(Selection(L), (std::vector<bool>{false, true, false, false}));
  // A click toggles an item and reports one change.
  const int32_t Before = Stores;
  const RECT R = L->ItemRect(0);
  Click(L, R.left + 30, (R.top + R.bottom) / 2);
  Pump();
  EXPECT_EQ(Stores, Before + 1);
  // The click adds item 0 to item 1, which was marked already: 1 for A and 2 for B make 3.
  EXPECT_EQ(L->GetSelectedCodes(Codes), 1 | 2);
}

TEST_F(ListBoxesTest, OSVersionComparisons) {
  auto* L = Place(new TGrid_ListBox_OSVersionsCmp(Form), 10, 10, 250, 120);
  // The entries read as three comparisons over ten versions each. Index 10 starts the second
  // comparison with WIN95 again, and 2 * 10 + 9 = 29 is the last version of the third.
  ASSERT_EQ(L->Items().Count(), 30);
  EXPECT_STREQ(L->Items()[0].c_str(), "Equal to WIN95");
  EXPECT_STREQ(L->Items()[10].c_str(), "Equal or higher than WIN95");
  EXPECT_STREQ(L->Items()[29].c_str(), "Equal or lower than WINDOWS VISTA");
  EXPECT_EQ(L->ItemIndex(), 0);
  EXPECT_FALSE(L->MultiSelect());
  EXPECT_EQ(L->GlyphFlags, 0u);
}

TEST_F(ListBoxesTest, GridKindsMakeTheirClasses) {
  // Both registrations come before the first CreateGridControl, which is given no more than a kind
  // and an owner.
  RegisterHeaderListClasses();
  RegisterListBoxClasses();
  TControl* N = CreateGridControl(TGridControlKind::TGrid_NotesEdit, Form);
  TControl* G = CreateGridControl(TGridControlKind::TGrid_GroupsList_UninstallCustomGroups, Form);
  // dynamic_cast gives null both for a control of another class and for no control at all, so one
  // check covers both.
  EXPECT_NE(dynamic_cast<TGrid_NotesEdit*>(N), nullptr);
  EXPECT_NE(dynamic_cast<TGrid_GroupsList_UninstallCustomGroups*>(G), nullptr);
  // Both wait hidden outside the visible area until the grid places them.
  EXPECT_FALSE(N->Visible());
  EXPECT_EQ(G->Left(), -1000);
}

// ---- Special files ----

TEST_F(ListBoxesTest, UncheckingASpecialFileClearsOnlyThatListsBit) {
  TMFldStream& T = *Info_Files.Stream;
  // Flags picks the list: 1 for the in-process servers, 2 for the shared DLLs, 0 for neither.
  // Modes holds the marks: 0x4000 belongs to the first list and 0x2000 to the second. Row 0
  // carries both bits and 0x1 besides, so that storing one list can be seen to spare the others.
  struct {
    const char* Dir;
    const char* Out;
    int32_t Flags, Modes;
  } Rows[] = {{"C:\\App", "z.dll", 1, 0x4000 | 0x2000 | 0x1},
              {"C:\\App", "b.dll", 2, 0x2000},
              {"C:\\App", "c.txt", 0, 0x4000},
              {"C:\\App\\Sub", "a.ocx", 1, 0}};
  Str Letters;
  for (const auto& R : Rows) {
    const int32_t N = T.AppendRecord(nullptr);
    T.SetStringByName(Str("@FLD@FileDir"), N, Str(R.Dir));
    T.SetStringByName(Str("@FLD@FileOut"), N, Str(R.Out));
    T.SetIntegerByName(Str("@FLD@FileInFlags"), N, R.Flags);
    T.SetIntegerByName(Str("@FLD@IMINT"), N, R.Modes);
    // The letters are made from the same modes, so both fields of a record agree before the lists
    // touch them.
    FormatInstModeLetters(R.Modes, Letters);
    T.SetStringByName(Str("@FLD@InstMode"), N, Letters);
  }
  auto* InProc = Place(new TGrid_InProcServerList(Form), 10, 10, 250, 80);
  auto* Shared = Place(new TGrid_SharedDLLList(Form), 270, 10, 250, 80);
  InProc->FillSpecialFiles(Info_Files);
  Shared->FillSpecialFiles(Info_Files);
  // Rows 0 and 3 have flag 1. Row 2 has the 0x4000 bit but flag 0, so the bit alone does not put a
  // file in the list.
  ASSERT_EQ(InProc->Items().Count(), 2);
  EXPECT_STREQ(InProc->Items()[0].c_str(), "C:\\App\\Sub\\a.ocx"); // sorted
  EXPECT_STREQ(InProc->Items()[1].c_str(), "C:\\App\\z.dll");
  // Sorting moves z.dll from record 0 to item 1. The item's object keeps the record number, which
  // leads back to the right row when the list is stored.
  EXPECT_EQ(InProc->Items().ObjectAt(1), 0);
  EXPECT_EQ(Selection(InProc), (std::vector<bool>{false, true}));
  ASSERT_EQ(Shared->Items().Count(), 1);
  EXPECT_STREQ(Shared->Items()[0].c_str(), "C:\\App\\b.dll");
  EXPECT_TRUE(Shared->Selected(0));
  EXPECT_EQ(InProc->ItemIndex(), 0);

  // The window is the system's no-data list: it holds the count only.
  EXPECT_NE(GetWindowLongA(InProc->Handle(), GWL_STYLE) & LBS_NODATA, 0);
  EXPECT_EQ(SendMessageA(InProc->Handle(), LB_GETCOUNT, 0, 0), 2);
  int32_t Clicks = 0;
  // The counter is attached after the filling, so it sees only the clicks and keys below.
  InProc->OnClick = [&Clicks](TObject*) { ++Clicks; };

  // The user unchecks z.dll; the space bar checks it again and unchecks
  // it, one change each time, and the other item keeps its mark.
  const RECT R = InProc->ItemRect(1);
  Click(InProc, R.left + 30, (R.top + R.bottom) / 2);
  Pump();
  // The steps below toggle from this state, so a wrong mark here ends the test.
  ASSERT_FALSE(InProc->Selected(1));
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(InProc->ItemIndex(), 1);
  Type(" ", InProc);
  EXPECT_TRUE(InProc->Selected(1));
  Type(" ", InProc);
  ASSERT_FALSE(InProc->Selected(1));
  EXPECT_FALSE(InProc->Selected(0));
  EXPECT_EQ(Clicks, 3);
  InProc->StoreSpecialFiles();
  // Record 0 started as 0x6001; taking out 0x4000 leaves 0x2001. The 0x2000 bit stays although it
  // is the mark of the other list.
  EXPECT_EQ(T.GetIntegerByName(Str("@FLD@IMINT"), 0), 0x2000 | 0x1);
  FormatInstModeLetters(0x2000 | 0x1, Letters);
  // The letters must follow the number: storing rewrites both fields of the record.
  EXPECT_EQ(T.GetStringByName(Str("@FLD@InstMode"), 0), Letters);
  EXPECT_EQ(T.GetIntegerByName(Str("@FLD@IMINT"), 2), 0x4000); // not listed: untouched
  EXPECT_EQ(T.GetIntegerByName(Str("@FLD@IMINT"), 3), 0);
  // The shared-DLL list stores its own bit only.
  Shared->StoreSpecialFiles();
  // The item is still checked, so storing keeps its bit as it was.
  EXPECT_EQ(T.GetIntegerByName(Str("@FLD@IMINT"), 1), 0x2000);
  EXPECT_EQ(T.GetIntegerByName(Str("@FLD@IMINT"), 0), 0x2000 | 0x1);
}

// ---- File mask ----

TEST_F(ListBoxesTest, TypingReportsOneChangeAfterThePause) {
  auto* M = Place(new TGridFileMask_NoPref(Form), 10, 10, 200, 40);
  EXPECT_FALSE(M->PrefButton->Visible());
  // A weak pointer tells whether the timer object still exists without keeping it alive.
  TWeak<TTimer> Timer(M->Timer);
  M->Edit->SetFocus();
  Pump();
  using Clock = std::chrono::steady_clock;
  // The second round shows that the field can wait and report again after its first event.
  for (int Round = 1; Round <= 2; ++Round) {
    // The pause counts from the last key, however long the pumping after it
    // takes on a busy machine.
    Clock::time_point Last;
    for (const char* C : {"*", ".", "t", "x"}) {
      Last = Clock::now();
      Type(C, M->Edit);
      // 100 ms between keys is well below the 500 ms pause, so typing goes on without a break long
      // enough to report.
      PumpFor(100);
    }
    EXPECT_EQ(Stores, Round - 1) << "no change while typing";
    ASSERT_TRUE(WaitFor([&] { return Stores == Round; }, 2000));
    const auto Waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Last).count();
    // The wait proves that each key starts the pause again. Counted from the first key, the change
    // would come only about 200 ms after the fourth, since three gaps of 100 ms have passed by
    // then. The limit of 450 allows for the coarse steps of the system timer.
    EXPECT_GE(Waited, 450) << Round; // 500 ms after the last key
    // 700 ms is longer than one more pause, so a timer that kept firing would be caught here.
    PumpFor(700);
    EXPECT_EQ(Stores, Round) << "one change only";
    ASSERT_TRUE(Timer) << "the timer lives on after its event";
  }
  // The text of the second round is typed behind that of the first.
  EXPECT_STREQ(M->GetMask().c_str(), "*.tx*.tx");
}

TEST_F(ListBoxesTest, MaskListAndPreferences) {
  int32_t Loads = 0;
  std::vector<int32_t> Pages;
  // The first load gives two filters and later ones a single filter, so the mask shows which load
  // it came from. Each line is a name, 0x02 and the mask.
  ControlServices.LoadFolderImportFilters = [&](Str& List) {
    ++Loads;
    List = Loads == 1 ? Str("Pictures\x02*.bmp;*.png\r\nAll\x02*.*") : Str("Docs\x02*.doc");
  };
  ControlServices.ShowPreferencesPage = [&](int32_t Page) { Pages.push_back(Page); };
  auto* M = Place(new TGridFileMask_ImportMask(Form), 10, 10, 200, 40);
  // The filters are already loaded by now, and the first one has set both the mask and the edit
  // field.
  EXPECT_EQ(M->Combo->Items().Count(), 2);
  EXPECT_STREQ(M->GetMask().c_str(), "*.bmp;*.png");
  EXPECT_STREQ(M->Edit->Text().c_str(), "*.bmp;*.png");
  M->Combo->SetItemIndex(1);
  M->TakeComboMask();
  EXPECT_STREQ(M->GetMask().c_str(), "*.*");
  Click(M->PrefButton, 5, 5);
  Pump();
  EXPECT_EQ(Pages, std::vector<int32_t>{21});
  // The button shows the preferences page and then loads the filters again, since the user may
  // have changed them there. The "*.*" taken from the old list gives way to the first mask of the
  // new one.
  EXPECT_EQ(Loads, 2);
  EXPECT_STREQ(M->GetMask().c_str(), "*.doc");
  // Without the main window the built-in filters apply.
  ControlServices.LoadFolderImportFilters = nullptr;
  M->ReloadFilters();
  // The built-in list replaces the loaded one instead of being added to it.
  EXPECT_EQ(M->Combo->Items().Count(), 6);
  EXPECT_STREQ(M->GetMask().c_str(), "*.*");
}

// ---- File list ----

class FileListTest : public ListBoxesTest {
protected:
  // The base opens the form first, because the list placed at the end needs it. The files are made
  // before that, so the first fill finds them all.
  void SetUp() override {
    ListBoxesTest::SetUp();
    Root = Fixture("filelist_fixture");
    CreateDirectoryA((Root + "\\Data").c_str(), nullptr);
    // "Data" is the beginning of "Data2", so a comparison of folders by prefix would take one for
    // the other.
    CreateDirectoryA((Root + "\\Data2").c_str(), nullptr);
    D = Root + "\\Data";
    // Names, sizes and times each in another order.
    MakeFile(D + "\\b.txt", 300, 5);
    MakeFile(D + "\\A.TXT", 20, 9);
    MakeFile(D + "\\c.dat", 1000, 1);
    MakeFile(D + "\\Readme", 5, 7, FILE_ATTRIBUTE_READONLY);
    MakeFile(D + "\\h.txt", 7, 3, FILE_ATTRIBUTE_HIDDEN);
    CreateDirectoryA((D + "\\sub.txt").c_str(), nullptr); // a folder is never listed
    MakeFile(Root + "\\Data2\\other.txt", 1, 1);
    L = Place(new TGridFileList(Form), 10, 10, 600, 300);
  }
  // A read-only file cannot be opened for writing, so the attribute is dropped here; the next
  // SetUp could not write Readme again otherwise.
  void TearDown() override {
    SetFileAttributesA((D + "\\Readme").c_str(), FILE_ATTRIBUTE_NORMAL);
    ListBoxesTest::TearDown();
  }
  std::string Root, D;
  TGridFileList* L = nullptr;
};

TEST_F(FileListTest, RescansOnlyWhenFolderOrMasksChange) {
  L->FillFileList(Str(D.c_str()), Str("*.txt"));
  // Folder and mask are given in one call and cost one scan; placing the list has not counted any.
  EXPECT_EQ(L->ScanCount, 1);
  auto N = Names(L);
  // The names are sorted here so that the check does not depend on the order of the list. The sort
  // goes by bytes, which puts capitals first: "Readme" comes before "b.txt" further down.
  std::sort(N.begin(), N.end());
  EXPECT_EQ(N, (std::vector<std::string>{"A.TXT", "b.txt", "h.txt"}));
  // The same folder and masks in other letters: no rescan.
  std::string Upper = D;
  // toupper is undefined for negative values, which a plain char above 127 can have; hence the
  // cast to unsigned char.
  for (char& C : Upper) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  L->SetFolder(Str(Upper.c_str()));
  L->SetMask(Str("*.TXT"));
  EXPECT_EQ(L->ScanCount, 1);
  // "Data" and "Data2" are different folders, and so are "*.txt" and "*.txt;".
  L->SetFolder(Str((Root + "\\Data2").c_str()));
  EXPECT_EQ(L->ScanCount, 2);
  EXPECT_EQ(Names(L), std::vector<std::string>{"other.txt"});
  // Going back to an earlier folder scans it again: the comparison is with the last folder only.
  L->SetFolder(Str(D.c_str()));
  EXPECT_EQ(L->ScanCount, 3);
  L->SetMask(Str("*.txt;*.dat"));
  EXPECT_EQ(L->ScanCount, 4);
  // Three .txt files and c.dat match; Readme has no extension and stays out.
  EXPECT_EQ(Names(L).size(), 4u);
  // An empty mask shows every file.
  L->SetMask(Str(""));
  N = Names(L);
  std::sort(N.begin(), N.end());
  EXPECT_EQ(N, (std::vector<std::string>{"A.TXT", "Readme", "b.txt", "c.dat", "h.txt"}));
  // Columns as a rescan leaves them.
  EXPECT_STREQ(L->ListView->Column(3).Caption.c_str(), "Time");
  EXPECT_EQ(L->ListView->Column(2).Width, 150);
  EXPECT_EQ(L->ListView->Column(1).Alignment, taRightJustify);
}

TEST_F(FileListTest, SortsByEachColumnBothWays) {
  L->FillFileList(Str(D.c_str()), Str(""));
  // The sizes are 5, 7, 20, 300 and 1000; compared as texts, 1000 would come first. The times
  // follow days 1, 3, 5, 7 and 9. In the name column Readme comes last because letter case does
  // not count.
  struct {
    int32_t Column;
    std::vector<std::string> Ascending;
  } Cases[] = {
      {0, {"A.TXT", "b.txt", "c.dat", "h.txt", "Readme"}},
      {1, {"Readme", "h.txt", "A.TXT", "b.txt", "c.dat"}}, // numbers, not texts
      {3, {"c.dat", "h.txt", "b.txt", "Readme", "A.TXT"}}, // file times
  };
  for (const auto& C : Cases) {
    L->SortBy(C.Column);
    // SortBy on the column already sorted turns the direction round. The list starts on column 0
    // ascending, so the call above makes it descending and this one brings it back.
    if (!L->Ascending) L->SortBy(C.Column); // the name column starts ascending
    EXPECT_EQ(L->SortColumn, C.Column);
    EXPECT_EQ(Names(L), C.Ascending) << C.Column;
    // The same column again: the order must now be the exact reverse.
    L->SortBy(C.Column);
    EXPECT_EQ(L->Ascending, 0);
    std::vector<std::string> Back(C.Ascending.rbegin(), C.Ascending.rend());
    EXPECT_EQ(Names(L), Back) << C.Column;
  }
  // Type and attributes sort by their texts, letters in either case.
  for (int32_t Column : {2, 4}) {
    L->SortBy(Column);
    if (!L->Ascending) L->SortBy(Column);
    // SubItems leaves out the caption, so column 2 is SubItems[1]. Neighbours are compared with
    // "less or equal" because several files may share a type or the same attributes.
    for (int32_t I = 1; I < L->ListView->Count(); ++I)
      EXPECT_LE(_stricmp(L->ListView->Item(I - 1)->SubItems[Column - 1].c_str(),
                         L->ListView->Item(I)->SubItems[Column - 1].c_str()),
                0)
          << Column;
  }
  // A click on a column header sorts too.
  HWND Header = reinterpret_cast<HWND>(SendMessageA(L->ListView->Handle(), LVM_GETHEADER, 0, 0));
  // The point lies 10 pixels inside the second column, past the whole width of the first.
  const int32_t X = L->ListView->ColumnWidth(0) + 10;
  PostMessageA(Header, WM_LBUTTONDOWN, MK_LBUTTON, Point(X, 5));
  PostMessageA(Header, WM_LBUTTONUP, 0, Point(X, 5));
  Pump();
  EXPECT_EQ(L->SortColumn, 1);
  // The list was sorted by column 4 before, so this also shows that a newly chosen column starts
  // ascending.
  EXPECT_EQ(Names(L), Cases[1].Ascending);
}

TEST_F(FileListTest, SelectedFilesAsBarSeparatedPaths) {
  L->FillFileList(Str(D.c_str()), Str("*.txt;*.dat"));
  L->SortBy(0);
  // The clicks below go by row number, so the order by name must be fixed first, whichever way the
  // call above left it.
  if (!L->Ascending) L->SortBy(0);
  ASSERT_EQ(Names(L), (std::vector<std::string>{"A.TXT", "b.txt", "c.dat", "h.txt"}));
  // Filling and sorting may have reported changes; counting starts with the clicks.
  Stores = 0;
  const RECT R0 = L->ListView->ItemRect(0), R2 = L->ListView->ItemRect(2);
  Click(L->ListView, R0.left + 4, (R0.top + R0.bottom) / 2);
  // With Ctrl held the second click adds c.dat and keeps A.TXT; a plain click would leave c.dat
  // alone selected.
  Click(L->ListView, R2.left + 4, (R2.top + R2.bottom) / 2, MK_CONTROL);
  Pump();
  EXPECT_EQ(std::string(L->SelectedPaths.c_str()), D + "\\A.TXT|" + D + "\\c.dat");
  EXPECT_GE(Stores, 1);
  // The path is made for any item, selected or not: b.txt was not clicked.
  EXPECT_STREQ(L->FullPathOf(L->ListView->Item(1)).c_str(), (D + "\\b.txt").c_str());
  // Select all reports the whole list once it settles.
  Stores = 0;
  L->ListView->SelectAll();
  Pump();
  // Four items change their state, but only one report may come, after the messages are handled.
  EXPECT_EQ(Stores, 1);
  // Bars stand only between paths, so four files make three.
  EXPECT_EQ(std::count(L->SelectedPaths.View().begin(), L->SelectedPaths.View().end(), '|'), 3);
}

TEST_F(FileListTest, ScreenshotOfTheLists) {
  // Drawing is bound before the controls are filled and painted, so the picture shows them as
  // drawn with these services.
  BindDrawingServices();
  L->SetBounds(10, 10, 420, 200);
  L->FillFileList(Str(D.c_str()), Str(""));
  L->ListView->Item(1)->SetSelected(true);
  auto* F = Place(new TGrid_ListBox_Flag(Form), 440, 10, 240, 70);
  F->SetListMode(1);
  F->SetOptionList(Str("Desktop\x02"
                       "D\r\nStart menu\x02"
                       "S\r\nQuick launch\x02"
                       "Q"),
                   Str(), Str("D,Q"));
  auto* R = Place(new TGrid_ListBox_Flag(Form), 440, 90, 240, 56);
  R->SetListMode(0);
  R->SetOptionList(Str("Per user\x02"
                       "U\r\nPer machine\x02"
                       "M\r\nAsk\x02"
                       "A"),
                   Str(), Str("M"));
  auto* O = Place(new TGrid_ListBox_OSVersionsCmp(Form), 440, 150, 240, 60);
  O->SetItemIndex(3);
  auto* Re = Place(new TGrid_ListBox_Reopen(Form), 10, 220, 420, 52);
  Re->Items().Add(Str("C:\\Projects\\First\\setup.zud"));
  Re->Items().Add(Str("C:\\Projects\\A rather long folder name\\with more\\inside it\\second.zud"));
  Re->SetItemIndex(1);
  // The mask field is only there to be seen; the cast below keeps the compiler quiet about the
  // unused variable.
  auto* M = Place(new TGridFileMask_ImportMask(Form), 440, 220, 240, 40);
  (void)M;
  auto* N = Place(new TGrid_NotesEdit(Form), 10, 280, 420, 150);
  N->SetNotes(Str("Notes of the project:\r\nbuilt every night."));
  TMFldStream& T = *Info_Files.Stream;
  const int32_t Row = T.AppendRecord(nullptr);
  T.SetStringByName(Str("@FLD@FileDir"), Row, Str("C:\\App"));
  T.SetStringByName(Str("@FLD@FileOut"), Row, Str("server.dll"));
  T.SetIntegerByName(Str("@FLD@FileInFlags"), Row, 1);
  // 0x4000 is the mark of the in-process server list, so server.dll appears checked.
  T.SetIntegerByName(Str("@FLD@IMINT"), Row, 0x4000);
  auto* S = Place(new TGrid_InProcServerList(Form), 440, 270, 240, 40);
  S->FillSpecialFiles(Info_Files);
  Pump();
  // The one expectation is that Screenshot returns true; nothing here judges how the controls
  // look.
  EXPECT_TRUE(Screenshot(Form, "controls_lists"));
}

// ---- Notes ----

TEST_F(ListBoxesTest, NotesLoadAndSave) {
  const std::string Dir = Fixture("notes_fixture");
  const std::string In = Dir + "\\in.txt", Out = Dir + "\\out.txt";
  MakeFile(In, 0, 0);
  {
    // CREATE_ALWAYS empties the file made above, so it holds exactly these bytes: 8 + 2 + 8 = 18.
    HANDLE H = CreateFileA(In.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD Done = 0;
    WriteFile(H, "line one\r\nline two", 18, &Done, nullptr);
    CloseHandle(H);
  }
  auto* N = Place(new TGrid_NotesEdit(Form), 10, 10, 300, 150);
  // With no notes there is nothing to save; the button is enabled once the import has brought
  // text.
  EXPECT_FALSE(N->SaveButton->Enabled());
  {
    TScriptService Service;
    // The service answers the dialog in place of a user: the handler fills in the file names and
    // returns true as if Open had been pressed. It lasts for this block only, so each step scripts
    // its own dialogs.
    Service.ExpectOpen([&](TOpenDialog& D) {
      EXPECT_STREQ(D.Title.c_str(), "Import notes");
      D.FileName = In.c_str();
      D.Files.Clear();
      D.Files.Add(Str(In.c_str()));
      return true;
    });
    Click(N->LoadButton, 5, 5);
    Pump();
  }
  EXPECT_STREQ(N->GetNotes().c_str(), "line one\r\nline two");
  EXPECT_TRUE(N->SaveButton->Enabled());
  EXPECT_GE(Stores, 1);

  // A file that cannot be read leaves the notes and says so.
  {
    TScriptService Service;
    Service.ExpectOpen([&](TOpenDialog& D) {
      // The fixture folder was cleared and no file of this name was made, so reading it fails.
      D.FileName = (Dir + "\\missing.txt").c_str();
      D.Files.Clear();
      D.Files.Add(D.FileName);
      return true;
    });
    Service.ExpectMessageDialog("Import notes",
                                [](const Str&, const std::vector<Str>&) { return 1; });
    Click(N->LoadButton, 5, 5);
    Pump();
  }
  EXPECT_STREQ(N->GetNotes().c_str(), "line one\r\nline two");

  // Saving writes the notes whole.
  MakeFile(Out, 40, 0);
  {
    TScriptService Service;
    Service.ExpectSave([&](TOpenDialog& D) {
      EXPECT_STREQ(D.Title.c_str(), "Save notes");
      D.FileName = Out.c_str();
      return true;
    });
    Click(N->SaveButton, 5, 5);
    Pump();
  }
  EXPECT_EQ(ReadAll(Out), "line one\r\nline two");

  // A target held open by another program keeps its bytes; nothing is left beside it.
  N->SetNotes(Str("new notes"));
  // Share mode 0 keeps every other handle out until this one is closed, even for callers in the
  // same process.
  HANDLE Lock = CreateFileA(Out.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(Lock, INVALID_HANDLE_VALUE);
  {
    TScriptService Service;
    Service.ExpectSave([&](TOpenDialog& D) {
      D.FileName = Out.c_str();
      return true;
    });
    Service.ExpectMessageDialog("Save notes", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(std::string(Text.c_str()).find("left as it was"), std::string::npos);
      return 1;
    });
    Click(N->SaveButton, 5, 5);
    Pump();
  }
  // The lock must go before ReadAll, which could not open the file either.
  CloseHandle(Lock);
  EXPECT_EQ(ReadAll(Out), "line one\r\nline two");
  // The new text goes by way of a file with ".~new" added to the name; after a failed save it must
  // be gone.
  EXPECT_EQ(GetFileAttributesA((Out + ".~new").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ListBoxesTest, NotesStayWithinWhatAProjectFileHolds) {
  // Within a lowered limit (the edit control of the system takes a long
  // time to lay out megabytes): a file of notes larger than a project file
  // holds is not imported, the notes stay and the user is told; one at the
  // limit is taken whole; a paste beyond it is cut and told.
  const int32_t Saved = ProjectInflateLimit;
  ProjectInflateLimit = 1000;
  // The memo takes its length limit while the editor is made, so the limit is lowered just for
  // this line. MaxLength stays at 1000 after it is restored.
  auto* N = Place(new TGrid_NotesEdit(Form), 10, 10, 300, 150);
  ProjectInflateLimit = Saved;
  EXPECT_EQ(N->Memo->MaxLength(), 1000);
  const std::string Dir = Fixture("notes_limit");
  const std::string Big = Dir + "\\big.txt", Fits = Dir + "\\fits.txt";
  std::string Lines;
  while (Lines.size() < 1000) Lines += "notes line\r\n";
  // A line is 12 bytes, so the loop stops at 84 lines or 1008 bytes, and the cut brings it to
  // exactly 1000. One more "x" makes the 1001 bytes that must be refused.
  Lines.resize(1000);
  // Binary mode keeps each line end as the two bytes it is, so the sizes on disk are those counted
  // above.
  for (const auto& [File, Text] : {std::pair{Big, Lines + "x"}, std::pair{Fits, Lines}})
    if (FILE* F = std::fopen(File.c_str(), "wb")) {
      std::fwrite(Text.data(), 1, Text.size(), F);
      std::fclose(F);
    }
  N->SetNotes(Str("kept"));
  // The message is scripted for the big file only, because importing the other must go through
  // without a word.
  auto Import = [&](const std::string& File) {
    TScriptService Service;
    Service.ExpectOpen([&](TOpenDialog& D) {
      D.FileName = File.c_str();
      D.Files.Clear();
      D.Files.Add(D.FileName);
      return true;
    });
    if (File == Big)
      Service.ExpectMessageDialog("Import notes", [&](const Str& Text, const std::vector<Str>&) {
        EXPECT_EQ(std::string(Text.c_str()),
                  "The file was not imported: its notes would take 1001 bytes, more than the "
                  "1000 bytes a project file holds:\r\n" +
                      File);
        return 1;
      });
    Click(N->LoadButton, 5, 5);
    Pump();
  };
  // The import looks at the limit when it runs, so it is lowered again for both imports and put
  // back straight after.
  ProjectInflateLimit = 1000;
  Import(Big);
  EXPECT_STREQ(N->GetNotes().c_str(), "kept");
  Import(Fits);
  ProjectInflateLimit = Saved;
  EXPECT_EQ(std::string(N->GetNotes().View()), Lines);

  // Everything is selected, so the text put in below replaces the notes and has the full 1000
  // bytes to itself.
  SendMessageA(N->Memo->Handle(), EM_SETSEL, 0, -1);
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Notes", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_EQ(std::string(Text.c_str()),
                "The notes take at most 1000 bytes (what a project file holds): the rest "
                "was not taken.");
      return 1;
    });
    const std::string Pasted(1500, 'p');
    ProjectInflateLimit = 1000;
    // 1500 bytes go in and the first 1000 stay. The control tells the user about the 500 it
    // dropped.
    SendMessageA(N->Memo->Handle(), EM_REPLACESEL, TRUE, LPARAM(Pasted.c_str()));
    Pump();
    ProjectInflateLimit = Saved;
  }
  EXPECT_EQ(std::string(N->GetNotes().View()), std::string(1000, 'p'));
}

TEST_F(ListBoxesTest, NotesFontChosenIsKeptAsPreference) {
  // The builder's registry settings, kept here.
  std::map<std::string, std::string> Registry;
  // Key and name joined by a bar make one key of the map. Returning false means that the setting
  // does not exist, as at the first start.
  ProjectHost.RegReadUserString = [&](const Str& Key, const Str& Name, Str& Value) {
    auto It = Registry.find(std::string(Key.c_str()) + "|" + Name.c_str());
    if (It == Registry.end()) return false;
    Value = Str(It->second.c_str());
    return true;
  };
  ProjectHost.RegWriteUserString = [&](const Str& Key, const Str& Name, const Str& Value) {
    Registry[std::string(Key.c_str()) + "|" + Name.c_str()] = Value.c_str();
    return true;
  };
  auto* N = Place(new TGrid_NotesEdit(Form), 10, 10, 300, 150);
  {
    TScriptService Service;
    Service.ExpectFont([](TFontDialog& D) {
      D.Font.SetName(Str("Courier New"));
      D.Font.SetStyle(fsBoldStyle);
      return true;
    });
    Click(N->FontButton, 5, 5);
    Pump();
  }
  EXPECT_STREQ(N->Memo->Font().Name().c_str(), "Courier New");
  EXPECT_TRUE(N->Memo->Font().Style() & fsBoldStyle);
  // Choosing a font writes one value that holds the whole font, not one for each property.
  ASSERT_EQ(Registry.size(), 1u);
  const std::string Where = Registry.begin()->first;
  EXPECT_NE(Where.find("\\Info|VPS_ProjectNotes"), std::string::npos) << Where;
  EXPECT_NE(Registry.begin()->second.find("Courier New"), std::string::npos);
  // The next notes editor starts with it; a cancelled dialog changes nothing.
  auto* Next = Place(new TGrid_NotesEdit(Form), 320, 10, 300, 150);
  EXPECT_STREQ(Next->Memo->Font().Name().c_str(), "Courier New");
  {
    TScriptService Service;
    // The handler changes the dialog's font and then cancels, so an editor that took the font
    // without looking at the result would show Arial.
    Service.ExpectFont([](TFontDialog& D) {
      D.Font.SetName(Str("Arial"));
      return false;
    });
    Click(Next->FontButton, 5, 5);
    Pump();
  }
  EXPECT_STREQ(Next->Memo->Font().Name().c_str(), "Courier New");
}

} // namespace
