#pragma once
// The settings grids, declared: for every settings page, form and dialog of
// the builder, which rows its property grid shows, how they are grouped and
// captioned, which control edits each cell and which key of the project
// texts holds the value.
//
// A definition is a tree of plain records: one TObjsRows per grid holding up
// to 13 TObjsRowGroup, each holding up to 16 TObjsRow, each holding up to 16
// TInObj cells; a cell names its control kind and points at its
// TCellKeyBinding. The property-grid engine copies a definition for every
// grid that shows it and keeps all run-time state in the copy, so a
// definition copies completely by value: apart from the shared variables
// its bindings point at (key names, SelectedPageSection, the run-time key
// variables, the change lock, the notes and thumbnails) nothing in it is
// owned or changed at run time.
//
// The definitions are constant data laid out by the compiler: their texts
// are constant strings (never counted or freed). InitGridsGlobal stores the
// links between definitions, once, before any grid exists; nothing writes
// into a definition after it.
//
// Routines are named, not called: load, store, update and cell-initialising
// routines are identifiers that the property grid registers at start-up
// (an unregistered routine does nothing). Converters of the settings
// enumerations are referenced directly.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "text/strings.h"

// ======================================================================
// Constant texts
// ======================================================================

// A string literal as a template argument.
template <size_t N> struct TGridLiteral {
  char Text[N];
  constexpr TGridLiteral(const char (&S)[N]) {
    for (size_t i = 0; i < N; ++i) Text[i] = S[i];
  }
};

// One constant string block per distinct literal, shared by every use.
template <TGridLiteral L>
inline constexpr StrConstBlock<sizeof(L.Text)> GridTextBlock = [] {
  StrConstBlock<sizeof(L.Text)> b{{-1, static_cast<int32_t>(sizeof(L.Text) - 1)}, {}};
  for (size_t i = 0; i < sizeof(L.Text); ++i) b.Text[i] = L.Text[i];
  return b;
}();

// A constant Str of a literal or of a constexpr character array, usable in
// constant initialisation: GRID_TEXT("Width:"), GRID_TEXT(keyTitle).
#define GRID_TEXT(Lit) Str(GridTextBlock<TGridLiteral(Lit)>)

// ======================================================================
// Control kinds
// ======================================================================

