/*
 * Carries font settings between TFont objects, the description routines that read and write stored
 * keys, and the controls that show them. Routines that change a TFont mostly turn it into a
 * TFontDescription, run the description overload of the same name and write back the differences;
 * those that only read a font skip the last step. Controls first go to the hooks in
 * ControlServices, and their own font is used when no hook takes the call. The charset part asks
 * GDI which probed charsets a typeface really has, turns the codes into names for lists and the
 * combo, and stores the chosen name back as a code.
 */
#include "ui/controls/UZUD_181_Utils_fontsvcl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "fonts/FontUtEx.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/vcl/Dialogs.h"

// ---- TFont and descriptions ----

void FontToDescription(TFont& Font, TFontDescription& Description) {
  Description.Name = Font.Name();
  Description.Charset = Font.Charset();
  Description.Size = Font.Size();
  Description.Style = static_cast<int32_t>(Font.Style() & 0xF);
  // A system colour is resolved to its RGB value here, so the description no longer tells that it
  // was a system colour.
  Description.Color = static_cast<int32_t>(ColorToRGB(Font.Color()));
}

// Font is described afresh and compared field by field. A font with a system colour therefore
// keeps it as long as the description holds the same RGB value.
void DescriptionToFont(const TFontDescription& Description, TFont& Font) {
  TFontDescription Now;
  FontToDescription(Font, Now);
  if (Description.Name != Now.Name) Font.SetName(Description.Name);
  if (Description.Charset != Now.Charset) Font.SetCharset(Description.Charset);
  if (Description.Size != Now.Size) Font.SetSize(Description.Size);
  if (Description.Style != Now.Style) Font.SetStyle(static_cast<TFontStyles>(Description.Style));
  if (Description.Color != Now.Color) Font.SetColor(Description.Color);
}

namespace {

// Runs a routine of the description layer on a TFont.
template <class F> bool OnDescription(TFont& Font, F Routine) {
  // The description is written back even when Routine returns false, so whatever a failing routine
  // has already changed in D still reaches the font.
  TFontDescription D;
  FontToDescription(Font, D);
  const bool Result = Routine(D);
  DescriptionToFont(D, Font);
  return Result;
}

} // namespace

void SetDefaultFont(TFont& Font) {
  OnDescription(Font, [](TFontDescription& D) {
    SetDefaultFont(D);
    return true;
  });
}

bool ApplyFontSpec(TFont& Font, const Str& Spec) {
  // D is a TFontDescription, so this picks the description overload and does not call itself. The
  // other wrappers rely on the same thing.
  return OnDescription(Font, [&](TFontDescription& D) { return ApplyFontSpec(D, Spec); });
}

void FontToSpec(TFont& Font, Str& Spec) {
  TFontDescription D;
  FontToDescription(Font, D);
  FontToSpec(D, Spec);
}

bool LoadFontFromKey(TFont& Font, const Str& Section, const Str& Key, uint32_t Flags,
                     const Str& Language) {
  return OnDescription(
      Font, [&](TFontDescription& D) { return LoadFontFromKey(D, Section, Key, Flags, Language); });
}

bool LoadKeyFont(TFont& Font, const Str& Section, const Str& Key, uint32_t Flags,
                 const Str& Language) {
  return OnDescription(
      Font, [&](TFontDescription& D) { return LoadKeyFont(D, Section, Key, Flags, Language); });
}

bool LoadKeyFontFallback(TFont& Font, const Str& Section, const Str& Key, uint32_t Flags,
                         const Str& Language) {
  return OnDescription(Font, [&](TFontDescription& D) {
    return LoadKeyFontFallback(D, Section, Key, Flags, Language);
  });
}

void StoreFontToKey(TFont& Font, const Str& Section, const Str& Key, uint32_t Flags,
                    const Str& Language) {
  TFontDescription D;
  FontToDescription(Font, D);
  StoreFontToKey(D, Section, Key, Flags, Language);
}

COLORREF ChooseKeyFont(const Str& Section, const Str& Key, const Str& Language, uint32_t Flags) {
  // Own stays empty when the shared dialog exists; only a dialog made here is freed on return.
  std::unique_ptr<TFontDialog> Own;
  TFontDialog* Dialog = ControlServices.FontDialog;
  if (!Dialog) {
    Own = std::make_unique<TFontDialog>(nullptr);
    Dialog = Own.get();
  }
  // The result is ignored: the dialog opens even if no stored font was found.
  LoadKeyFontFallback(Dialog->Font, Section, Key, Flags, Language);
  if (Dialog->Execute()) StoreFontToKey(Dialog->Font, Section, Key, Flags, Language);
  // Cancelling stores nothing but still returns a colour, so the caller cannot tell the two apart
  // by the result.
  return ColorToRGB(Dialog->Font.Color());
}

