// Item tables: row texts in the installer-text store and the small table
// helpers of the settings.
#include <gtest/gtest.h>

#include "project/items/UZUD_181_GridFields_TestUtil.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"

using namespace gridfields_test;

namespace {

// Shortcuts whose captions live in [LINKS] under "LNK_" + id (slot 2).
struct TTextsFixture {
  TMainStream_Info Links;
  // The slot stores pointers to these two strings, so they are members and live as long as the
  // table.
  Str Section{"LINKS"}, Prefix{"LNK_"};
  TTextsFixture() {
    // The host and the text store are global; both are reset here and again in the destructor so
    // that no test sees what another left behind.
    ResetProjectHost();
    PrjInfoText = Str();
    CreateItemTable(Links, kLinksDef, nullptr, 0);
    TLinkId_Info& s = Links.IdSlots[2];
    s.IdField = Str("@FLD@CptnNum");
    s.TextField = Str("@FLD@Caption");
    s.Section = &Section;
    s.KeyPrefix = &Prefix;
  }
  ~TTextsFixture() {
    FreeItemTable(Links);
    PrjInfoText = Str();
    ResetProjectHost();
  }
  // Adds a row with a caption but no id, so its text lives in the field until a test assigns an id
  // or sets a linked text.
  int32_t Add(const char* Caption) {
    int32_t r = Links.Stream->AppendRecord(nullptr);
    Links.Stream->SetStringByName(Str("@FLD@Caption"), r, Str(Caption));
    return r;
  }
  Str Caption(int32_t Row) { return Links.Stream->GetStringByName(Str("@FLD@Caption"), Row); }
  // An empty Language asks for the neutral text.
  Str Linked(int32_t Row, const char* Language) {
    Str t;
    GetRowLinkedText(Links, 2, Row, t, Str(Language));
    return t;
  }
};

} // namespace

// Follows one row from a plain caption through its first language text, a changed neutral text and
// its reference, and then to access through the grid.
TEST(RowTexts, PerLanguage) {
  TTextsFixture f;
  int32_t r = f.Add("Readme");
  // Without an id the row's own field answers, and no language has a text.
  EXPECT_EQ(f.Linked(r, ""), Str("Readme"));
  // The caption is not offered as a German text: a row without a key has a neutral text only.
  EXPECT_TRUE(f.Linked(r, "DE").Empty());
  Str ref;
  GetRowTextReference(f.Links, 2, r, ref);
  EXPECT_EQ(ref, Str("Readme"));
  EXPECT_FALSE(GetRowTextReferenceRaw(f.Links, 2, r, ref));

  // The first language text: the field's text becomes the neutral one.
  SetRowLinkedText(f.Links, 2, r, Str("Liesmich"), Str("DE"));
  // Storing a language text needs a key, so the row was given the first id, 1, which becomes
  // LNK_0001.
  EXPECT_EQ(GetRowId(f.Links, 2, r), 1);
  EXPECT_EQ(f.Linked(r, "DE"), Str("Liesmich"));
  EXPECT_EQ(f.Linked(r, ""), Str("Readme"));
  EXPECT_EQ(ReadInfoText(Str("LINKS"), Str("LNK_0001"), Str()), Str("Readme"));
  // A missing language reads as empty although a neutral text is now stored.
  EXPECT_TRUE(f.Linked(r, "FR").Empty());

  // A neutral text goes to the field and the store; lines survive.
  SetRowLinkedText(f.Links, 2, r, Str("Read\r\nme"), Str());
  EXPECT_EQ(f.Caption(r), Str("Read\r\nme"));
  // The line break is quoted in the store and must come back unquoted here.
  EXPECT_EQ(f.Linked(r, ""), Str("Read\r\nme"));
  EXPECT_EQ(f.Linked(r, "DE"), Str("Liesmich"));

  EXPECT_TRUE(GetRowTextReferenceRaw(f.Links, 2, r, ref));
  EXPECT_EQ(ref, Str("^LINKS^LNK_0001"));
  GetRowTextReference(f.Links, 2, r, ref);
  EXPECT_EQ(ref, VarOpenDelimiter + Str("^LINKS^LNK_0001") + VarCloseDelimiter);

  // Through the grid's current row; nothing without one.
  TFakeGrid grid;
  f.Links.Grid = &grid;
  f.Links.HeaderRows = 1;
  // With one header row, grid row 1 is data row 0, the row added above.
  grid.CurRow = 1;
  Str text;
  GetCurrentRowLinkedText(f.Links, 2, text, Str("DE"));
  EXPECT_EQ(text, Str("Liesmich"));
  SetCurrentRowLinkedText(f.Links, 2, Str("Lies"), Str("DE"));
  EXPECT_EQ(f.Linked(r, "DE"), Str("Lies"));
  // Grid row 4 would be data row 3, which does not exist, so the text from the previous read must
  // be emptied.
  grid.CurRow = 4;
  GetCurrentRowLinkedText(f.Links, 2, text, Str("DE"));
  EXPECT_TRUE(text.Empty());
  // The grid is declared after the fixture and so destroyed before it; the table must not keep a
  // pointer to it.
  f.Links.Grid = nullptr;

  // Another text of the same form answers the same way.
  Str other = Str("[LINKS]\r\nLNK_0001^DE=Anders\r\n");
  // The id still comes from the table, but the text is looked up in other instead of PrjInfoText.
  GetRowLinkedTextIn(other, f.Links, 2, r, text, Str("DE"));
  EXPECT_EQ(text, Str("Anders"));
}