// The control a cell gets; the property grid maps each kind to its class.
// None: the owner of the grid creates and places the control itself.
#define ZUD_GRID_CONTROL_KINDS(X)                                                                  \
  X(TGrid_SpinEdit)                                                                                \
  X(TGrid_Label)                                                                                   \
  X(TGrid_Edit)                                                                                    \
  X(TGrid_Memo)                                                                                    \
  X(TGrid_Label_Line)                                                                              \
  X(TGrid_ColorField)                                                                              \
  X(TGrid_ImageSource)                                                                             \
  X(THlpHeader_Memo)                                                                               \
  X(TGrid_CheckBox)                                                                                \
  X(TGrid_BitBtn_Clear)                                                                            \
  X(TGrid_BtnSetV)                                                                                 \
  X(TGrid_BackgroundPreview_Square)                                                                \
  X(TGrid_Borders)                                                                                 \
  X(TGrid_HLine)                                                                                   \
  X(TGrid_ComboBox_Plain_WndPosition)                                                              \
  X(TGrid_ComboBox_Plain_Edges)                                                                    \
  X(TGrid_ComboBox_Plain_EdgesMode)                                                                \
  X(TGrid_FontCtrl)                                                                                \
  X(TGrid_ConditionTree_Other_TopLine)                                                             \
  X(TGrid_ArrowLine)                                                                               \
  X(TGrid_PlainPanel_TabPaint_GroupTypesColor)                                                     \
  X(TGrid_ComboBox_Plain_TextJust)                                                                 \
  X(TGrid_ConditionTree_OsVersion_TopLine)                                                         \
  X(TGrid_ComboBox_Plain_TextPos_Full)                                                             \
  X(TGrid_ComboBox_Plain_TextRotation)                                                             \
  X(TGrid_BitBtn_WindowSize)                                                                       \
  X(TGrid_BitBtn_GoToTypesGroups)                                                                  \
  X(TGrid_BitBtn_More)                                                                             \
  X(TGrid_ComboBox_Plain_ImageRelativePos)                                                         \
  X(TGrid_Image_Memory_Thumbnail)                                                                  \
  X(TGrid_NotesEdit)                                                                               \
  X(TGrid_RichEdit)                                                                                \
  X(TGrid_SpinEdit_JustPositive)                                                                   \
  X(TGrid_ComboBox_Plain)                                                                          \
  X(TGrid_ComboBox_Plain_BackImageMode)                                                            \
  X(TGrid_ComboBox_Plain_TextJust_Reduced)                                                         \
  X(TGrid_ComboBox_Plain_WndAlign)                                                                 \
  X(TGrid_IconPreview)                                                                             \
  X(TGrid_ArrowLine_Off16)                                                                         \
  X(TGrid_ComboBox_Plain_3264Mode)                                                                 \
  X(TGrid_ComboBox_Plain_AgreementMode)                                                            \
  X(TGrid_ComboBox_Plain_ListNotesMode)                                                            \
  X(TGrid_ComboBox_Plain_PackageScope)                                                             \
  X(TGrid_ComboBox_Plain_PackageType)                                                              \
  X(TGrid_ComboBox_Plain_PerMachineMode)                                                           \
  X(TGrid_ComboBox_Plain_TitleMode)                                                                \
  X(TGrid_ComboBox_Plain_VertAlign_Btns)                                                           \
  X(TGrid_ComboBox_Plain_WndPosition_Reduced)                                                      \
  X(TGrid_EditPathProjectRelative)                                                                 \
  X(TGrid_EditPathProjectRelative_BuildCDImage)                                                    \
  X(TGrid_EditPathProjectRelative_BuildExtension)                                                  \
  X(TGrid_EditPathProjectRelative_BuildSingle)                                                     \
  X(TGrid_EditPathProjectRelative_BuildSplitted)                                                   \
  X(TGrid_FontCtrl_Main)                                                                           \
  X(TGrid_GroupsList_UninstallCustomGroups)                                                        \
  X(TGrid_Label_RightWhiteLabel)                                                                   \
  X(TGrid_LanguageMapTree_Base)                                                                    \
  X(TGrid_LanguageMapTree_Install)                                                                 \
  X(TGrid_PlainPanel_TabPaint_ExVersionsColor)                                                     \
  X(TGrid_PlainPanel_TabPaint_SupportDLLColor)                                                     \
  X(TGrid_PlainPanel_Yellow)                                                                       \
  X(TGrid_SpinEdit_0_1)                                                                            \
  X(TGrid_SpinEdit_0_2)                                                                            \
  X(TGrid_SpinEdit_0_3)                                                                            \
  X(TGrid_SubExtensionsTree)                                                                       \
  X(TGrid_ThumbnailsList_ZUD_Gallery)                                                              \
  X(TGrid_ThumbnailsList_Groups_Gallery)                                                           \
  X(TGrid_ThumbnailsList_Text_Gallery)                                                             \
  X(TGrid_ThumbnailsList_Themes_Gallery)

#define ZUD_GRID_ENUM_ITEM(Name) Name,
enum class TGridControlKind : int32_t { None = 0, ZUD_GRID_CONTROL_KINDS(ZUD_GRID_ENUM_ITEM) Count };

// The class name of a kind ("TGrid_SpinEdit"); "" for None.
const char* GridControlKindName(TGridControlKind Kind);

// ======================================================================
// Routines named by the definitions
// ======================================================================

