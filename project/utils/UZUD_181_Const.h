#pragma once
// What the whole builder shares: the project's global texts, notes,
// thumbnails and buffers; the names of sections, keys, settings and
// preferences; the token-list descriptions; the registered window
// messages; and the default items every project gets for its uninstaller.
// InitUZUD_181_Const runs once at start-up, DoneUZUD_181_Const at exit.
//
// Names are plain character constants: they convert to Str where a routine
// takes one. Texts of the builder are Windows-1252: the default variable
// delimiters are the single bytes 0xAB and 0xBB.
#include <cstdint>

#include "text/Memory.h"
#include "text/Strut.h"
#include "text/strings.h"

// ======================================================================
// Global project state
// ======================================================================

// The three project texts (see UZUD_181_Utils_texts.h) and the saved copy
// of the installer texts.
extern Str PrjGlobalText;
extern Str PrjInfoText;
extern Str PrjListsText;
extern Str PrjInfoTextSaved;

// Notes written as NOTES, THEMENOTES, GROUPSNOTES and INFOS TEXTNOTES.
extern Str ProjectNotes;
extern Str ThemeNotes;
extern Str GroupsNotes;
extern Str TextNotes;

// Thumbnails written as THUMBNAIL, INFOS TEXTTHUMBNAIL, THEMETHUMBNAIL and
// GROUPSTHUMBNAIL; the project help written as PRJHELP; three buffers of
// the main window's help and image editors. Byte buffers, empty after
// start-up.
extern TMemBufInfo ProjectThumbnail;
extern TMemBufInfo TextThumbnail;
extern TMemBufInfo ThemeThumbnail;
extern TMemBufInfo GroupsThumbnail;
extern TMemBufInfo ProjectHelpBuffer;
extern TMemBufInfo EditorBuffers[3];

// The notebook page the main window's navigation showed last; -1 at start.
extern int32_t CurrentPageNumber;

// ======================================================================
// Registered window messages (0 until registered at start-up)
// ======================================================================

// The panels, trees and help windows send these to each other.
extern uint32_t TreeUpdateMessage;     // "TREEUPDATE"
extern uint32_t GetFolderTreeMessage;  // "GETFLDRTREE"
extern uint32_t GetFolderInfoMessage;  // "GETFLDRINFO"
extern uint32_t EnableHeadersMessage;  // "ENABLEHEADERS"
extern uint32_t UpdateBarBackMessage;  // "UPDATEBARBG"
extern uint32_t FindHeaderHelpMessage; // "FINDHEADERHLP"
extern uint32_t SplashCloseMessage;    // "WNDCLOSE"; the main block re-registers it
extern uint32_t WndRedrawMessage;      // "WNDREDRAW"
extern uint32_t GetMainHandleMessage;  // "WNDHANDLE"; the main block re-registers it

// The names, in the order they are registered.
extern const char* const ConstMessageNames[9];

#ifdef _WIN32
// Registers the nine messages (InitUZUD_181_Const calls it).
void RegisterConstMessages();
#endif

// ======================================================================
// Token-list descriptions
// ======================================================================

// The 30 descriptions in their fixed order, built on first use. Flags 0,
// default comparison, except the key-line list (CompareKeyLines).
constexpr int32_t ConstTknInfoCount = 30;
const TTknInfo* ConstTknInfos();

inline const TTknInfo& TknSemicolon() {
  return ConstTknInfos()[0];
} // ";"
inline const TTknInfo& TknComma() {
  return ConstTknInfos()[4];
} // ","
inline const TTknInfo& TknCaret() {
  return ConstTknInfos()[9];
} // "^" (language suffix)
inline const TTknInfo& Tkn07() {
  return ConstTknInfos()[10];
} // byte 0x07
inline const TTknInfo& Tkn02() {
  return ConstTknInfos()[12];
} // byte 0x02
inline const TTknInfo& TknLines() {
  return ConstTknInfos()[19];
} // CR LF

// Compares two key lines by their part before the first "=" (a line
// without one compares whole), with the call's compare flags plus 4.
bool CompareKeyLines(const void* Buf1, const void* Buf2, int32_t Len1, int32_t Len2, int32_t Start1,
                     uint32_t Flags, const void* CompareInfo, TCompareResult& Outcome);

