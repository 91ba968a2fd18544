// The bulk routines of the installer texts on a store of many languages
// (30 languages make about 4 MB; the second size has four times the
// languages): the default-language swap, the removal of a language, a copy
// of all texts and looks into an empty text, and the full resolution of
// the visual properties. Beside them, the swap's first half done with the
// plain string writers (each write shifts the rest of the text), to show
// what the indexed walks save.
#include <benchmark/benchmark.h>

#include <string>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/utils/UZUD_181_ManyLanguagesTestUtil.h"

namespace {

using ManyLanguages::Code;
using ManyLanguages::MakeStore;

struct TStore {
  explicit TStore(int Languages) : Text(MakeStore(Languages)) {
    CreateItemTable(Info_ProjectLangs, ColumnDef_Langs, nullptr, citNoModifiedMark);
    int32_t f = Info_ProjectLangs.Stream->FieldIndexByName("Code");
    for (int l = -1; l < Languages; ++l) {
      int32_t row = Info_ProjectLangs.Stream->AddRecord(nullptr);
      Info_ProjectLangs.Stream->SetString(f, row, l < 0 ? "NN" : Str(std::string_view(Code(l))));
    }
  }
  ~TStore() { FreeItemTable(Info_ProjectLangs); }
  Str Text;
};

template <typename F> void Run(benchmark::State& state, F&& Work) {
  TStore store(static_cast<int>(state.range(0)));
  state.counters["MB"] = store.Text.Length() / 1048576.0;
  for (auto _ : state) {
    state.PauseTiming();
    Str t = store.Text;
    t.Unique();
    state.ResumeTiming();
    Work(t);
    benchmark::DoNotOptimize(t.c_str());
  }
}

void BM_SwapMainLanguage(benchmark::State& state) {
  Run(state, [](Str& t) { SwapMainLanguage(t, "NN", Str(std::string_view(Code(5)))); });
}

void BM_RemoveLanguageTexts(benchmark::State& state) {
  Run(state, [](Str& t) { RemoveLanguageTexts(t, Str(std::string_view(Code(7)))); });
}

void BM_CopyAllInfoTextsAndLooks(benchmark::State& state) {
  Run(state, [](Str& t) {
    Str target;
    CopyAllInfoTextsAndLooks(t, target, Str(std::string_view(Code(3))), Str(), itfExportTexts);
    benchmark::DoNotOptimize(target.c_str());
  });
}

void BM_ResolveInheritedVisualProperties(benchmark::State& state) {
  Run(state, [](Str& t) { ResolveInheritedVisualProperties(t); });
}

// The neutral texts moved to a language with the string writers, key by
// key: what one half of the swap costs without the index.
void BM_MoveNeutralWithStringWriters(benchmark::State& state) {
  Run(state, [](Str& t) {
    const Str to = Str(std::string_view(Code(5)));
    auto move = [&](const char* Section, const char* Key) {
      Str v = ReadIniLangKey(t, Section, Key, Str());
      if (!v.Empty() && ReadIniLangKey(t, Section, Key, to).Empty())
        WriteIniLangKeyEncoded(t, Section, Key, v, to);
      WriteIniLangKey(t, Section, Key, Str(), Str());
    };
    for (const char* p : InfoPageSections) {
      for (const char* k : InfoTitleKeys) move(p, k);
      for (const char* k : InfoBodyKeys) move(p, k);
    }
    for (const char* d : InfoDialogSections) {
      move(d, "Title");
      move(d, "Text");
    }
    for (const char* k : InfoUninstallerKeys) move("UNINSTALLCMD", k);
  });
}

} // namespace

BENCHMARK(BM_SwapMainLanguage)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveLanguageTexts)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyAllInfoTextsAndLooks)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolveInheritedVisualProperties)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveNeutralWithStringWriters)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