// Load routines: read the bound value into the control.
#define ZUD_GRID_LOAD_ROUTINES(X)                                                                  \
  X(LoadLanguageCaption)                                                                           \
  X(LoadNeutralCaption)                                                                            \
  X(LoadProjectSettingText)                                                                        \
  X(LoadProjectSettingInt)                                                                         \
  X(LoadProjectSettingCheck)                                                                       \
  X(LoadSettingCheck)                                                                              \
  X(LoadInvertedSettingBit)                                                                        \
  X(LoadSettingSpin)                                                                               \
  X(LoadSettingCombo)                                                                              \
  X(LoadSubKeySpin)                                                                                \
  X(LoadSubKeyCombo)                                                                               \
  X(LoadSubKeyBit0Inverted)                                                                        \
  X(LoadSubKeyBit2)                                                                                \
  X(LoadSubKeyBit4)                                                                                \
  X(LoadFormCheck)                                                                                 \
  X(LoadColour)                                                                                    \
  X(LoadImageSource)                                                                               \
  X(LoadImageSourceWithDefault)                                                                    \
  X(LoadClearButton)                                                                               \
  X(LoadBackgroundPreview)                                                                         \
  X(LoadBorders)                                                                                   \
  X(LoadRichEdit)                                                                                  \
  X(LoadConditionTree)                                                                             \
  X(LoadSubExtensions)                                                                             \
  X(LoadLanguageMap)                                                                               \
  X(LoadGroupsList)                                                                                \
  X(LoadImageMemory)                                                                               \
  X(LoadNotesVariable)                                                                             \
  X(LoadFontControl)                                                                               \
  X(LoadOutputPath)                                                                                \
  X(LoadOutputPathSplit)                                                                           \
  X(LoadOutputPathCD)                                                                              \
  X(LoadOutputPathExtMain)                                                                         \
  X(LoadOutputPathExtExtra)                                                                        \
  X(LoadCompression)                                                                               \
  X(LoadDiskSize)                                                                                  \
  X(Load3264Mode)                                                                                  \
  X(LoadPerMachineMode)                                                                            \
  X(LoadCommonFoldersCheck)                                                                        \
  X(LoadCopyrightMode)                                                                             \
  X(LoadPackageScope)                                                                              \
  X(LoadPackageType)                                                                               \
  X(LoadUserFieldCaption)                                                                          \
  X(LoadUserFieldInit)                                                                             \
  X(LoadIntroFieldCaption)                                                                         \
  X(LoadIntroFieldInit)                                                                            \
  X(LoadOption1Caption)                                                                            \
  X(LoadOption2Caption)                                                                            \
  X(LoadOption3Caption)                                                                            \
  X(LoadOption1Image)                                                                              \
  X(LoadOption2Image)                                                                              \
  X(LoadOption3Image)                                                                              \
  X(LoadSelection1Caption)                                                                         \
  X(LoadSelection2Caption)                                                                         \
  X(LoadSelection3Caption)                                                                         \
  X(LoadSelection1Image)                                                                           \
  X(LoadSelection2Image)                                                                           \
  X(LoadSelection3Image)                                                                           \
  X(LoadSetupTypeCaption)                                                                          \
  X(LoadSetupTypeList)                                                                             \
  X(LoadGroupCaption)                                                                              \
  X(LoadGroupList)                                                                                 \
  X(LoadGroupDesc)                                                                                 \
  X(LoadVersionMessage)                                                                            \
  X(LoadVersionBGroups)                                                                            \
  X(LoadVersionCGroups)                                                                            \
  X(LoadVersionCondition)                                                                          \
  X(LoadOption1Condition)                                                                          \
  X(LoadOption2Condition)                                                                          \
  X(LoadOption3Condition)                                                                          \
  X(LoadSelection1Condition)                                                                       \
  X(LoadSelection2Condition)                                                                       \
  X(LoadSelection3Condition)                                                                       \
  X(LoadOption1OsVersions)                                                                         \
  X(LoadOption2OsVersions)                                                                         \
  X(LoadOption3OsVersions)                                                                         \
  X(LoadSelection1OsVersions)                                                                      \
  X(LoadSelection2OsVersions)                                                                      \
  X(LoadSelection3OsVersions)                                                                      \
  X(LoadSupportDllDesc)                                                                            \
  X(LoadSupportDllProcName)                                                                        \
  X(LoadGroupsSelCaption)                                                                          \
  X(LoadSetupTypesSelCaption)                                                                      \
  X(LoadVersionsSelCaption)                                                                        \
  X(LoadSupportDllSelCaption)                                                                      \
  X(LoadUserFieldsSelCaption)                                                                      \
  X(LoadIntroFieldsSelCaption)                                                                     \
  X(LoadOption1SelCaption)                                                                         \
  X(LoadOption2SelCaption)                                                                         \
  X(LoadOption3SelCaption)                                                                         \
  X(LoadSelection1SelCaption)                                                                      \
  X(LoadSelection2SelCaption)                                                                      \
  X(LoadSelection3SelCaption)                                                                      \
  X(LoadUserFieldsArrow)                                                                           \
  X(LoadIntroFieldsArrow)                                                                          \
  X(LoadSetupTypesArrow)                                                                           \
  X(LoadVersionsArrow)                                                                             \
  X(LoadSupportDllArrow)                                                                           \
  X(LoadOption1Arrow)                                                                              \
  X(LoadOption2Arrow)                                                                              \
  X(LoadOption3Arrow)                                                                              \
  X(LoadSelection1Arrow)                                                                           \
  X(LoadSelection2Arrow)                                                                           \
  X(LoadSelection3Arrow)                                                                           \
  X(LoadGroupsArrow)                                                                               \
  X(LoadItemDialogSlot)