// ======================================================================
// Names
// ======================================================================

// Default variable delimiters (Windows-1252 guillemets).
inline constexpr char DefaultVarOpen[] = "\xAB";
inline constexpr char DefaultVarClose[] = "\xBB";

// The builder's registry key under HKEY_CURRENT_USER and its subkeys.
inline constexpr char RegKeyZUD[] = "Software\\KERO\\ZUD";
inline constexpr char RegKeyZUDWindows[] = "Software\\KERO\\ZUD\\Windows";
inline constexpr char regInfo[] = "Info";
inline constexpr char regFilters[] = "Filters";
inline constexpr char regFiles[] = "Files";
inline constexpr char regGrids[] = "Grids";
inline constexpr char regWindows[] = "Windows";
inline constexpr char regFolders[] = "Folders";
inline constexpr char regWeb[] = "Web";

// Value names of the builder's preferences.
inline constexpr char prefPRGMODE[] = "PRGMODE";
inline constexpr char prefReopen[] = "Reopen";
inline constexpr char prefInfoWndEnabled[] = "InfoWndEnabled";
inline constexpr char prefExeAddPath[] = "ExeAddPath";
inline constexpr char prefIntroEnabled[] = "IntroEnabled";
inline constexpr char prefErrorInjectionEnabled[] = "ErrorInjectionEnabled";
inline constexpr char prefAutoStoreSharedDLL[] = "AutoStoreSharedDLL";
inline constexpr char prefAutoStoreInProcServ[] = "AutoStoreInProcServ";
inline constexpr char prefIDEPlus64[] = "IDEPlus64";
inline constexpr char prefSaveCompressed[] = "SaveCompressed";
inline constexpr char prefAutoCloseOpenPrjWnd[] = "AutoCloseOpenPrjWnd";
inline constexpr char prefAutoCloseSavePrjWnd[] = "AutoCloseSavePrjWnd";
inline constexpr char prefAutoRefresh[] = "AutoRefresh";
inline constexpr char prefAutoCloseScanProgressWindow[] = "AutoCloseScanProgressWindow";
inline constexpr char prefFolderImportFilters[] = "FolderImportFilters";
inline constexpr char prefFilePathMode[] = "FilePathMode";
inline constexpr char prefReopenNum[] = "ReopenNum";
inline constexpr char prefShowIntro[] = "ShowIntro";
inline constexpr char prefLockItemsPanelsW[] = "LockItemsPanelsW";
inline constexpr char prefShowHlpPanels[] = "ShowHlpPanels";
inline constexpr char prefShowPrcPanels[] = "ShowPrcPanels";
inline constexpr char prefHlpPanelsMinH[] = "HlpPanelsMinH";
inline constexpr char prefHlpPanelsMaxH[] = "HlpPanelsMaxH";
inline constexpr char prefExecFileOnDblClick[] = "ExecFileOnDblClick";
inline constexpr char prefAlwaysUseApply[] = "AlwaysUseApply";
inline constexpr char prefShowFileIcons[] = "ShowFileIcons";
inline constexpr char prefHideCondCols[] = "HideCondCols";
inline constexpr char prefHorzLines[] = "HorzLines";
inline constexpr char prefVertLines[] = "VertLines";
inline constexpr char prefSelRowFG[] = "SelRowFG";
inline constexpr char prefSelRowBG[] = "SelRowBG";
inline constexpr char prefShortcutBarW[] = "ShortcutBarW";
inline constexpr char prefShortcutBarH[] = "ShortcutBarH";
inline constexpr char prefShortcutBarBG[] = "ShortcutBarBG";
inline constexpr char prefItemsGridBG[] = "ItemsGridBG";
inline constexpr char prefPropWndH[] = "PropWndH";
inline constexpr char prefPropFolderFilesH[] = "PropFolderFilesH";
inline constexpr char prefPropItemsFilesH[] = "PropItemsFilesH";
inline constexpr char prefGroupsFilesH[] = "GroupsFilesH";
inline constexpr char prefTreesFilesW[] = "TreesFilesW";
inline constexpr char prefMainHandle[] = "MainHandle";
inline constexpr char prefNoListExamples[] = "NoListExamples";
inline constexpr char prefWEBKero[] = "WEBKero";
inline constexpr char prefWEBZUDDocs[] = "WEBZUDDocs";