TEST(RowTexts, CopiedToAnotherKey) {
  TTextsFixture f;
  int32_t r = f.Add("Cap");
  // Id 0x1A gives the key LNK_001A, four hex digits behind the prefix.
  SetRowId(f.Links, 2, r, 0x1A);
  // LNK_001B belongs to another id and must not be copied; the entry under PAGE shows that the
  // search is not limited to the slot's section.
  Str text = Str("[LINKS]\r\nLNK_001A=Cap\r\nLNK_001A^DE=Kap\r\nLNK_001B=x\r\n"
                 "[PAGE]\r\nLNK_001A^FR=Cape\r\n");
  Str ref;
  // The owner appears in the reference only: the copies below are read back from LINKS and PAGE,
  // where their sources stand.
  CopyRowTextToKey(text, f.Links, 2, ref, 0x20, Str("NEW_"), Str("OWNER"), r);
  EXPECT_EQ(ref, VarOpenDelimiter + Str("^OWNER^NEW_0020") + VarCloseDelimiter);
  EXPECT_EQ(ReadIniLangKey(text, Str("LINKS"), Str("NEW_0020"), Str()), Str("Cap"));
  EXPECT_EQ(ReadIniLangKey(text, Str("LINKS"), Str("NEW_0020"), Str("DE")), Str("Kap"));
  EXPECT_EQ(ReadIniLangKey(text, Str("PAGE"), Str("NEW_0020"), Str("FR")), Str("Cape"));
  EXPECT_EQ(ReadIniLangKey(text, Str("LINKS"), Str("LNK_001A"), Str("DE")), Str("Kap")); // kept
  // Without an owner the row's own text is the reference.
  CopyRowTextToKey(text, f.Links, 2, ref, 0x21, Str(), Str(), r);
  EXPECT_EQ(ref, Str("Cap"));
}