// Store routines: write the control's value back.
#define ZUD_GRID_STORE_ROUTINES(X)                                                                 \
  X(StoreLanguageCaption)                                                                          \
  X(StoreNeutralCaption)                                                                           \
  X(StoreProjectSettingText)                                                                       \
  X(StoreProjectSettingInt)                                                                        \
  X(StoreProjectSettingCheck)                                                                      \
  X(StoreSettingCheck)                                                                             \
  X(StoreInvertedSettingBit)                                                                       \
  X(StoreSettingSpin)                                                                              \
  X(StoreSettingCombo)                                                                             \
  X(StoreSubKeySpin)                                                                               \
  X(StoreSubKeyCombo)                                                                              \
  X(StoreSubKeyBit0Inverted)                                                                       \
  X(StoreSubKeyBit2)                                                                               \
  X(StoreSubKeyBit4)                                                                               \
  X(StoreFormCheck)                                                                                \
  X(StoreColour)                                                                                   \
  X(StoreImageSource)                                                                              \
  X(StoreClearButton)                                                                              \
  X(StoreMoreButton)                                                                               \
  X(StoreMoreButtonWithText)                                                                       \
  X(StoreWindowSize)                                                                               \
  X(StoreBackgroundButton)                                                                         \
  X(StoreBorders)                                                                                  \
  X(StoreRichEdit)                                                                                 \
  X(StoreConditionTree)                                                                            \
  X(StoreSubExtensions)                                                                            \
  X(StoreLanguageMap)                                                                              \
  X(StoreGroupsList)                                                                               \
  X(StoreNotesVariable)                                                                            \
  X(StoreMainFont)                                                                                 \
  X(StoreTextFont)                                                                                 \
  X(StoreTitleFont)                                                                                \
  X(StoreTitle2Font)                                                                               \
  X(StoreImgTxtFont)                                                                               \
  X(StoreImgTxt2Font)                                                                              \
  X(StoreBackclothTitleFont)                                                                       \
  X(StoreBackclothTextFont)                                                                        \
  X(StoreBackclothText2Font)                                                                       \
  X(StoreBackclothText3Font)                                                                       \
  X(StoreUninstallerFont)                                                                          \
  X(StoreOutputPath)                                                                               \
  X(StoreOutputPathSplit)                                                                          \
  X(StoreOutputPathCD)                                                                             \
  X(StoreOutputPathExtMain)                                                                        \
  X(StoreOutputPathExtExtra)                                                                       \
  X(StoreCompression)                                                                              \
  X(StoreDiskSize)                                                                                 \
  X(Store3264Mode)                                                                                 \
  X(StorePerMachineMode)                                                                           \
  X(StoreCommonFoldersCheck)                                                                       \
  X(StoreCopyrightMode)                                                                            \
  X(StoreCustomUninstall)                                                                          \
  X(StorePackageScope)                                                                             \
  X(StorePackageType)                                                                              \
  X(StoreUserFieldCaption)                                                                         \
  X(StoreUserFieldInit)                                                                            \
  X(StoreIntroFieldCaption)                                                                        \
  X(StoreIntroFieldInit)                                                                           \
  X(StoreOption1Caption)                                                                           \
  X(StoreOption2Caption)                                                                           \
  X(StoreOption3Caption)                                                                           \
  X(StoreOption1Image)                                                                             \
  X(StoreOption2Image)                                                                             \
  X(StoreOption3Image)                                                                             \
  X(StoreSelection1Caption)                                                                        \
  X(StoreSelection2Caption)                                                                        \
  X(StoreSelection3Caption)                                                                        \
  X(StoreSelection1Image)                                                                          \
  X(StoreSelection2Image)                                                                          \
  X(StoreSelection3Image)                                                                          \
  X(StoreSetupTypeCaption)                                                                         \
  X(StoreSetupTypeList)                                                                            \
  X(StoreGroupCaption)                                                                             \
  X(StoreGroupList)                                                                                \
  X(StoreGroupDesc)                                                                                \
  X(StoreVersionMessage)                                                                           \
  X(StoreVersionBGroups)                                                                           \
  X(StoreVersionCGroups)                                                                           \
  X(StoreVersionCondition)                                                                         \
  X(StoreOption1Condition)                                                                         \
  X(StoreOption2Condition)                                                                         \
  X(StoreOption3Condition)                                                                         \
  X(StoreSelection1Condition)                                                                      \
  X(StoreSelection2Condition)                                                                      \
  X(StoreSelection3Condition)                                                                      \
  X(StoreOption1OsVersions)                                                                        \
  X(StoreOption2OsVersions)                                                                        \
  X(StoreOption3OsVersions)                                                                        \
  X(StoreSelection1OsVersions)                                                                     \
  X(StoreSelection2OsVersions)                                                                     \
  X(StoreSelection3OsVersions)                                                                     \
  X(StoreSupportDllDesc)                                                                           \
  X(StoreSupportDllProcName)                                                                       \
  X(StoreItemDialogSlot)