// Value names of the last folders used by the builder's file dialogs.
inline constexpr char dirOpenSave[] = "OpenSave";
inline constexpr char dirImpFiles[] = "ImpFiles";
inline constexpr char dirImpFonts[] = "ImpFonts";
inline constexpr char dirImpExpText[] = "ImpExpText";
inline constexpr char dirImpDLL[] = "ImpDLL";
inline constexpr char dirImpTextMemo[] = "ImpTextMemo";
inline constexpr char dirImpReg[] = "ImpReg";
inline constexpr char dirImpIni[] = "ImpIni";
inline constexpr char dirImpThemes[] = "ImpThemes";
inline constexpr char dirImpGroups[] = "ImpGroups";
inline constexpr char dirImpLangMaps[] = "ImpLangMaps";
inline constexpr char dirImpSubExts[] = "ImpSubExts";
inline constexpr char dirImpImages[] = "ImpImages";

// The special-folder query, bound late.
inline constexpr char LibShell32[] = "shell32.dll";
inline constexpr char LibSHFolder[] = "SHFolder.dll";
inline constexpr char ProcSHGetFolderPath[] = "SHGetFolderPathA";

// The installer pages, in their order, and their sections.
inline constexpr char PageSectionList[] =
    "PAGE_INTR;PAGE_READ;PAGE_CPYR;PAGE_USER;PAGE_TYPS;PAGE_CUST;PAGE_SEL1;PAGE_SEL2;PAGE_SEL3;"
    "PAGE_OPT1;PAGE_OPT2;PAGE_OPT3;PAGE_FLDR;PAGE_LNKO;PAGE_SHRT;PAGE_INST;PAGE_PRGR;PAGE_SEND";
inline constexpr char secPAGE_INTR[] = "PAGE_INTR";
inline constexpr char secPAGE_READ[] = "PAGE_READ";
inline constexpr char secPAGE_CPYR[] = "PAGE_CPYR";
inline constexpr char secPAGE_USER[] = "PAGE_USER";
inline constexpr char secPAGE_TYPS[] = "PAGE_TYPS";
inline constexpr char secPAGE_CUST[] = "PAGE_CUST";
inline constexpr char secPAGE_SEL1[] = "PAGE_SEL1";
inline constexpr char secPAGE_SEL2[] = "PAGE_SEL2";
inline constexpr char secPAGE_SEL3[] = "PAGE_SEL3";
inline constexpr char secPAGE_OPT1[] = "PAGE_OPT1";
inline constexpr char secPAGE_OPT2[] = "PAGE_OPT2";
inline constexpr char secPAGE_OPT3[] = "PAGE_OPT3";
inline constexpr char secPAGE_FLDR[] = "PAGE_FLDR";
inline constexpr char secPAGE_LNKO[] = "PAGE_LNKO";
inline constexpr char secPAGE_SHRT[] = "PAGE_SHRT";
inline constexpr char secPAGE_INST[] = "PAGE_INST";
inline constexpr char secPAGE_PRGR[] = "PAGE_PRGR";
inline constexpr char secPAGE_SEND[] = "PAGE_SEND";

// Sections of the installation log.
inline constexpr char logADDED[] = "ADDED";
inline constexpr char logUPDATED[] = "UPDATED";
inline constexpr char logSKIPPED[] = "SKIPPED";
inline constexpr char logCORRUPTED[] = "CORRUPTED";
inline constexpr char logOLD[] = "OLD";
inline constexpr char logUNINSTALL[] = "UNINSTALL";
inline constexpr char logUNINSTALLREG[] = "UNINSTALLREG";
inline constexpr char logFOLDERS[] = "FOLDERS";
inline constexpr char logPENDING_REBOOT[] = "PENDING_REBOOT";
inline constexpr char logREG_SHAREDDLL[] = "REG_SHAREDDLL";
inline constexpr char logREG_SHAREDMIXED[] = "REG_SHAREDMIXED";
inline constexpr char logREG_SERVER[] = "REG_SERVER";
inline constexpr char logREG_SERVER_UPDATE[] = "REG_SERVER_UPDATE";
inline constexpr char logREG_SHAREDDLL_ADJ[] = "REG_SHAREDDLL_ADJ";
inline constexpr char logUNINSTALLEXEC[] = "UNINSTALLEXEC";
inline constexpr char logDISCARDED[] = "DISCARDED";
inline constexpr char logDISCARDED_FOLDERS[] = "DISCARDED_FOLDERS";
inline constexpr char logVARIABLES[] = "VARIABLES";
inline constexpr char logBACKUP[] = "BACKUP";

