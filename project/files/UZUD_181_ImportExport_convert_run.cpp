// The conversions of a file being read, stage by stage, in the order the
// reader meets them; which ones run depends on the file's tag and version.
#include "project/utils/HostCalls.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/files/UZUD_181_ImportExport_convert.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "project/utils/UZUD_181_Utils_texts.h"

// Picks the converters for one file from its tag kind and version and runs them in six stages, one
// RunConversionStage call for each. The stage functions work directly on the global texts and
// tables; the context C supplies the version, the default lists and the optional callbacks, and
// takes back the loaded default text and the standard folder counts. Nothing records which stages
// have run, so the caller supplies their order, and within a stage many converters read what an
// earlier one wrote. The sibling test is a range, so it relies on the tag kinds from tkVX10 to
// tkVX20 being neighbours in their enumeration.
bool IsSiblingFile(const TZUDProjectInfo& Info) {
  return Info.TagKind >= tkVX10 && Info.TagKind <= tkVX20;
}

bool IsVeryOldFile(const TZUDProjectInfo& Info) {
  return Info.TagKind == tkVX10 || Info.TagKind == tkVX10C || Info.TagKind == tkVX10D;
}

// Also the gate of the ImageFolders stage, so a change of this limit moves both conversions.
bool TakesFormFontConversions(const TZUDProjectInfo& Info) {
  return IsSiblingFile(Info) || (Info.TagKind == tkZUD01 && !ProjectVersionAbove(Info, 1, 3));
}

// The limit for own files is one minor version later than for the form font, so the two tests
// cannot be merged.
bool TakesTitleConversion(const TZUDProjectInfo& Info) {
  return IsSiblingFile(Info) || (Info.TagKind == tkZUD01 && !ProjectVersionAbove(Info, 1, 4));
}