// Update routines: refresh what depends on a value without storing.
#define ZUD_GRID_UPDATE_ROUTINES(X)                                                                \
  X(UpdatePerMachineRows)                                                                          \
  X(UpdateCopyrightPageRows)

// Cell initialisers: run once on the new control (ranges, item lists,
// click handlers, enabling).
#define ZUD_GRID_INIT_ROUTINES(X)                                                                  \
  X(InitHelpHeader)                                                                                \
  X(InitSpinFormWidth)                                                                             \
  X(InitSpinFormHeight)                                                                            \
  X(InitSpin0To10000)                                                                              \
  X(InitSpinFontSize)                                                                              \
  X(InitSpin0To300)                                                                                \
  X(InitSpin0To1000)                                                                               \
  X(InitSpinPercent)                                                                               \
  X(InitSpinZoom)                                                                                  \
  X(InitNewOutputFile)                                                                             \
  X(InitChooseIcon0)                                                                               \
  X(InitRemoveIcon0)                                                                               \
  X(InitChooseIcon1)                                                                               \
  X(InitRemoveIcon1)                                                                               \
  X(InitBackgroundButton)                                                                          \
  X(InitBuildCommand)                                                                              \
  X(InitClearBuildEvent)                                                                           \
  X(InitEnableWithUserFields)                                                                      \
  X(InitEnableWithIntroFields)                                                                     \
  X(InitEnableWithOption1)                                                                         \
  X(InitEnableWithOption2)                                                                         \
  X(InitEnableWithOption3)                                                                         \
  X(InitEnableWithSelection1)                                                                      \
  X(InitEnableWithSelection2)                                                                      \
  X(InitEnableWithSelection3)                                                                      \
  X(InitEnableWithSupportDll)                                                                      \
  X(InitCompressionItems)                                                                          \
  X(InitDiskSizeItems)                                                                             \
  X(InitImageSourceItems)                                                                          \
  X(InitIconPreview0)                                                                              \
  X(InitIconPreview1)

enum class TGridLoadRoutine : int32_t { None = 0, ZUD_GRID_LOAD_ROUTINES(ZUD_GRID_ENUM_ITEM) Count };
enum class TGridStoreRoutine : int32_t {
  None = 0,
  ZUD_GRID_STORE_ROUTINES(ZUD_GRID_ENUM_ITEM) Count
};
enum class TGridUpdateRoutine : int32_t {
  None = 0,
  ZUD_GRID_UPDATE_ROUTINES(ZUD_GRID_ENUM_ITEM) Count
};
enum class TGridInitRoutine : int32_t { None = 0, ZUD_GRID_INIT_ROUTINES(ZUD_GRID_ENUM_ITEM) Count };

// Popup menus a cell can name; the form that owns the menus registers them.
#define ZUD_GRID_POPUP_MENUS(X)                                                                    \
  X(GuidMenu)                                                                                      \
  X(VariablesMenu)                                                                                 \
  X(TextEditMenu)
enum class TGridPopupMenu : int32_t { None = 0, ZUD_GRID_POPUP_MENUS(ZUD_GRID_ENUM_ITEM) Count };
#undef ZUD_GRID_ENUM_ITEM

// ======================================================================
// Records
// ======================================================================

struct TObjsRows;
struct TObjsRowGroup;
struct TObjsRow;
struct TInObj;
struct TCellKeyBinding;

// Converters of the settings enumerations (UZUD_181_Utils_enums.h).
using TGridTextToValue = int32_t (*)(const Str& Text, int32_t Default);
using TGridValueToText = void (*)(int32_t Value, Str& Text);

// A binding's key and sub-key: a text variable; for the window-size button
// the Width and Height bindings of its row.
union TGridKeyRef {
  const Str* Var;
  TCellKeyBinding* Binding;
  constexpr TGridKeyRef(const Str* V = nullptr) : Var(V) {}
  constexpr TGridKeyRef(TCellKeyBinding* B) : Binding(B) {}
};