// Setting and installer-text keys.
inline constexpr char keyFields[] = "Fields";
inline constexpr char keyFullRollback[] = "FullRollback";
inline constexpr char key3264Mode[] = "3264Mode";
inline constexpr char keyAdminReq[] = "AdminReq";
inline constexpr char keyPerMachine[] = "PerMachine";
inline constexpr char keyProductCaption[] = "ProductCaption";
inline constexpr char keyRemoteVersion[] = "RemoteVersion";
inline constexpr char keyAddOptions[] = "AddOptions";
inline constexpr char keyFormTitle[] = "FormTitle";
inline constexpr char keyVPS_FormFont[] = "VPS_FormFont";
inline constexpr char keyFormFont[] = "FormFont";
inline constexpr char keyStayOnTop[] = "StayOnTop";
inline constexpr char keySizeable[] = "Sizeable";
inline constexpr char keyPageTitle[] = "PageTitle";
inline constexpr char keyTitleSp[] = "TitleSp";
inline constexpr char keyLANGMAP[] = "LANGMAP";
inline constexpr char keyLANGMAPINST[] = "LANGMAPINST";
inline constexpr char keyCondition[] = "Condition";
inline constexpr char keyConditionOs[] = "ConditionOs";
inline constexpr char keyPAGENEXTCND[] = "PAGENEXTCND";
inline constexpr char keyPAGENEXTERR[] = "PAGENEXTERR";
inline constexpr char keyOSVersions[] = "OSVersions";
inline constexpr char keyStartCnd1[] = "StartCnd1";
inline constexpr char keyStartCnd2[] = "StartCnd2";
inline constexpr char keyStartCnd3[] = "StartCnd3";
inline constexpr char keyVersions[] = "Versions";
inline constexpr char keyListTkn[] = "ListTkn";
inline constexpr char keyBar[] = "Bar";
inline constexpr char keyButtons[] = "Buttons";
inline constexpr char keyBtnCanc[] = "BtnCanc";
inline constexpr char keyBtnNext[] = "BtnNext";
inline constexpr char keyBtnPrev[] = "BtnPrev";
inline constexpr char keyBtnMore[] = "BtnMore";
inline constexpr char keyBtnUp[] = "BtnUp";
inline constexpr char keyBtnSelAll[] = "BtnSelAll";
inline constexpr char keyCompany[] = "Company";
inline constexpr char keyCustomUninstall[] = "CustomUninstall";
inline constexpr char keyCustomGroups[] = "CustomGroups";
inline constexpr char keyDefaultDir[] = "DefaultDir";
inline constexpr char keyDefaultPath[] = "DefaultPath";
inline constexpr char keyFocused[] = "Focused";
inline constexpr char keyDlgBtnAll[] = "DlgBtnAll";
inline constexpr char keyDlgBtnBrowse[] = "DlgBtnBrowse";
inline constexpr char keyDlgBtnCancel[] = "DlgBtnCancel";
inline constexpr char keyDlgBtnExit[] = "DlgBtnExit";
inline constexpr char keyDlgBtnNo[] = "DlgBtnNo";
inline constexpr char keyDlgBtnOk[] = "DlgBtnOk";
inline constexpr char keyDlgBtnRetry[] = "DlgBtnRetry";
inline constexpr char keyDlgBtnSkip[] = "DlgBtnSkip";
inline constexpr char keyDlgBtnYes[] = "DlgBtnYes";
inline constexpr char keyDLGCANCEL[] = "DLGCANCEL";
inline constexpr char keyDLGDLLREMOVE[] = "DLGDLLREMOVE";
inline constexpr char keyDLGENDERRORNC[] = "DLGENDERRORNC";
inline constexpr char keyDLGENDOK[] = "DLGENDOK";
inline constexpr char keyDLGENDOKNC[] = "DLGENDOKNC";
inline constexpr char keyDLGERRREMOVE[] = "DLGERRREMOVE";
inline constexpr char keyDLGERRREMOVEREG[] = "DLGERRREMOVEREG";
inline constexpr char keyDLGSTART[] = "DLGSTART";
inline constexpr char keyFormBK[] = "FormBK";
inline constexpr char keyFormBK2[] = "FormBK2";
inline constexpr char keyMainBK[] = "MainBK";
inline constexpr char keyMainBK2[] = "MainBK2";
inline constexpr char keyPageBK[] = "PageBK";
inline constexpr char keyDlgBK[] = "DlgBK";
inline constexpr char keyDlgBK2[] = "DlgBK2";
inline constexpr char keyImage[] = "Image";
inline constexpr char keyBCImgBG[] = "BCImgBG";
inline constexpr char keyBCImgBG2[] = "BCImgBG2";
inline constexpr char keyDlgImgBG[] = "DlgImgBG";
inline constexpr char keyDlgImgBG2[] = "DlgImgBG2";
inline constexpr char keyBCImgT[] = "BCImgT";
inline constexpr char keyBCImg[] = "BCImg";
inline constexpr char keyBCImg2[] = "BCImg2";
inline constexpr char keyBCImg3[] = "BCImg3";
inline constexpr char keyProduct[] = "Product";
inline constexpr char keyProductId[] = "ProductId";
inline constexpr char keyProductGUID[] = "ProductGUID";
inline constexpr char keyText[] = "Text";
inline constexpr char keyText2[] = "Text2";
inline constexpr char keyText3[] = "Text3";
inline constexpr char keyImgTxt[] = "ImgTxt";
inline constexpr char keyImgTxt2[] = "ImgTxt2";
inline constexpr char keyDlgTxt[] = "DlgTxt";
inline constexpr char keyTextConnect[] = "TextConnect";
inline constexpr char keyTextBrowse[] = "TextBrowse";
inline constexpr char keyTextDownload[] = "TextDownload";
inline constexpr char keyTextExec[] = "TextExec";
inline constexpr char keyTextFile[] = "TextFile";
inline constexpr char keyTextFileTemp[] = "TextFileTemp";
inline constexpr char keyTextIniFileEntry[] = "TextIniFileEntry";
inline constexpr char keyTextLogWriting[] = "TextLogWriting";
inline constexpr char keyTextLink[] = "TextLink";
inline constexpr char keyTextMemo[] = "TextMemo";
inline constexpr char keyTextReg[] = "TextReg";
inline constexpr char keyTextStatus[] = "TextStatus";
inline constexpr char keyTitle[] = "Title";
inline constexpr char keyTitle2[] = "Title2";
inline constexpr char keyTitleImg[] = "TitleImg";
inline constexpr char keyUNBTNAUTO[] = "UNBTNAUTO";
inline constexpr char keyUNBTNCANC[] = "UNBTNCANC";
inline constexpr char keyUNBTNCUSTOM[] = "UNBTNCUSTOM";
inline constexpr char keyUNBTNDLGCANC[] = "UNBTNDLGCANC";
inline constexpr char keyUNBTNNEXT[] = "UNBTNNEXT";
inline constexpr char keyUNBTNNO[] = "UNBTNNO";
inline constexpr char keyUNBTNOK[] = "UNBTNOK";
inline constexpr char keyUNBTNPREV[] = "UNBTNPREV";
inline constexpr char keyUNBTNSKIP[] = "UNBTNSKIP";
inline constexpr char keyUNBTNSTART[] = "UNBTNSTART";
inline constexpr char keyUNBTNSELALL[] = "UNBTNSELALL";
inline constexpr char keyUNBTNYES[] = "UNBTNYES";
inline constexpr char keyUNPRGINIT[] = "UNPRGINIT";
inline constexpr char keyUNPRGFILES[] = "UNPRGFILES";
inline constexpr char keyUNPRGLINKS[] = "UNPRGLINKS";
inline constexpr char keyUNPRGREGISTRY[] = "UNPRGREGISTRY";
inline constexpr char keyUNPRGINIENTRIES[] = "UNPRGINIENTRIES";
inline constexpr char keyPAGE2[] = "PAGE2";
inline constexpr char keyPAGE1[] = "PAGE1";
inline constexpr char keyPAGE3[] = "PAGE3";
inline constexpr char keyVarName[] = "VarName";
inline constexpr char keyForm[] = "Form";
inline constexpr char keyMode[] = "Mode";
inline constexpr char keyListMode[] = "ListMode";
inline constexpr char keyBase[] = "Base";
inline constexpr char keyLicenseMode[] = "LicenseMode";
inline constexpr char keyFileOutMode[] = "FileOutMode";
inline constexpr char keyFileOut[] = "FileOut";
inline constexpr char keyFileOutSplit[] = "FileOutSplit";
inline constexpr char keyFileOutSplitSize[] = "FileOutSplitSize";
inline constexpr char keyFileOutCD[] = "FileOutCD";
inline constexpr char keyFileOutExtMain[] = "FileOutExtMain";
inline constexpr char keyFileOutExtExtra[] = "FileOutExtExtra";
inline constexpr char keyUnpackTitle[] = "UnpackTitle";
inline constexpr char keyUnpackText[] = "UnpackText";
inline constexpr char keyUnpackBtnCanc[] = "UnpackBtnCanc";
inline constexpr char keyUninstallSupport[] = "UninstallSupport";
inline constexpr char keyLocalSource[] = "@T_LocalSource";
inline constexpr char keyCompression[] = "Compression";
inline constexpr char keyDLLPath[] = "DLLPath";
inline constexpr char keyDLLComment[] = "DLLComment";
inline constexpr char keyProjectNotes[] = "ProjectNotes";
inline constexpr char keyExtensionsMode[] = "ExtensionsMode";
inline constexpr char keyExtensionsURL[] = "ExtensionsURL";
inline constexpr char keyExtensionsExURL[] = "ExtensionsExURL";
inline constexpr char keyFileOutCDSub[] = "FileOutCDSub";

