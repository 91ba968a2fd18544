/*
 * Turns the rows of a folder table into a tree definition table, optionally with item leaves below
 * the folders, and shows it in a bound tree. Folder references are expanded, the rows filtered,
 * sorted by path and given a parent, and missing folders in between are added to the folder table
 * itself. The functions that show the result put the new table in its slot and refresh the tree
 * before they delete the old one. Example folders found on disk are appended to a gallery table,
 * and two helpers read or set the selected node by its folder key.
 */
#include "ui/main/navigation/UZUD_181_FolderTrees.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "sys/FilesUt.h"
#include "ui/main/items/UZUD_181_FolderTree.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/vcl/TreeNT.h"

// Read while rows are filled, so it has to be set before a build. Without SystemIcons the rows
// fall back to the plain folder icon where the shell's icon would be used.
TFolderTreeIcons FolderTreeIcons;

namespace {

// Stands between the title, the name and the description in a row's caption; empty parts get no
// separator.
constexpr char CaptionSep = '\xA7';

// Upper case by the system's ANSI rules. The result serves for comparing, sorting and as a map
// key; what is stored or shown keeps its own case.
std::string Fold(std::string_view S) {
  std::string K(S);
  if (!K.empty()) CharUpperBuffA(K.data(), static_cast<DWORD>(K.size()));
  return K;
}

// The elements of a path (root first), empty ones dropped.
std::vector<std::string> SplitLevels(std::string_view P) {
  std::vector<std::string> L;
  size_t From = 0;
  // Runs one step past the end so that the last element is taken without a separator behind it:
  // "C:\A//B\" gives "C:", "A" and "B".
  for (size_t I = 0; I <= P.size(); ++I)
    if (I == P.size() || P[I] == '\\' || P[I] == '/') {
      if (I > From) L.emplace_back(P.substr(From, I - From));
      From = I + 1;
    }
  return L;
}

Str JoinLevels(const std::vector<std::string>& L, size_t Count) {
  std::string S;
  for (size_t I = 0; I < Count && I < L.size(); ++I) {
    if (I) S += '\\';
    S += L[I];
  }
  return Str(S);
}

bool StartsWithCi(const Str& Text, const Str& Head) {
  // The length test comes first, so the cut below is a full head's length.
  return Text.Length() >= Head.Length() &&
         Fold(Text.View().substr(0, size_t(Head.Length()))) == Fold(Head.View());
}

bool IsCommonFolder(const Str& Path) {
  // While no delimiter is set, no path counts as common: ffPrivate then drops nothing here and
  // ffCommon drops every row.
  return !VarOpenDelimiter.Empty() && StartsWithCi(Path, VarOpenDelimiter + "@COMMON_");
}

int32_t Col(const TMainStream_Info& T, const char* Name) {
  return T.Stream ? T.Stream->FieldIndexByName(Str(Name)) : -1;
}

Str Cell(const TMainStream_Info& T, int32_t F, int32_t R) {
  // A missing column reads as empty text, so callers need no test for optional fields.
  return F >= 0 ? T.Stream->GetString(F, R) : Str();
}

// A folder path as a lookup key: either case, one kind of separator, no
// trailing one.
std::string PathKey(const Str& Path) {
  // For example, "c:/Proj/" and "C:\proj" both become "C:\PROJ".
  std::string K = Fold(Path.View());
  for (char& C : K)
    if (C == '/') C = '\\';
  while (!K.empty() && K.back() == '\\') K.pop_back();
  return K;
}

// The shell's small icon of a folder path (no disk access), -1: none.
int32_t ShellFolderIcon(const Str& Path) {
  SHFILEINFOA Info{};
  // With SHGFI_USEFILEATTRIBUTES the shell goes by the attribute passed in, so a folder that does
  // not exist on this machine gets an icon too.
  const DWORD_PTR H =
      SHGetFileInfoA(Path.c_str(), FILE_ATTRIBUTE_DIRECTORY, &Info, sizeof Info,
                     SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
  return H ? Info.iIcon : -1;
}

// The named folders of a table, read once per build: ExpandFolderPath
// reads the table again for every path, which makes a build of n folders
// cost n times n.
class TNamedFolders {
public:
  TNamedFolders(const TMainStream_Info& T, int32_t FName, int32_t FValue) {
    if (!T.Stream || FName < 0 || FValue < 0) return;
    for (int32_t R = 0, N = T.Stream->RowCount(); R < N; ++R) {
      const Str Name = T.Stream->GetString(FName, R);
      // Of two folders whose names differ only in case, the first one in the table counts, as
      // emplace keeps an existing entry.
      if (!Name.Empty()) FMap.emplace(Fold(Name.View()), T.Stream->GetString(FValue, R));
    }
  }
  // Leading references replaced by their folders' paths (a loop of
  // references ends after 32 steps).
  Str Expand(const Str& Path) const {
    // With < and > as delimiters and a folder A of value "C:\Base", the path "<A>\Sub" becomes
    // "C:\Base\Sub". The value may itself begin with a reference, which the next step replaces.
    Str P = Path;
    const Str &Open = VarOpenDelimiter, &Close = VarCloseDelimiter;
    for (int32_t Depth = 0; Depth < 32 && !FMap.empty() && !Open.Empty() && !Close.Empty();
         ++Depth) {
      const std::string_view V = P.View();
      if (V.substr(0, size_t(Open.Length())) != Open.View()) break;
      const size_t End = V.find(Close.View(), size_t(Open.Length()));
      if (End == std::string_view::npos) break;
      auto It = FMap.find(Fold(V.substr(size_t(Open.Length()), End - size_t(Open.Length()))));
      // An unknown name or an empty value leaves the reference standing in the path.
      // IsCommonFolder relies on that, since it looks for the delimiter and name at the start of
      // the expanded path.
      if (It == FMap.end() || It->second.Empty()) break;
      // V looks into P, so the new text is put together completely before P is replaced.
      P = It->second + Str(V.substr(End + size_t(Close.Length())));
    }
    return P;
  }

private:
  std::unordered_map<std::string, Str> FMap;
};

// One folder on its way from the folder table to the tree table. Levels holds the elements of the
// resolved path and Folded the same elements for comparing; both are empty for a folder without a
// path.
struct TFolderRow {
  // The record in the folder table. It differs from the index in the collected rows as soon as the
  // filter drops a row.
  int32_t FolderRow = -1;
  Str Name, Written, Resolved, Desc;
  std::vector<std::string> Levels, Folded;
  int32_t Parent = -1; // record in the new table
  // Set on folders made during the build and on the row they were made for; both then show just
  // their last path element as title.
  bool UnderMade = false;
};

// Fills record R of T from F (Title the whole resolved path unless Short).
void FillRow(TMFldStream& T, int32_t R, const TFolderRow& F, const Str& Popup, bool Short) {
  int32_t Type = ftFolder;
  if (!F.Name.Empty()) Type |= ftNamed;
  if (F.Resolved.Empty()) Type |= ftNoPathText;
  // A folder without a path shows its name as title. The caption loop below skips that title,
  // because TitleL already brings the name.
  Str Title = F.Resolved.Empty() ? F.Name : F.Resolved;
  if (Short && !F.Levels.empty()) Title = Str(F.Levels.back());
  Str TitleR = F.Desc;
  // The last element decides whether the folder is a relative one; in that case a fixed text
  // replaces the row's own description.
  const int32_t Dots = F.Levels.empty() ? 0 : GetFolderVarId(Str(F.Levels.back()), 0);
  if (Dots == 13) {
    Type |= ftRelativeUpper;
    TitleR = Str("Relative upper folder");
  } else if (Dots == 14) {
    Type |= ftRelativeRoot;
    TitleR = Str("Relative root folder");
  }
  Str TitleL;
  if (!F.Name.Empty()) WrapInVariableDelimiters(F.Name, TitleL);
  // Icon: the root's folder variable, else the shell's icon of a real
  // folder path, else the plain folder.
  int32_t BGL = 0, BGR = FolderTreeIcons.FolderIcons;
  // The first element decides the icon, so folders below the same variable share it. BGL is the
  // image index and BGR the image list it belongs to. The two relative ids are left out and do not
  // select an image.
  const int32_t Var = F.Levels.empty() ? 0 : GetFolderVarId(Str(F.Levels.front()), 0);
  if (Var > 0 && Var != 13 && Var != 14) {
    BGL = Var;
  } else if (!F.Resolved.Empty() && HasPathRoot(F.Resolved, 0)) {
    const int32_t I = ShellFolderIcon(F.Resolved);
    if (I >= 0 && FolderTreeIcons.SystemIcons) {
      BGL = I;
      BGR = FolderTreeIcons.SystemIcons;
    }
  }
  T.SetInteger(tcType, R, Type);
  T.SetInteger(tcFGL, R, F.FolderRow);
  T.SetString(tcSection, R, F.Written);
  T.SetString(tcExtra, R, F.Resolved.Empty() ? F.Name : F.Resolved);
  T.SetString(tcTitle, R, Title);
  T.SetString(tcTitleL, R, TitleL);
  // The key by which items and the selection helpers find the folder: the delimited name if it has
  // one, else the path as written, not the expanded one.
  T.SetString(tcFolderZUD, R, TitleL.Empty() ? F.Written : TitleL);
  T.SetString(tcTitleR, R, TitleR);
  T.SetString(tcPopUp, R, Popup);
  T.SetInteger(tcFGR, R, static_cast<int32_t>(F.Levels.size()));
  // Ids start at 1, so that 0 in tcNodeRef can mean a root: record 4 has id 5.
  T.SetInteger(tcNodeId, R, R + 1);
  T.SetInteger(tcNodeMode, R, 0);
  T.SetInteger(tcBGL, R, BGL);
  T.SetInteger(tcBGR, R, BGR);
  std::string S;
  for (const Str* P : {&Title, &TitleL, &TitleR}) {
    if (P == &Title && (Type & ftNoPathText)) continue;
    if (P->Empty()) continue;
    if (!S.empty()) S += CaptionSep;
    S += P->View();
  }
  S += "     ";
  if (BGL) S += "     ";
  T.SetString(tcTreeS, R, Str(S));
}

// Rows of the folder table, linked into a hierarchy; intermediate folders
// appended to the folder table as they are made.
std::vector<TFolderRow> CollectFolders(TMainStream_Info& Folders, int32_t Filter,
                                       const Str& ExcludedBase) {
  std::vector<TFolderRow> Rows;
  if (!Folders.Stream) return Rows;
  const int32_t FName = Col(Folders, "Name"), FValue = Col(Folders, "Value"),
                FDesc = Col(Folders, "Desc");
  if (FValue < 0) return Rows;
  const TNamedFolders Names(Folders, FName, FValue);
  const Str Excluded = ExcludedBase.Empty() ? Str() : Names.Expand(ExcludedBase);
  // Taken before any folder is made, so records appended further down are not read as input.
  const int32_t Count = Folders.Stream->RowCount();
  Rows.reserve(size_t(Count));
  for (int32_t I = 0; I < Count; ++I) {
    TFolderRow F;
    F.FolderRow = I;
    F.Name = Cell(Folders, FName, I);
    F.Written = Cell(Folders, FValue, I);
    F.Desc = Cell(Folders, FDesc, I);
    F.Resolved = Names.Expand(F.Written);
    const Str& Key = F.Resolved.Empty() ? F.Written : F.Resolved;
    if (Filter == ffPrivate && IsCommonFolder(Key)) continue;
    if (Filter == ffCommon && !IsCommonFolder(Key)) continue;
    // Rows without a path pass this test, as there is nothing to compare with the excluded base.
    if (!Excluded.Empty() && !F.Resolved.Empty() && ComparePathPrefix(F.Resolved, Excluded, 0))
      continue;
    F.Levels = SplitLevels(F.Resolved.View());
    for (const auto& L : F.Levels) F.Folded.push_back(Fold(L));
    Rows.push_back(std::move(F));
  }
  // Sorted by path, element by element; ancestors come before their
  // folders, so the nearest one is found by looking up each head of the
  // path in an index of the rows seen (no scan back through the rows).
  std::vector<int32_t> Order(Rows.size());
  std::iota(Order.begin(), Order.end(), 0);
  // Comparing element by element keeps a folder's descendants right behind it. As plain strings
  // "C:\A B" would sort before "C:\A\B", because a space is less than a backslash. Equal paths
  // stay in table order.
  std::stable_sort(Order.begin(), Order.end(), [&](int32_t A, int32_t B) {
    return Rows[size_t(A)].Folded < Rows[size_t(B)].Folded;
  });
  std::unordered_map<std::string, int32_t> ByPath;
  ByPath.reserve(Rows.size() * 2);
  std::vector<std::string> Heads;
  const int32_t FNameIx = FName;
  // Folders made inside the loop are appended to Rows, which may move its elements, so rows are
  // reached by index and no reference is held across the loop. Order covers just the rows read
  // from the table.
  for (const int32_t Ix : Order) {
    const size_t N = Rows[size_t(Ix)].Folded.size();
    // Heads[K] is the folded path of the first K + 1 elements: for "C:\A\B" they are "C:", "C:\A"
    // and "C:\A\B".
    Heads.assign(N, std::string());
    for (size_t K = 0; K < N; ++K)
      Heads[K] = (K ? Heads[K - 1] + '\\' : std::string()) + Rows[size_t(Ix)].Folded[K];
    int32_t Ancestor = -1;
    size_t AncestorLevels = 0;
    // Tries the longest head first, so the nearest ancestor wins. Paths of one element or none
    // skip the loop and stay roots.
    for (size_t K = N > 0 ? N - 1 : 0; K >= 1 && Ancestor < 0; --K) {
      auto It = ByPath.find(Heads[K - 1]);
      if (It != ByPath.end()) {
        Ancestor = It->second;
        AncestorLevels = K;
      }
    }
    // Relative folders ("..", "...") are made by their own command only:
    // a row below a missing one hangs under the nearest folder there is.
    bool DotsBetween = false;
    for (size_t K = AncestorLevels; K + 1 < N && Ancestor >= 0; ++K)
      DotsBetween |= GetDotFolderKind(Str(Rows[size_t(Ix)].Levels[K])) >= 2;
    // Folders are made only below an ancestor that exists; a row without one becomes a root with
    // its full path. With "C:\A" present, the row "C:\A\B\C\D" has five levels and the ancestor
    // two, so K runs over 3 and 4 and makes "C:\A\B" and "C:\A\B\C".
    if (Ancestor >= 0 && AncestorLevels + 1 < N && !DotsBetween) {
      // The folders between are made, one level at a time.
      Folders.Stream->SetUpdatingSilent(true);
      for (size_t K = AncestorLevels + 1; K < N; ++K) {
        TFolderRow M;
        M.Levels.assign(Rows[size_t(Ix)].Levels.begin(),
                        Rows[size_t(Ix)].Levels.begin() + std::ptrdiff_t(K));
        M.Folded.assign(Rows[size_t(Ix)].Folded.begin(),
                        Rows[size_t(Ix)].Folded.begin() + std::ptrdiff_t(K));
        M.Written = M.Resolved = JoinLevels(M.Levels, K);
        M.Parent = Ancestor;
        M.UnderMade = true;
        // The record stays in the caller's folder table, so building a tree can lengthen that
        // table.
        const int32_t At = Folders.Stream->AddRecord(nullptr);
        // If no record can be added, the row hangs under the deepest folder reached so far.
        if (At < 0) break;
        if (FNameIx >= 0) Folders.Stream->SetString(FNameIx, At, Str());
        Folders.Stream->SetString(FValue, At, M.Written);
        M.FolderRow = At;
        Rows.push_back(std::move(M));
        Ancestor = static_cast<int32_t>(Rows.size()) - 1;
        // Indexed at once, so a later row below the same folder finds it and does not make it
        // again.
        ByPath.emplace(Heads[K - 1], Ancestor);
      }
      // Reached after a failed AddRecord too, so the silent state does not outlast the loop.
      Folders.Stream->SetUpdatingSilent(false);
      Rows[size_t(Ix)].UnderMade = true;
    }
    Rows[size_t(Ix)].Parent = Ancestor;
    // Rows without a path are not indexed and so cannot become parents. Among rows with equal
    // paths the first one stays in the index and takes the deeper folders.
    if (N) ByPath.emplace(Heads[N - 1], Ix);
  }
  return Rows;
}

std::unique_ptr<TMFldStream> NewTable(const TMFldStream*) {
  return CreateTreeDefinitionTable();
}

// The rows of Rows into T in record order, parents and level links set.
void WriteFolderRows(TMFldStream& T, const std::vector<TFolderRow>& Rows, const Str& Popup) {
  // Parents are indices into Rows, so T must be empty at the start for them to match its record
  // numbers. Made folders stand at the end of Rows, so a row's parent can be a later record.
  for (size_t I = 0; I < Rows.size(); ++I) {
    const int32_t R = AppendTreeRow(T);
    FillRow(T, R, Rows[I], Popup, Rows[I].UnderMade);
    T.SetInteger(tcNodeRefRealIx, R, Rows[I].Parent);
    T.SetInteger(tcNodeRef, R, Rows[I].Parent >= 0 ? Rows[I].Parent + 1 : 0);
  }
  // Per level, the last row seen in sorted order.
  std::vector<int32_t> Order(Rows.size());
  std::iota(Order.begin(), Order.end(), 0);
  std::stable_sort(Order.begin(), Order.end(), [&](int32_t A, int32_t B) {
    return Rows[size_t(A)].Folded < Rows[size_t(B)].Folded;
  });
  std::vector<int32_t> Last;
  for (const int32_t R : Order) {
    const size_t L = Rows[size_t(R)].Levels.size();
    if (Last.size() < L + 1) Last.resize(L + 1, -1);
    // For "C:\A", "C:\A\B", "C:\A\C", "C:\D" and "C:\D\E": B has A as prior, C has A as prior and
    // B as same, and D has A as same. D also clears level 3, so E gets no same row from the other
    // branch.
    T.SetInteger(tcFolderPrior, R, L >= 1 ? Last[L - 1] : -1);
    T.SetInteger(tcFolderSame, R, Last[L]);
    Last[L] = R;
    // A new row on this level ends the run of the deeper ones.
    for (size_t K = L + 1; K < Last.size(); ++K) Last[K] = -1;
  }
}

} // namespace

std::unique_ptr<TMFldStream> MakeFolderTreeTable(TMainStream_Info& Folders,
                                                 const TMFldStream* Schema, int32_t Filter,
                                                 const Str& ExcludedBase, const Str& PopupName) {
  auto T = NewTable(Schema);
  // Folders is passed on as changeable because this step may add the folders missing between two
  // rows.
  const std::vector<TFolderRow> Rows = CollectFolders(Folders, Filter, ExcludedBase);
  WriteFolderRows(*T, Rows, PopupName);
  return T;
}

void RebuildFoldersTree(TTreeNT* Tree, TMainStream_Info& Folders, const TTreeRef& TreeRef,
                        int32_t Filter, const Str& ExcludedBase, const Str& PopupName) {
  TMFldStream* Old = GetTreeTable(TreeRef);
  std::unique_ptr<TMFldStream> New =
      MakeFolderTreeTable(Folders, Old, Filter, ExcludedBase, PopupName);
  // Both tables are still alive here, so node states pass to the new rows before the tree is
  // rebuilt from them.
  if (Old) MergeNodeStates(*Old, *New, tcExtra, -1, tcFGL, false);
  SetTreeTable(TreeRef, New.release());
  if (Tree) RefreshTreeFromSlot(Tree, TreeRef, true, true);
  // Only now no node of the tree refers to the old rows.
  delete Old;
}

std::unique_ptr<TMFldStream> MakeFolderItemTreeTable(TMainStream_Info& ItemTable,
                                                     TMainStream_Info& Folders,
                                                     const TMFldStream* Schema,
                                                     const Str& PopupName) {
  auto T = MakeFolderTreeTable(Folders, Schema, ffAll, Str(), PopupName);
  if (!ItemTable.Stream) return T;
  // Folder key -> row, case ignored.
  std::unordered_map<std::string, int32_t> ByKey;
  for (int32_t R = 0, N = T->RowCount(); R < N; ++R) {
    // Item folders are looked up as written, without expanding references: a named folder is found
    // by its delimited name, not by the path behind it. The first of equal keys counts.
    ByKey.emplace(PathKey(T->GetString(tcFolderZUD, R)), R);
  }
  const int32_t FDir = Col(ItemTable, "@FLD@FileDir"), FOut = Col(ItemTable, "@FLD@FileOut"),
                FFull = Col(ItemTable, "@FLD@FullOutPath");
  if (FDir < 0 || FOut < 0) return T;
  const int32_t Count = ItemTable.Stream->RowCount();
  std::vector<int32_t> Order(static_cast<size_t>(Count));
  std::iota(Order.begin(), Order.end(), 0);
  // Items follow their full output path if the table has that column, else the table's own order.
  // The keys are folded once here and not again at each comparison.
  if (FFull >= 0) {
    std::vector<std::string> Keys(static_cast<size_t>(Count));
    for (int32_t R = 0; R < Count; ++R)
      Keys[size_t(R)] = Fold(ItemTable.Stream->GetString(FFull, R).View());
    std::stable_sort(Order.begin(), Order.end(),
                     [&](int32_t A, int32_t B) { return Keys[size_t(A)] < Keys[size_t(B)]; });
  }
  for (const int32_t Item : Order) {
    const Str Out = ItemTable.Stream->GetString(FOut, Item);
    Str Sub, Name, Folder;
    GetFolderPart(Out, Sub);
    GetFileNamePart(Out, Name);
    Folder = ItemTable.Stream->GetString(FDir, Item);
    if (!Sub.Empty()) {
      // An item with directory "<X>" and output "Sub\a.txt" is looked up under "<X>\Sub" and shown
      // as "a.txt".
      DropTrailingSeparator(Sub, 0);
      Folder = Folder + "\\" + Sub;
    }
    auto It = ByKey.find(PathKey(Folder));
    // An item whose folder has no row gets no leaf and is not counted.
    if (It == ByKey.end()) continue;
    // Counts the items directly in this folder; the folders above it are not raised.
    T->AddToInteger(tcCounter, It->second, 1);
    const int32_t R = AppendTreeRow(*T);
    T->SetInteger(tcType, R, ftItemLeaf);
    T->SetString(tcTreeS, R, Name.Empty() ? Out : Name);
    T->SetString(tcTitle, R, Name.Empty() ? Out : Name);
    // On a leaf this is the record in the item table, on a folder row the one in the folder table,
    // so the type has to be checked before it is used.
    T->SetInteger(tcFGL, R, Item);
    T->SetInteger(tcNodeId, R, 0);
    T->SetInteger(tcNodeMode, R, 0);
    // Leaves have no id of their own and hang on their folder by its record number alone.
    T->SetInteger(tcNodeRefRealIx, R, It->second);
    T->SetString(tcPopUp, R, PopupName);
  }
  return T;
}

void BuildFolderItemTree(TTreeNT* Tree, TMainStream_Info& ItemTable, TMainStream_Info& Folders,
                         const Str& PopupName, const TTreeRef& TreeRef) {
  TMFldStream* Old = GetTreeTable(TreeRef);
  // Node states are not merged here, unlike in RebuildFoldersTree.
  SetTreeTable(TreeRef, MakeFolderItemTreeTable(ItemTable, Folders, Old, PopupName).release());
  if (Tree) RefreshTreeFromSlot(Tree, TreeRef, true, true);
  delete Old;
}

void AddExampleProjects(TMFldStream& Gallery, const Str& InitFolder, const Str& NoListExamples) {
  int32_t Examples = -1;
  for (int32_t R = 0, N = Gallery.RowCount(); R < N && Examples < 0; ++R)
    if (Gallery.GetString(tcTreeS, R) == Str("Examples")) Examples = R;
  // Without an "Examples" row in the gallery or a start folder nothing is added.
  if (Examples < 0 || InitFolder.Empty()) return;
  std::vector<Str> Hidden;
  {
    std::string_view V = NoListExamples.View();
    size_t From = 0;
    for (size_t I = 0; I <= V.size(); ++I)
      if (I == V.size() || V[I] == ';') {
        if (I > From) Hidden.emplace_back(V.substr(From, I - From));
        From = I + 1;
      }
  }
  Str Base;
  CombinePath(InitFolder, Str("Examples"), 0, Base);
  std::vector<std::string> Found;
  WIN32_FIND_DATAA D;
  HANDLE H = FindFirstFileA((Base + "\\*").c_str(), &D);
  // A missing or unreadable folder leaves Found empty, and the gallery stays as it is.
  if (H != INVALID_HANDLE_VALUE) {
    do {
      if (!(D.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
      const std::string N = D.cFileName;
      if (N == "." || N == "..") continue;
      Found.push_back(N);
    } while (FindNextFileA(H, &D));
    FindClose(H);
  }
  // The order in which the file system lists names is not guaranteed, so the rows are sorted
  // regardless of case.
  std::sort(Found.begin(), Found.end(),
            [](const std::string& A, const std::string& B) { return Fold(A) < Fold(B); });
  // New ids start above the largest one in use and at 100 at the least: a largest id of 20 gives
  // 100, one of 150 gives 151.
  int32_t NextId = 100;
  for (int32_t R = 0, N = Gallery.RowCount(); R < N; ++R)
    NextId = std::max(NextId, Gallery.GetInteger(tcNodeId, R) + 1);
  for (const std::string& Name : Found) {
    const Str Relative = Str("Examples\\") + Str(Name);
    bool Skip = false;
    for (const Str& X : Hidden)
      if (ComparePathPrefix(Relative, X, 0)) Skip = true;
    if (Skip) continue;
    // The first row whose Extra holds the folder one level below.
    int32_t Parent = -1;
    // "Examples\Demo" has two levels, so its parent must hold one, as "Examples" does. Rows
    // appended by this loop hold two and cannot be taken as parents.
    for (int32_t R = 0, N = Gallery.RowCount(); R < N && Parent < 0; ++R) {
      const Str E = Gallery.GetString(tcExtra, R);
      if (!E.Empty() && ComparePathPrefix(Relative, E, 0) == PathPrefixBelow &&
          SplitLevels(Relative.View()).size() == SplitLevels(E.View()).size() + 1)
        Parent = R;
    }
    if (Parent < 0) continue;
    const int32_t R = AppendTreeRow(Gallery);
    Gallery.SetInteger(tcNodeId, R, NextId++);
    // Refers to the parent by its id, not by its record number.
    Gallery.SetInteger(tcNodeRef, R, Gallery.GetInteger(tcNodeId, Parent));
    Gallery.SetString(tcExtra, R, Relative);
    Gallery.SetString(tcTreeS, R, Str(Name));
    Gallery.SetString(tcTitle, R, Str(";Basics"));
    Gallery.SetString(tcTitleL, R, Str("Examples"));
    Gallery.SetString(tcTitleR, R, Str("- ") + Str(Name));
    Gallery.SetString(tcProc, R, Str("11"));
    Gallery.SetInteger(tcProcParam, R, 29);
  }
}

// ---- Node helpers ----

Str GetSelectedFolderKey(const TTreeNT* Tree) {
  if (!Tree || !Tree->Selected()) return Str();
  // Item leaves are written without this field; it is filled for folder rows.
  return NodeString(Tree->Selected(), tcFolderZUD);
}

bool SelectFolderNodeByKey(const Str& Key, const TTreeRef& TreeRef) {
  TTreeNTNode* N = FindNodeByFolderKey(Key, TreeRef);
  if (!N || !N->Tree()) return false;
  TTreeNT* Tree = N->Tree();
  // False also means that the node was selected already, so true tells the caller that the
  // selection has changed.
  if (Tree->Selected() == N) return false;
  Tree->ClearSelection();
  Tree->SetSelected(N);
  return true;
}