// How a cell's value is loaded and stored. Where the value lives follows
// from the routine pair: a sectioned key is an installer text (per language
// or neutral), with a sub-key a sub-key of its visual property; a key
// without a section is a project setting.
struct TCellKeyBinding {
  TGridLoadRoutine OnLoad = TGridLoadRoutine::None;
  TGridStoreRoutine OnStore = TGridStoreRoutine::None;
  TGridTextToValue TextToValue = nullptr;
  TGridValueToText ValueToText = nullptr;
  TGridUpdateRoutine OnUpdate = TGridUpdateRoutine::None;
  int32_t* LoadLock = nullptr;  // load skipped while *LoadLock != 0
  int32_t* StoreLock = nullptr; // store skipped while *StoreLock != 0
  void* LanguageTabs = nullptr; // optional language tab strip (run time)
  void* Companion = nullptr;    // optional second control (run time)
  int32_t LinkedCell = 0;       // LinkBits of the cell reloaded after a store
  TGridKeyRef KeyRef{};
  TGridKeyRef SubKeyRef{};
  const Str* FallbackSubKeyRef = nullptr;
  const Str* SectionRef = nullptr; // null: an unsectioned project setting
  void* Target = nullptr;          // a variable edited directly (thumbnails)
  int32_t Default = 0;
  int32_t Scratch = 0;      // run time
  TInObj* Cell = nullptr;   // run time
  uint32_t Options = 0;     // bit 31: reload the cell before this one
};

// One cell: one control in a row.
struct TInObj {
  TGridControlKind ControlClass = TGridControlKind::None;
  Str Name;
  Str Caption;              // given to the new control once
  const Str* TextRef = nullptr; // its current text given at every build
  void* Control = nullptr;    // run time
  int32_t Width = 0;          // 0: the kind's own size
  int32_t Height = 0;
  TGridInitRoutine OnInit = TGridInitRoutine::None;
  TGridPopupMenu PopupMenu = TGridPopupMenu::None;
  int32_t Layout = 0; // placement flags (0x1 bottom ... 0x800 overlap)
  int32_t FontSource = 0;
  int32_t State = 0; // run time
  int32_t Column = 0; // 0 value column, 1 grid column 2, 2 column 1, 3 column 0
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t WidthAdjust = 0;
  int32_t HeightAdjust = 0;
  int32_t GrowExtra = 0;
  int32_t LinkBits = 0; // one bit naming the cell within its grid
  int32_t CellId = 0;   // run time
  TCellKeyBinding* Binding = nullptr;
};

// Row flags.
constexpr int32_t orResizable = 0x1;
constexpr int32_t orStretch = 0x2;
constexpr int32_t orHidden = 0x4;

// One row.
struct TObjsRow {
  int32_t State = 0; // run time
  int32_t Flags = 0;
  int32_t AltFlags = 0;
  Str Caption;
  int32_t CaptionMarginX = 0;
  int32_t CaptionMarginY = 0;
  int32_t CaptionFormat = 0;
  int32_t CaptionColor = 0;
  int32_t CellCount = 0;
  int32_t* HeightRef = nullptr; // run time
  int32_t Height = 0;
  int32_t MinHeight = 0;
  int32_t MaxHeight = 0;
  int32_t AltHeight = 0;
  int32_t Color = 0;
  int32_t BottomLineColor = 0;
  int32_t LeftLineColor = 0;
  int32_t RightLineColor = 0;
  int32_t GripColumn = 0;
  int32_t TabKey = 0;
  int32_t TabNumber = 0;   // run time
  int32_t TabPosition = 0; // run time
  uint8_t TabContinued = 0; // run time
  TInObj* Cells = nullptr;
};

// Group flags.
constexpr int32_t ogCollapsible = 0x1;
constexpr int32_t ogExpanded = 0x2;
constexpr int32_t ogLinked = 0x10;
constexpr int32_t ogReturnLink = 0x20;
constexpr int32_t ogSingleSwitch = 0x100;
constexpr int32_t ogSelectedSingle = 0x200;
constexpr int32_t ogAlwaysShown = 0x400;
constexpr int32_t ogTabbed = 0x800;
constexpr int32_t ogCaptionSpans = 0x1000;

using TGridTabSelected = void (*)(void* TabControl, int32_t TabIndex);