// Sections of the project texts and of the setup script.
inline constexpr char secBACKCLOTH[] = "BACKCLOTH";
inline constexpr char secDEFAULT[] = "DEFAULT";
inline constexpr char secDIALOGS[] = "DIALOGS";
inline constexpr char secDLG_DOWNLOAD[] = "DLG_DOWNLOAD";
inline constexpr char secDLG_INSTALL[] = "DLG_INSTALL";
inline constexpr char secDLG_CONFIRMINSTALLATION[] = "DLG_CONFIRMINSTALLATION";
inline constexpr char secDLG_CONFIRMTEMPINSTALLATION[] = "DLG_CONFIRMTEMPINSTALLATION";
inline constexpr char secDLG_SETUPCANCELLED[] = "DLG_SETUPCANCELLED";
inline constexpr char secDLG_SETUPCOMPLETED[] = "DLG_SETUPCOMPLETED";
inline constexpr char secDLG_EXTINTRO[] = "DLG_EXTINTRO";
inline constexpr char secDLG_EXTINTRO_REQ[] = "DLG_EXTINTRO_REQ";
inline constexpr char secDLG_INTRO[] = "DLG_INTRO";
inline constexpr char secDLG_DOWNLOADINTRO[] = "DLG_DOWNLOADINTRO";
inline constexpr char secDLG_DOWNLOADINTROREQUIRED[] = "DLG_DOWNLOADINTROREQUIRED";
inline constexpr char secDLG_PRGPERMACHINE_DEACTIVATE[] = "DLG_PRGPERMACHINE_DEACTIVATE";
inline constexpr char secDLG_EXTINVALIDVER[] = "DLG_EXTINVALIDVER";
inline constexpr char secDLG_OSVERSION_ERROR[] = "DLG_OSVERSION_ERROR";
inline constexpr char secDLG_STARTCND_ERROR1[] = "DLG_STARTCND_ERROR1";
inline constexpr char secDLG_STARTCND_ERROR2[] = "DLG_STARTCND_ERROR2";
inline constexpr char secDLG_STARTCND_ERROR3[] = "DLG_STARTCND_ERROR3";
inline constexpr char secDLG_TXTLNG[] = "DLG_TXTLNG";
inline constexpr char secDLG_PAGENEXTERR[] = "DLG_PAGENEXTERR";
inline constexpr char secDLG_UPDATE[] = "DLG_UPDATE";
inline constexpr char secINIFILE_ENTRIES[] = "INIFILE_ENTRIES";
inline constexpr char secREGISTRY[] = "REGISTRY";
inline constexpr char secEXECUTE[] = "EXECUTE";
inline constexpr char secFILES[] = "FILES";
inline constexpr char secFILES_TEMP[] = "FILES_TEMP";
inline constexpr char secGLOBAL[] = "GLOBAL";
inline constexpr char secLINKS[] = "LINKS";
inline constexpr char secUNINSTALLCMD[] = "UNINSTALLCMD";
inline constexpr char secUSER_FIELDS[] = "USER_FIELDS";
inline constexpr char secSUBEXTS[] = "SUBEXTS";
inline constexpr char secFILES_GROUPS[] = "FILES_GROUPS";
inline constexpr char secSPECIALSYSCHGS[] = "SPECIALSYSCHGS";
inline constexpr char secUSERVARS[] = "USERVARS";
inline constexpr char secUSERVARSCND[] = "USERVARSCND";
inline constexpr char secUSERVARSEXP[] = "USERVARSEXP";
inline constexpr char secUSERVARSFLS[] = "USERVARSFLS";
inline constexpr char secUSERVARSINI[] = "USERVARSINI";
inline constexpr char secUSERVARSREG[] = "USERVARSREG";
inline constexpr char secUSERVARSRSR[] = "USERVARSRSR";
inline constexpr char secUSERVARSURL[] = "USERVARSURL";
inline constexpr char secUSERVARSCAB[] = "USERVARSCAB";
inline constexpr char secEXTENSIONCAB[] = "EXTENSIONCAB";