TEST(RowTexts, DeletedIdsTakeTheirTextsAlong) {
  // Texts of ids marked for deletion go with every language variant; keys
  // are matched with the rows' own key builder, so a second prefix and
  // ids beyond four digits are found, and other rows' keys stay.
  TTextsFixture f;
  Str prefix2("C");
  TLinkId_Info& s = f.Links.IdSlots[2];
  // With the second prefix, the rows' keys start with LNK_C instead of LNK_.
  s.KeyPrefix2 = &prefix2;
  s.KeyField = Str("@FLD@LinkLinked");
  int32_t a = f.Add("a"), b = f.Add("b"), c = f.Add("c");
  SetRowId(f.Links, 2, a, 0x1A);
  // This id needs five hex digits and gives LNK_C10000, so a search for exactly four digits would
  // miss it.
  SetRowId(f.Links, 2, b, 0x10000);
  SetRowId(f.Links, 2, c, 0x1B);
  // The lower-case entry checks that names match without regard to case. The last four keys are
  // near misses: no second prefix, one zero too many, an id that is not marked, and a different
  // section.
  PrjInfoText = Str("[LINKS]\r\n"
                    "LNK_C001A=a\r\nLNK_C001A^DE=a-de\r\nlnk_c001a^FR=a-fr\r\n"
                    "LNK_C10000=b\r\nLNK_C10000^IT=b-it\r\n"
                    "LNK_C001B=c\r\n"
                    "LNK_001A=another row\r\nLNK_C0001A=not a row key\r\nLNK_C1000=short\r\n"
                    "[OTHER]\r\nLNK_C001A=elsewhere\r\n");
  // Row c with id 0x1B stays unmarked, so its text has to survive.
  MarkTableId(f.Links, 2, a);
  MarkTableId(f.Links, 2, b);
  DeleteMarkedIdTexts(f.Links, 2);
  EXPECT_EQ(PrjInfoText, Str("[LINKS]\r\n"
                             "LNK_C001B=c\r\n"
                             "LNK_001A=another row\r\nLNK_C0001A=not a row key\r\nLNK_C1000=short\r\n"
                             "[OTHER]\r\nLNK_C001A=elsewhere\r\n"));
}

TEST(RowTexts, BulkDeleteRemovesTheTextsOfTheDeletedRows) {
  // Deleting files deletes their shortcuts after the bulk change; the
  // shortcut list's own handler then removes the captions' texts.
  TTextsFixture f;
  TMainStream_Info& links = f.Links;
  links.IdSlots[1].IdField = Str("@FLD@FileLinkId");
  links.NameField = Str("@FLD@Caption");
  // Rows 0 and 2 point to file 5 and row 1 to file 6, so deleting the shortcuts of file 5 must
  // leave the middle row.
  for (int i = 0; i < 3; ++i) {
    int32_t r = f.Add("s");
    links.Stream->SetIntegerByName(Str("@FLD@FileLinkId"), r, i == 1 ? 6 : 5);
    // A first language text also stores the caption as neutral text, so ids 1 to 3 each get two
    // entries.
    SetRowLinkedText(links, 2, r, Str("cap"), Str("DE"));
  }
  struct THandlers {
    TMainStream_Info* Links;
    void Row(TMMemStream*, uint32_t Flags, int32_t, int32_t R, intptr_t) {
      // The id is marked at the delete query, while the row can still be read. The slot given is
      // -1, and the mark must reach slot 2, where the list handler looks for it.
      if (!(Flags & scMerged) && (Flags & scDeleteQuery)) MarkTableId(*Links, -1, R);
    }
    void List(TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
      if (Flags & scDeleted) {
        // The texts go before the marks are cleared, because the marks say which ids were deleted.
        DeleteMarkedIdTexts(*Links, 2);
        ClearTableIdMarks(*Links);
      }
    }
  } h{&links};
  SetListener0(links, StreamMethod<&THandlers::Row>(&h));
  AddTableListener(links, StreamMethod<&THandlers::List>(&h));
  TFilesFixture files; // resets the host: the answer comes after
  ProjectHost.ConfirmShortcutDelete = [](const Str&) { return int32_t(qaYesToAll); };
  files.Files.IdSlots[1].IdField = Str("@FLD@FileLinkId");
  // The file row carries link id 5, the value that the next call looks for in slot 1 of the
  // shortcuts.
  files.T().SetInteger(files.F("@FLD@FileLinkId"), files.Add("f"), 5);
  ApplyToLinkedRows(links, 1, files.T().GetInteger(files.F("@FLD@FileLinkId"), 0), alrAskShortcut);
  // Stops the test here on a wrong row count, since the text check below relies on just one
  // shortcut being left.
  ASSERT_EQ(links.Stream->RowCount(), 1);
  // The surviving row has id 2, so its neutral and German entries remain.
  EXPECT_EQ(PrjInfoText, Str("[LINKS]\r\nLNK_0002=s\r\nLNK_0002^DE=cap\r\n"));
}