// One captioned block of rows.
struct TObjsRowGroup {
  int32_t Flags = 0;
  int32_t TabIndex = 0;
  int32_t TabRowCount = 0;   // run time
  int32_t ShownRowCount = 0; // run time
  int32_t TabFirstRow = 0;   // run time
  int32_t TabLastRow = 0;    // run time
  Str Caption;
  Str BackCaption; // run time
  int32_t CaptionMarginX = 0;
  int32_t CaptionMarginY = 0;
  int32_t CaptionFormat = 0;
  int32_t CaptionColor = 0;
  Str SelCaption;
  int32_t SelMarginX = 0;
  int32_t SelMarginY = 0;
  int32_t SelFormat = 0;
  int32_t SelColor = 0;
  int32_t RowCount = 0;
  int32_t TabLimit = 0;
  int32_t Color = 0;
  int32_t LinkIndex = 0;
  TObjsRowGroup* SourceGroup = nullptr; // run time
  TObjsRow* SourceRows = nullptr;       // run time
  TObjsRow* Rows = nullptr;
  int32_t AltRowCount = 0;
  int32_t AltTabLimit = 0;
  TObjsRow* AltRows = nullptr;
  TObjsRows* Linked = nullptr; // set by InitGridsGlobal
  void* ExpandButton = nullptr; // run time
  void* SwitchButton = nullptr; // run time
  void* TabControl = nullptr;   // run time
  TGridTabSelected OnTabSelected = nullptr;
};

// Limits of the model.
constexpr int32_t GridMaxGroups = 13;
constexpr int32_t GridMaxRows = 16;
constexpr int32_t GridMaxCells = 16;

// One grid.
struct TObjsRows {
  int32_t GroupCount = 0;
  TObjsRows* Source = nullptr; // run time
  int32_t OnlyGroup = 0;
  int32_t LinkIndex = 0; // run time
  Str Text;
  int32_t ColWidths[3] = {-1, -1, -1}; // -1 hides the column
  TObjsRowGroup* Groups[GridMaxGroups] = {};
};

// ======================================================================
// Shared variables the bindings point at
// ======================================================================

// The section of the page, dialog or form selected in the main window's
// tree; the main window writes it.
extern Str SelectedPageSection;

// The grid engine's change lock: while it is not 0 no cell stores (the
// engine raises it while it refreshes). Every binding points at it.
extern int32_t GridChangeLock;

// Keys composed at run time by the row routines before they load or store.
extern Str GridKeyUserFieldCaption;  // CPTN of the selected user field
extern Str GridKeyUserFieldInit;     // INIT of the selected user field
extern Str GridKeyIntroFieldCaption; // the same for the intro page's fields
extern Str GridKeyIntroFieldInit;
extern Str GridKeyOption1Caption; // CPTN and IMG of the selected option
extern Str GridKeyOption1Image;
extern Str GridKeyOption2Caption;
extern Str GridKeyOption2Image;
extern Str GridKeyOption3Caption;
extern Str GridKeyOption3Image;
extern Str GridKeySelection1Caption; // CPTN and IMG of the selected selection
extern Str GridKeySelection1Image;
extern Str GridKeySelection2Caption;
extern Str GridKeySelection2Image;
extern Str GridKeySelection3Caption;
extern Str GridKeySelection3Image;
extern Str GridKeySetupTypeCaption; // CPTN and LIST of the selected setup type
extern Str GridKeySetupTypeList;
extern Str GridKeyGroupCaption; // CPTN, LIST and DESC of the selected group
extern Str GridKeyGroupList;
extern Str GridKeyGroupDesc;
extern Str GridKeyUninstallPage;     // the text key named like the uninstaller page
extern Str GridKeyVersionMessage;    // fields of the selected updating version
extern Str GridKeyVersionBGroups;
extern Str GridKeyVersionCGroups;
extern Str GridKeyVersionCondition;

constexpr int32_t GridRunTimeKeyCount = 26;
// The 26 variables above, in that order.
extern Str* const GridRunTimeKeys[GridRunTimeKeyCount];

// ======================================================================
// The definitions
// ======================================================================