// Sub-keys of a visual property.
inline constexpr char vskFNT[] = "FNT";
inline constexpr char vskFNTSZ[] = "FNTSZ";
inline constexpr char vskFNTST[] = "FNTST";
inline constexpr char vskFGCLR[] = "FGCLR";
inline constexpr char vskFNTCHSET[] = "FNTCHSET";
inline constexpr char vskWORDWRAP[] = "WORDWRAP";
inline constexpr char vskBACKGROUND[] = "BACKGROUND";
inline constexpr char vskFOREGROUND[] = "FOREGROUND";
inline constexpr char vskSHDWCLR[] = "SHDWCLR";
inline constexpr char vskSHDWOFF[] = "SHDWOFF";
inline constexpr char vskSHDWOFFY[] = "SHDWOFFY";
inline constexpr char vskTXTDIR[] = "TXTDIR";
inline constexpr char vskLINESPC[] = "LINESPC";
inline constexpr char vskPOS[] = "POS";
inline constexpr char vskOFFX[] = "OFFX";
inline constexpr char vskOFFXR[] = "OFFXR";
inline constexpr char vskOFFY[] = "OFFY";
inline constexpr char vskOFFYB[] = "OFFYB";
inline constexpr char vskZOOM[] = "ZOOM";
inline constexpr char vskWIDTH[] = "WIDTH";
inline constexpr char vskHEIGHT[] = "HEIGHT";
inline constexpr char vskMINW[] = "MINW";
inline constexpr char vskMINH[] = "MINH";
inline constexpr char vskMAXW[] = "MAXW";
inline constexpr char vskMAXH[] = "MAXH";
inline constexpr char vskALIGN[] = "ALIGN";
inline constexpr char vskBRDW[] = "BRDW";
inline constexpr char vskBRDC[] = "BRDC";
inline constexpr char vskBRDM[] = "BRDM";
inline constexpr char vskEDGES[] = "EDGES";
inline constexpr char vskEDGESM[] = "EDGESM";
inline constexpr char vskGAP[] = "GAP";
inline constexpr char vskGAPT[] = "GAPT";
inline constexpr char vskGAPB[] = "GAPB";
inline constexpr char vskGAPL[] = "GAPL";
inline constexpr char vskGAPR[] = "GAPR";
inline constexpr char vskMRGT[] = "MRGT";
inline constexpr char vskMRGB[] = "MRGB";
inline constexpr char vskMRGL[] = "MRGL";
inline constexpr char vskMRGR[] = "MRGR";
inline constexpr char vskMASK[] = "MASK";
inline constexpr char vskIMGNAME[] = "IMGNAME";
inline constexpr char vskWNDMODE[] = "WNDMODE";
// Prefixes of tagged keys (tag and byte 0x14) and of the keys built on them.
inline constexpr char tagVPS[] = "VPS_";
inline constexpr char tagCPTN[] = "CPTN\x14";
inline constexpr char tagLIST[] = "LIST\x14";
inline constexpr char tagDESC[] = "DESC\x14";
inline constexpr char tagDATA[] = "DATA\x14";
inline constexpr char tagEXECUTE[] = "EXECUTE_";
inline constexpr char tagSTRS[] = "STRS\x14";
inline constexpr char tagDFLT[] = "DFLT\x14";
inline constexpr char tagVERB1[] = "VERB1\x14";
inline constexpr char tagVERB2[] = "VERB2\x14";
inline constexpr char tagVERB3[] = "VERB3\x14";
inline constexpr char tagVERB4[] = "VERB4\x14";
inline constexpr char tagStarCPTN[] = "*CPTN\x14";
inline constexpr char tagStarDATA[] = "*DATA\x14";
inline constexpr char tagPlusCPTN[] = "+CPTN\x14";
inline constexpr char tagPlusDATA[] = "+DATA\x14";
inline constexpr char tagEXSZ[] = "EXSZ\x14";
// Link captions of the shortcuts page and their switches (byte 0xA7).
inline constexpr char tagCptnLINKS[] = "CPTN\x14\xA7LINKS";
inline constexpr char tagCptnDSKTP[] = "CPTN\x14\xA7"
                                       "DSKTP";