COLORREF ChooseVisualFont(const Str& Section, const Str& Name, const Str& Language,
                          uint32_t Flags) {
  return ChooseKeyFont(Section, MakeVisualKey(Name), Language, Flags);
}

// ---- Controls and forms ----

void GetControlFontInfo(TControl* Control, TFontNameCharsetInfo& Info) {
  // Cleared first, so a null control yields the default info and not the caller's old values.
  Info = TFontNameCharsetInfo();
  if (!Control) return;
  if (ControlServices.GetFontControlInfo && ControlServices.GetFontControlInfo(Control, Info))
    return;
  TFont& F = Control->Font();
  Info.Charset = F.Charset();
  Info.Name = F.Name();
  Info.Size = F.Size();
  Info.Style = static_cast<int32_t>(F.Style() & 0xF);
}

void ApplyFontCharset(TControl* Control, const TFontNameCharsetInfo& Info) {
  if (!Control) return;
  if (ControlServices.SetFontControlInfo && ControlServices.SetFontControlInfo(Control, Info))
    return;
  TFont& F = Control->Font();
  // The charset is set even when the name is empty; the typeface then stays. Size and style in
  // Info are not used on this path.
  F.SetCharset(static_cast<uint8_t>(Info.Charset & 0xFF));
  if (Info.Name.Empty()) return;
  Str Name = Info.Name;
  // Edits show text the user types: the raster face has too few sizes.
  bool IsEdit = dynamic_cast<TCustomEdit*>(Control) != nullptr;
  // Rich edits need not descend from TCustomEdit, so the window class decides. Eight characters
  // are compared in either case, so "RichEdit20A" counts. Without a window such a control is not
  // recognised.
  if (!IsEdit && Control->WindowHandle()) {
    char Class[32] = {};
    GetClassNameA(Control->WindowHandle(), Class, sizeof Class);
    IsEdit = _strnicmp(Class, "RichEdit", 8) == 0;
  }
  if (IsEdit && SameStr(Name, Str("Small fonts"))) Name = Str("Tahoma");
  F.SetName(Name);
}

namespace {

void SetHeightDeep(TControl* Control, int32_t Height) {
  if (Control->Font().Height() != Height) Control->Font().SetHeight(Height);
  if (auto* W = dynamic_cast<TWinControl*>(Control))
    for (int32_t I = 0; I < W->ControlCount(); ++I) SetHeightDeep(W->Controls(I), Height);
}

} // namespace

void SetFormFontHeight(TForm* Form) {
  if (Form) SetHeightDeep(Form, ScaleByScreenFactor(-11));
}

void FormatFontDescription(TFont& Font, const Str& Format, Str& Text) {
  // A raster font has no outline metrics and so no full name.
  Str FullName;
  if (HDC DC = CreateCompatibleDC(nullptr)) {
    HGDIOBJ Old = SelectObject(DC, Font.Handle());
    // Called without a buffer, this returns the bytes needed, including the strings stored behind
    // the structure, or 0 if there are no outline metrics.
    const UINT Size = GetOutlineTextMetricsA(DC, 0, nullptr);
    if (Size >= sizeof(OUTLINETEXTMETRICA)) {
      std::vector<char> Buf(Size);
      auto* M = reinterpret_cast<OUTLINETEXTMETRICA*>(Buf.data());
      if (GetOutlineTextMetricsA(DC, Size, M)) {
        // Although declared as a pointer, otmpFullName holds a byte offset from the start of the
        // structure. It is checked against Size, and strnlen stops at the buffer's end.
        const size_t At = reinterpret_cast<size_t>(M->otmpFullName);
        if (At > 0 && At < Size) {
          const char* P = Buf.data() + At;
          FullName = Str(std::string_view(P, strnlen(P, Size - At)));
        }
      }
    }
    // The font handle belongs to Font, so it is only deselected and not deleted.
    SelectObject(DC, Old);
    DeleteDC(DC);
  }
  Str Style;
  FontStyleText(static_cast<int32_t>(Font.Style()), Style);
  FormatArgs(Format, {Font.Name(), FullName, Font.Size(), Style}, Text);
}

// ---- Charsets of a typeface ----