TEST(SettingsTableHelpers, SystemChangeDisplayAndCommonFolders) {
  static const TColumnField fields[] = {{ftInteger, 0, "@FLD@TypeI", nullptr},
                                        {ftString, 0, "@FLD@TypeS", nullptr},
                                        {ftString, 0, "@FLD@SysChgS1", nullptr},
                                        {ftString, 0, "@FLD@DisplayName", nullptr}};
  static const ColumnDefinitionTable def = {4, 0, fields, nullptr, nullptr, nullptr, nullptr};
  ResetProjectHost();
  TMainStream_Info t;
  CreateItemTable(t, def, nullptr, 0);
  struct TCase {
    int32_t Type;
    const char* Name;
  };
  // Type 7 has no wording of its own and expects an empty name, while the type text is still
  // filled in.
  const TCase cases[] = {{1, "'PATH' environment variable"},
                         {2, "File type associations for 'PATH'"},
                         {7, ""}};
  for (const TCase& c : cases) {
    int32_t r = t.Stream->AppendRecord(nullptr);
    t.Stream->SetInteger(0, r, c.Type);
    t.Stream->SetString(2, r, Str("PATH"));
    // The old name shows that the update overwrites it, even with an empty one.
    t.Stream->SetString(3, r, Str("old"));
    UpdateSysChangeDisplay(t, r);
    EXPECT_EQ(t.Stream->GetString(3, r), Str(c.Name)) << c.Type;
    EXPECT_EQ(t.Stream->GetString(1, r), SysChangeKindToText(c.Type));
  }
  // The new record's type is 0 without being set, and such rows return before any field is
  // written.
  int32_t r = t.Stream->AppendRecord(nullptr); // type 0: left alone
  t.Stream->SetString(3, r, Str("kept"));
  UpdateSysChangeDisplay(t, r);
  EXPECT_EQ(t.Stream->GetString(3, r), Str("kept"));
  FreeItemTable(t);

  // Folder variables of all users become the current user's.
  TMainStream_Info folders;
  static const TColumnField ff[] = {{ftString, 0, "Value", nullptr}};
  static const ColumnDefinitionTable fdef = {1, 0, ff, nullptr, nullptr, nullptr, nullptr};
  CreateItemTable(folders, fdef, nullptr, 0);
  TFilesFixture files;
  const Str o = VarOpenDelimiter, c = VarCloseDelimiter;
  // One variable in lower case, one already without the marker, and one text that lacks the
  // opening delimiter.
  for (const Str& v : {o + Str("@common_DESKTOP") + c, o + Str("@DESKTOP") + c, Str("@COMMON_X")})
    folders.Stream->SetString(0, folders.Stream->AppendRecord(nullptr), v);
  files.Add("a", (o + Str("@COMMON_STARTMENU") + c + Str("\\App")).c_str());
  EXPECT_TRUE(HasCommonFolderVars(folders));
  TLog log;
  TLogListener l0{&log, 0};
  SetListener0(files.Files, StreamMethod<&TLogListener::Changed>(&l0));
  // Taken after the setup, so the comparison at the end sees only what the prefix removal does.
  const int modified = files.Log.Modified;
  RemoveCommonFolderPrefix(folders, files.Files);
  EXPECT_EQ(folders.Stream->GetString(0, 0), o + Str("@DESKTOP") + c);
  EXPECT_EQ(folders.Stream->GetString(0, 2), Str("@COMMON_X")); // no delimiter: left alone
  // Only the marker is cut; the rest of the path behind the variable stays.
  EXPECT_EQ(files.T().GetString(files.F("@FLD@FileDir"), 0), o + Str("@STARTMENU") + c + Str("\\App"));
  EXPECT_FALSE(HasCommonFolderVars(folders));
  // One view change and nothing else: the rewritten rows are not reported one by one.
  EXPECT_EQ(log.Calls, (std::vector<TCall>{{0, scViewChanged, -1}}));
  EXPECT_EQ(files.Log.Modified, modified);
  FreeItemTable(folders);
}