inline constexpr char tagCptnQUICK[] = "CPTN\x14\xA7QUICK";
inline constexpr char tagCptnUSRPM[] = "CPTN\x14\xA7USRPM";
inline constexpr char tagLINKSON[] = "\xA7LINKSON";
inline constexpr char tagDSKTPON[] = "\xA7"
                                     "DSKTPON";
inline constexpr char tagQUICKON[] = "\xA7QUICKON";
// Captions of the licence buttons.
inline constexpr char tagCptnLicenseY[] = "CPTN\x14LicenseY";
inline constexpr char tagCptnLicenseN[] = "CPTN\x14LicenseN";

// ======================================================================
// Default uninstaller items
// ======================================================================

// Item definitions as the item tables import them: unsectioned Key=Value
// lines separated by byte 0x04, variables between the current delimiters.
// The uninstaller file; the uninstall entry's four values
// (UninstallString, DisplayName, Product, Publisher), the user counter and
// the per-user log location. The main window rewrites them when the
// variable delimiters change.
extern Str DefaultUninstallFileRecord;
constexpr int32_t DefaultUninstallRegCount = 6;
extern Str DefaultUninstallRegRecords[DefaultUninstallRegCount];
// Install modes of the four default items: the file, the uninstall entry's
// values, the user counter and the log location.
constexpr uint32_t DefaultUninstallFileMode = 0x8027;
constexpr uint32_t DefaultUninstallEntryMode = 0x10003;
constexpr uint32_t DefaultUserCountMode = 0x10002;
constexpr uint32_t DefaultLogLocationMode = 0x30003;

// The uninstaller's path, the tails of its command lines (normal and
// hidden) and the caption of its shortcut.
extern Str UninstallerPath;
extern Str UninstallCommandTail;
extern Str UninstallHiddenCommandTail;
extern Str UninstallCaption;

// Writes the unsectioned key InstMode of a 0x04-packed definition as "$"
// and eight upper-case hexadecimal digits.
void SetInstModeToken(Str& Definition, uint32_t Mode);

// ======================================================================
// File path modes
// ======================================================================

constexpr int32_t PM_NONE = 0;
constexpr int32_t PM_RELATIVE = 1;
constexpr int32_t PM_ABSOLUTE = 2;

// "PM_NONE", "PM_RELATIVE" or "PM_ABSOLUTE"; empty for other values.
void GetFilePathModeName(int32_t Mode, Str& Name);

// ======================================================================
// Start-up and shutdown
// ======================================================================

// Once each (counted): start-up resets the page number, writes the default
// items, registers the messages and empties the buffers; shutdown frees the
// buffers and releases the global texts.
void InitUZUD_181_Const();
void DoneUZUD_181_Const();