int32_t ListFontCharsets(const Str& Typeface, uint8_t* Codes, int32_t Count) {
  // LF_FACESIZE includes the closing zero. A longer name would be cut in the LOGFONT and could not
  // match the face compared below.
  if (!Codes || Count <= 0 || Typeface.Empty() || Typeface.Length() >= LF_FACESIZE) return 0;
  HDC DC = CreateCompatibleDC(nullptr);
  if (!DC) return 0;
  int32_t Found = 0;
  const int32_t N = std::min(Count, ProbedCharsetCount);
  for (int32_t I = 0; I < N; ++I) {
    const uint8_t Charset = ProbedCharsets[I];
    LOGFONTA L{};
    L.lfHeight = -12;
    L.lfCharSet = Charset;
    lstrcpynA(L.lfFaceName, Typeface.c_str(), LF_FACESIZE);
    HFONT F = CreateFontIndirectA(&L);
    if (!F) continue;
    HGDIOBJ Old = SelectObject(DC, F);
    char Face[LF_FACESIZE] = {};
    // GDI substitutes another font when it cannot meet a request, so creation alone proves
    // nothing. If 204 is asked for and the DC reports charset 0 or another face, 204 is not
    // listed.
    GetTextFaceA(DC, LF_FACESIZE, Face);
    const int Got = GetTextCharset(DC);
    // The font must leave the DC before DeleteObject, which fails on a selected font.
    SelectObject(DC, Old);
    DeleteObject(F);
    if (Got == Charset && lstrcmpiA(Face, Typeface.c_str()) == 0) Codes[Found++] = Charset;
  }
  DeleteDC(DC);
  return Found;
}

namespace {

std::vector<std::string> CharsetNameList(const Str& Typeface) {
  uint8_t Codes[ProbedCharsetCount];
  const int32_t N = ListFontCharsets(Typeface, Codes, ProbedCharsetCount);
  std::vector<std::string> Names;
  for (int32_t I = 0; I < N; ++I) {
    Str Name;
    CharsetName(Codes[I], Name);
    TrimBlanks(Name);
    if (Name.Empty()) continue;
    const std::string S(Name.View());
    // Codes that share a name give one entry.
    if (std::find(Names.begin(), Names.end(), S) == Names.end()) Names.push_back(S);
  }
  std::sort(Names.begin(), Names.end(), [](const std::string& A, const std::string& B) {
    return lstrcmpiA(A.c_str(), B.c_str()) < 0;
  });
  return Names;
}

// The delimiter stands only between names: "A" and "B" with CR LF give "A\r\nB", and an empty list
// gives an empty text.
Str JoinNames(const std::vector<std::string>& Names, const Str& Delimiter) {
  std::string Out;
  for (size_t I = 0; I < Names.size(); ++I) {
    if (I) Out += Delimiter.View();
    Out += Names[I];
  }
  return Str(std::string_view(Out));
}

} // namespace

void FontCharsetNames(const Str& Typeface, const TTknInfo& TokenSyntax, bool AddDefault,
                      Str& List) {
  std::vector<std::string> Names = CharsetNameList(Typeface);
  // Added after the sort, so it stays last, and it is there even for a typeface with no charset
  // found.
  if (AddDefault) Names.push_back("DEFAULT");
  List = JoinNames(Names, TokenSyntax.Delimiter);
}

void GetFaceCharsetLines(const Str& Typeface, Str& List) {
  std::vector<std::string> Names = CharsetNameList(Typeface);
  Names.push_back("DEFAULT");
  List = JoinNames(Names, Str("\r\n"));
}

void FillCharsetCombo(const Str& Section, const Str& Key, const Str& Language, TComboBox* Combo) {
  if (!Combo) return;
  TFontNameCharsetInfo Info;
  GetFontNameCharsetInfo(Section, Key, Language, Info, true);
  Str Lines;
  GetFaceCharsetLines(Info.Name, Lines);
  // The items must be in place before the selection, whose index is looked up among them.
  Combo->Items().SetText(Lines);
  Str Name;
  CharsetName(Info.Charset, Name);
  // CharsetNameList trims its names too; without the same trimming here the lookup could miss.
  TrimBlanks(Name);
  Combo->SetItemIndex(Name.Empty() ? -1 : Combo->Items().IndexOf(Name));
}

void StoreCharsetFromCombo(const Str& Section, const Str& Key, const Str& Language,
                           TComboBox* Combo) {
  // With nothing selected the stored charset stays as it is.
  if (!Combo || Combo->ItemIndex() < 0) return;
  const Str Name = Combo->Items()[Combo->ItemIndex()];
  // Only names of the table count: an unknown text stores nothing.
  bool Known = false;
  for (const TCharsetNameEntry& E : CharsetNameEntries) Known = Known || SameStr(Name, Str(E.Name));
  if (!Known) return;
  SetFontCharset(Section, Key, Language, true, CharsetByName(Name));
}