namespace {

void ConvertInfoText(TConversionContext& C) {
  const TZUDProjectInfo& i = C.Info;
  Str& t = PrjInfoText;
  if (i.TagKind == tkVX10) {
    // A default text handed in by the caller wins; otherwise the host is asked, if it has the
    // hook. With neither, the separator conversion gets an empty default text.
    if (C.DefaultText.Empty() && ProjectHost.LoadDefaultProjectText)
      HostNotify(ProjectHost.LoadDefaultProjectText, C.DefaultText);
    ConvertOldSubKeySeparators(t, C.DefaultText);
  }
  if (IsVeryOldFile(i)) {
    ConvertOldBooleanValues(t);
    ConvertOldSectionNames(t);
  }
  // Has to follow ConvertOldSubKeySeparators: the 0xF7 0xF7 pairs written there for the oldest
  // files become 0x04 here.
  if (IsSiblingFile(i) && i.TagMajor < 2) ConvertValueLineSeparators(t);
  if (TakesFormFontConversions(i)) ConvertFormFontKeys(t);
  // Runs for every file, and after the form-font keys are renamed, because it looks for the new
  // name VPS_FormFont.
  ConvertDefaultTextLook(t);
  ConvertExecutionCaptionKeys(t);
  if (TakesTitleConversion(i)) ConvertTitleLook(t);
  AddDefaultFontCharsets(t);
}

void ConvertTables(TConversionContext& C) {
  const TZUDProjectInfo& i = C.Info;
  const bool sibling = IsSiblingFile(i);
  // Field names come first: the later converters find their columns by the current names and pass
  // over a column they cannot find.
  ConvertAllFieldNames();
  if (sibling || ProjectVersionBelow(i, 1, 4)) ConvertOldImageDefinitions();
  ConvertConditionalLists(UserVariablesPool.Tables[1]);
  RefreshSystemChangeNames(Info_SpecialSystemChanges);
  if (sibling && ProjectVersionBelow(i, 2, 5)) ConvertTemporaryFolderRows(Info_TempFilesFolders);
  // Fills the mode numbers from the old keywords. ConvertUpdateModes, at the end of this stage,
  // writes the texts anew from those numbers, so the two cannot change places.
  if (sibling && ProjectVersionBelow(i, 2, 4))
    ConvertUpdateModeKeywords(Info_ExVersions,
                              GetProjectSettingInt(Str(keyUninstallSupport), 0) != 0);
  if (sibling) {
    if (C.RefreshPageList) C.RefreshPageList();
    ConvertLinkOptionsCaption(PrjInfoText);
  }
  // The prefixes change the names in GLOBAL Pages, so the pages table is rebuilt from the list
  // afterwards.
  if (!C.PagesListSaved) {
    NormalizePagesList(PrjInfoText);
    if (C.RebuildPagesTable) C.RebuildPagesTable();
  }
  ConvertDialogSections(PrjInfoText, false);
  ConvertUpdateModes(Info_ExVersions, ImportExportHost.MsgInfo);
}

void CheckTables(TConversionContext& C) {
  ConvertExecutionNumbers(Info_Executions, PrjInfoText);
  for (TMainStream_Info* t : {&Info_Files, &Info_TempFiles, &Info_Links, &Info_Regs,
                              &Info_Executions, &Info_IniEntries, &Info_SpecialSystemChanges})
    Default3264Field(*t);
  if (EnsureExtensionCabinets(Info_ExtensionCabs) && C.ShowExtensionPanel) C.ShowExtensionPanel();
  if (IsVeryOldFile(C.Info)) {
    for (TMainStream_Info* t : {&Info_Files, &Info_Links, &Info_Regs, &Info_Executions,
                                &Info_IniEntries, &Info_EmbeddedFonts, &Info_SpecialSystemChanges})
      ConvertRegistryKeywordCells(*t, false);
    // Must come before the merge below, which compares folder names exactly: a root still called
    // @KEYLM would match no default @HKLM and be removed as a foreign row.
    ConvertRegistryKeywordCells(Info_RegsFolders, true);
    ConvertRegistryKeywords(PrjInfoText);
    ConvertSharedFiles(Info_Files);
  }
  StoreLinkCaptions(Info_Links);
  DefaultLinkShowMode(Info_Links);
  TMainStream_Info* folders[4] = {&Info_FilesFolders, &Info_TempFilesFolders, &Info_LinksFolders,
                                  &Info_RegsFolders};
  for (int k = 0; k < 4; ++k) {
    // Stands in for a missing default list. It has no stream, so MergeStandardFolders only counts
    // the standard rows and changes nothing.
    static const TMainStream_Info kNone;
    TMainStream_Info& f = *folders[k];
    // With no RemoveFolder in the context the lambda does nothing; the merge sees that the row
    // count has not changed and deletes the row itself.
    C.StandardFolderRows[k] = MergeStandardFolders(
        f, C.DefaultFolders[k] ? *C.DefaultFolders[k] : kNone, [&](int32_t Row) {
          if (C.RemoveFolder) C.RemoveFolder(f, Row);
        });
  }
  // After the merge, because the merge puts missing rows at the end of the standard block and not
  // at the top.
  OrderTemporaryFolders(Info_TempFilesFolders);
}

void ConvertEnvironment(TConversionContext& C) {
  Str& t = PrjInfoText;
  WriteDefaultLicenseCaptions(t);
  WriteDefaultButtonConditions(t);
  if (IsSiblingFile(C.Info)) {
    WriteDefaultButtonLook(t, true);
    ConvertBackclothSwitch(t, true);
    ConvertImageWidth(t);
    ConvertTitleImageColours(t);
    ConvertBackclothColours(t);
    ConvertFormSize(t);
    ConvertWindowModes(t);
    ConvertSummaryText(t);
    ConvertUserFieldsText(t);
    if (C.RecheckUserVariables) C.RecheckUserVariables();
    ConvertSupportLibrary(PrjGlobalText, Info_SupportDLL);
    ConvertExecutionTimes(Info_Executions, t);
    DisableLanguageDialog(t);
    RenameProductVariables(t);
  } else {
    WriteDefaultButtonLook(t, false);
    ConvertBackclothSwitch(t, false);
    // Only a file of the older layout, whose page has no summary of its
    // own: the default texts carry a "SUMMARY" text beside the page's, and
    // moving it would replace the summary the project was saved with.
    if (!ReadIniKey(t, Str("SUMMARY"), Str(keyText)).Empty() &&
        ReadIniKey(t, Str(secPAGE_INST), Str(keyTextMemo)).Empty())
      ConvertSummaryText(t);
  }
  ConvertIntroductionDialog(t);
  ConvertDialogSections(t, true);
  // After ConvertExecutionTimes, which sets the times of sibling files; for the others this call
  // brings text and order in line with the stored time.
  RefreshExecutionTimes(Info_Executions);
  ConvertInstallDialogPage(t, Info_Pages);
  // Stays behind ConvertFormSize, so that the limits are fitted to the size that was just taken
  // over.
  ApplyFormLimits(t);
}

} // namespace

void RunConversionStage(TConversionStage Stage, TConversionContext& C) {
  const TZUDProjectInfo& i = C.Info;
  switch (Stage) {
  case TConversionStage::InfoText:
    ConvertInfoText(C);
    break;
  case TConversionStage::Settings:
    if (IsSiblingFile(i) && (i.TagMajor < 2 || i.TagMinor < 2)) MoveOldSettings(PrjGlobalText);
    break;
  case TConversionStage::Tables:
    ConvertTables(C);
    break;
  case TConversionStage::TableChecks:
    CheckTables(C);
    break;
  case TConversionStage::Environment:
    ConvertEnvironment(C);
    break;
  case TConversionStage::ImageFolders:
    if (TakesFormFontConversions(i)) {
      MoveImageFolderRows(Info_Files, Info_FilesFolders);
      MoveImageFolderRows(Info_TempFiles, Info_FilesFolders);
    }
    break;
  }
}