// Lookup lists, indexed by the page number the main window keeps for the
// selected tree node; a null entry attaches no rows.
constexpr int32_t BasicsGridCount = 31;
constexpr int32_t ProductGridCount = 6;
constexpr int32_t FormGridCount = 2;
constexpr int32_t PageGridCount = 19;
constexpr int32_t UninstallerGridCount = 12;
constexpr int32_t DialogGridCount = 21;
extern TObjsRows* const BasicsGridRows[BasicsGridCount];
extern TObjsRows* const ProductGridRows[ProductGridCount];
extern TObjsRows* const FormGridRows[FormGridCount];
extern TObjsRows* const PageGridRows[PageGridCount];
extern TObjsRows* const UninstallerGridRows[UninstallerGridCount];
extern TObjsRows* const DialogGridRows[DialogGridCount];

// Grids reached only through a group's Linked.
extern TObjsRows FormGeneralGrid;         // FORM_GENERAL
extern TObjsRows FormTitleGrid;           // TITLE_DEF of the form
extern TObjsRows FormButtonsGrid;         // BUTTONS_DEF
extern TObjsRows FormFormBackgroundGrid;  // FORMBACKGROUND_DEF of the form
extern TObjsRows FormBackgroundGrid;      // BACKGROUND_DEF of the form
extern TObjsRows FormBannerGrid;          // BANNER_DEF of the form
extern TObjsRows EmbeddedFontsGrid;       // the embedded fonts of the form
extern TObjsRows PageOnConditionGrid;     // ONPAGECONDITION
extern TObjsRows PageNextConditionGrid;   // NEXTPAGECONDITION
extern TObjsRows PageTitleGrid;           // TITLE_DEF of the pages
extern TObjsRows PageFormBackgroundGrid;  // FORMBACKGROUND_DEF of the pages
extern TObjsRows PageBackgroundGrid;      // BACKGROUND_DEF of the pages
extern TObjsRows PageBannerGrid;          // BANNER_DEF of the pages
extern TObjsRows IntroInputFieldsGrid;    // INPUTFIELDS_INTRO of the intro page
extern TObjsRows UserInputFieldsGrid;     // INPUTFIELDS_INTRO of the user page
extern TObjsRows Selection1Grid;          // SELECTION of the three selection pages
extern TObjsRows Selection2Grid;
extern TObjsRows Selection3Grid;
extern TObjsRows Option1Grid; // OPTIONS of the three option pages
extern TObjsRows Option2Grid;
extern TObjsRows Option3Grid;
extern TObjsRows BackclothTitleGrid; // BACKCLOTHTITLE_DEF
extern TObjsRows BackclothText1Grid; // BACKCLOTHTEXT1_DEF ...
extern TObjsRows BackclothText2Grid;
extern TObjsRows BackclothText3Grid;

// Every definition once: the six lists' entries (without repeats) and the
// linked grids.
int32_t GetAllGridDefinitions(TObjsRows** Out, int32_t Capacity);

// ======================================================================
// Start-up and shutdown
// ======================================================================

// Stores the links between definitions. Run once at start-up, before any
// grid is shown; running it again changes nothing.
void InitGridsGlobal();
// Releases the texts of SelectedPageSection and the run-time key variables
// and clears the links (the definitions' own texts are constants).
void FinalizeGridsGlobal();

// ======================================================================
// Routine registry
// ======================================================================

using TGridLoadProc = std::function<void(void* Control, TCellKeyBinding& Binding)>;
using TGridStoreProc =
    std::function<void(void* Control, TCellKeyBinding& Binding, int32_t Request)>;
using TGridUpdateProc = std::function<void(void* Control, TCellKeyBinding& Binding)>;
using TGridInitProc = std::function<void(void* Control, TInObj& Cell)>;

// The property grid registers its routines at start-up; registering an
// empty function removes one.
void RegisterGridLoadRoutine(TGridLoadRoutine Id, TGridLoadProc Proc);
void RegisterGridStoreRoutine(TGridStoreRoutine Id, TGridStoreProc Proc);
void RegisterGridUpdateRoutine(TGridUpdateRoutine Id, TGridUpdateProc Proc);
void RegisterGridInitRoutine(TGridInitRoutine Id, TGridInitProc Proc);

// Run the named routine; false (and nothing done) when the id is None or
// nothing is registered for it.
bool RunGridLoadRoutine(TGridLoadRoutine Id, void* Control, TCellKeyBinding& Binding);
bool RunGridStoreRoutine(TGridStoreRoutine Id, void* Control, TCellKeyBinding& Binding,
                         int32_t Request);
bool RunGridUpdateRoutine(TGridUpdateRoutine Id, void* Control, TCellKeyBinding& Binding);
bool RunGridInitRoutine(TGridInitRoutine Id, void* Control, TInObj& Cell);
