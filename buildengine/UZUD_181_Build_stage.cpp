// Staging of the files a build writes: temporary names while the build
// runs, the final names only when it completes.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "buildengine/UZUD_181_BuildOutputs.h"
#include "buildengine/UZUD_181_BuildPrivate.h"
#include "sys/FilesUt.h"

namespace fs = std::filesystem;

// Build files are written under temporary names and renamed to their targets at the end. Begin
// drops what an earlier build left and sets the output folder; Stage and AddStaged pair a
// temporary name with its target; then Commit renames the pairs or Rollback deletes them. Files_
// holds the pairs, Folder_ the staging folder and Folders_ the folders made on the way.
TBuildStaging BuildStaging;
Str BuildWorkFolder;

Str WorkFolder() {
  if (!BuildWorkFolder.Empty()) return BuildWorkFolder;
  std::error_code ec;
  return Str(fs::temp_directory_path(ec).string());
}

namespace {

Str S(const fs::path& Path) {
  return Str(Path.string());
}

// A name in Folder that nothing holds yet.
fs::path FreeName(const fs::path& Folder, const std::string& Stem) {
  std::error_code ec;
  // Tries ~ZUD1, ~ZUD2 and so on, so the stem ".stage" first gives "~ZUD1.stage". When the search
  // gives up it returns an empty path, which the callers test for.
  for (uint32_t n = 1;; ++n) {
    char b[24];
    std::snprintf(b, sizeof b, "~ZUD%u", n);
    fs::path p = Folder / (std::string(b) + Stem);
    if (!fs::exists(p, ec) && !ec) return p;
    if (n > 100000) return fs::path();
  }
}

} // namespace

void TBuildStaging::Begin(const Str& OutputFolder) {
  Rollback();
  Output_ = OutputFolder;
  Folder_ = Str();
}

bool TBuildStaging::MakeFolders(const Str& Folder) {
  fs::path f = P(Folder);
  std::error_code ec;
  if (f.empty() || fs::is_directory(f, ec)) return true;
  // Top down: each folder made is remembered.
  std::vector<fs::path> missing;
  for (fs::path p = f; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    // A root folder is its own parent, so without this stop the walk upwards would not end.
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // create_directory also returns false for a folder that already exists, hence the second test.
    if (!fs::create_directory(*it, ec) && !fs::is_directory(*it, ec)) return false;
    Folders_.push_back(S(*it));
    RegisterCreatedFolder(S(*it));
  }
  return true;
}

Str TBuildStaging::StagingFolder() {
  if (!Folder_.Empty()) return Folder_;
  if (Output_.Empty() || !MakeFolders(Output_)) return Str();
  fs::path f = FreeName(P(Output_), ".stage");
  std::error_code ec;
  if (f.empty() || !fs::create_directory(f, ec)) return Str();
  Folder_ = S(f);
  return Folder_;
}

Str TBuildStaging::Stage(const Str& Target) {
  fs::path t = P(Target);
  fs::path folder = t.parent_path();
  if (!MakeFolders(S(folder))) return Str();
  fs::path temp;
  std::error_code ec;
  // A target directly in the output folder keeps its file name inside the shared staging folder.
  // Any other target gets a free name beside it, so its rename stays within one folder.
  if (!Output_.Empty() && fs::equivalent(folder, P(Output_), ec)) {
    Str stage = StagingFolder();
    if (stage.Empty()) return Str();
    temp = P(stage) / t.filename();
  } else {
    temp = FreeName(folder, "_" + t.filename().string());
  }
  if (temp.empty()) return Str();
  fs::remove(temp, ec);
  // Staging a target again replaces its temporary name, so Commit finds one entry for it.
  for (TEntry& e : Files_)
    if (SamePath(e.Target, Target, 0)) {
      e.Temp = S(temp);
      return e.Temp;
    }
  Files_.push_back({S(temp), Target});
  return S(temp);
}

void TBuildStaging::AddStaged(const Str& Temp, const Str& Target) {
  for (TEntry& e : Files_)
    if (SamePath(e.Target, Target, 0)) {
      e.Temp = Temp;
      return;
    }
  Files_.push_back({Temp, Target});
}

bool TBuildStaging::Commit(Str& Error) {
  std::error_code ec;
  // Everything staged must be there before anything moves.
  for (const TEntry& e : Files_)
    if (!fs::is_regular_file(P(e.Temp), ec)) {
      Error = Str("The file was not written: ") + e.Target;
      return false;
    }
  for (const TEntry& e : Files_) {
    fs::path target = P(e.Target);
    // A read-only file in the way is replaced as the user asked.
    if (fs::exists(target, ec))
      fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, ec);
    fs::rename(P(e.Temp), target, ec);
    if (ec) {
      Error = Str("The file cannot be replaced: ") + e.Target;
      return false;
    }
  }
  Files_.clear();
  if (!Folder_.Empty()) fs::remove(P(Folder_), ec);
  Folder_ = Str();
  // Forgetting the folders makes them permanent: the Rollback inside the next Begin would
  // otherwise try to remove them.
  Folders_.clear();
  return true;
}

void TBuildStaging::Rollback() {
  std::error_code ec;
  for (const TEntry& e : Files_) fs::remove(P(e.Temp), ec);
  Files_.clear();
  if (!Folder_.Empty()) fs::remove_all(P(Folder_), ec);
  Folder_ = Str();
  // Deepest folder first, because remove refuses a folder that still holds something.
  for (auto it = Folders_.rbegin(); it != Folders_.rend(); ++it) fs::remove(P(*it), ec);
  Folders_.clear();
}
