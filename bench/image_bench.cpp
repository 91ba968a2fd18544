// Image decoding: a 4000 x 3000 baseline JPEG beside djpeg on the same file,
// and a 200-frame GIF. Both pictures are made when the program starts (the
// JPEG with cjpeg, the GIF with a small LZW encoder below).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "gfx/GifUt.h"
#include "gfx/JpegUt.h"

namespace {

namespace fs = std::filesystem;

// Times a JPEG decoder and a GIF reader, with the djpeg program as a yardstick. One shared object
// holds the inputs: its constructor draws a PPM, has cjpeg turn it into a JPEG and loads the
// bytes, and its destructor removes the directory. The benchmarks reach it through Files(); an
// empty JpegData means there is no JPEG, and both JPEG benchmarks then skip. The GIF is built when
// its benchmark first finds GifData empty, by sending each frame of palette indexes through a new
// LZW writer.
struct TFiles {
  fs::path Dir, Jpeg;
  std::vector<uint8_t> JpegData, GifData;
  TFiles();
  ~TFiles() {
    // The error_code overload is used because a destructor must not throw when the directory
    // cannot be removed.
    std::error_code Ec;
    fs::remove_all(Dir, Ec);
  }
};

std::vector<uint8_t> ReadAll(const fs::path& P) {
  std::ifstream F(P, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(F), {});
}

// A photo-like picture: gradients, texture and noise.
void WritePpm(const fs::path& P, int W, int H) {
  std::ofstream F(P, std::ios::binary);
  F << "P6\n" << W << " " << H << "\n255\n";
  std::vector<uint8_t> Row(static_cast<size_t>(W) * 3);
  uint32_t S = 1;
  for (int Y = 0; Y < H; ++Y) {
    for (int X = 0; X < W; ++X) {
      // The seed is fixed and unsigned arithmetic wraps, so each run draws the same picture. N
      // comes out in -8..7.
      S = S * 1103515245u + 12345u;
      const int N = static_cast<int>((S >> 16) & 15) - 8;
      const int T = ((X / 40 + Y / 30) & 1) ? 40 : 0;
      // Clamping must come before the cast: at X = 3999 with N = 7 and T = 40 the sum is 254 + 7 +
      // 20 = 281, which would wrap to 25 as a byte.
      Row[3 * X] = static_cast<uint8_t>(std::clamp(X * 255 / W + N + T / 2, 0, 255));
      Row[3 * X + 1] = static_cast<uint8_t>(std::clamp(Y * 255 / H - N + T, 0, 255));
      Row[3 * X + 2] = static_cast<uint8_t>(std::clamp(((X ^ Y) & 63) + 100 + N, 0, 255));
    }
    F.write(reinterpret_cast<const char*>(Row.data()), static_cast<std::streamsize>(Row.size()));
  }
}

// A GIF LZW encoder (8-bit roots, the string table as a trie), enough to make test animations
// quickly.
class TLzwWriter {
public:
  explicit TLzwWriter(std::vector<uint8_t>& Out) : Out_(Out) {}
  // Grows Prefix, the code of the longest string matched so far, pixel by pixel. When the table
  // has no child for the next pixel, the code is written and the longer string gets the next free
  // code. Px[0] is read at once, so N must be at least 1.
  void Encode(const uint8_t* Px, size_t N) {
    Out_.push_back(8); // minimum code size
    Reset();
    Put(256);
    int32_t Prefix = Px[0];
    for (size_t I = 1; I < N; ++I) {
      const int32_t C = Px[I];
      const int16_t Child = Child_[static_cast<size_t>(Prefix) * 256 + C];
      if (Child >= 0) {
        Prefix = Child;
        continue;
      }
      Put(Prefix);
      if (Next_ < 4096) {
        Child_[static_cast<size_t>(Prefix) * 256 + C] = static_cast<int16_t>(Next_++);
        // A decoder builds its table one entry behind, so the width grows only after code 512
        // itself is stored: Next_ is then 513, above 1 << 9, and codes take 10 bits from there on.
        if (Next_ > (1 << Width_) && Width_ < 12) ++Width_;
      } else {
        // The clear code must go out at the old width of 12 bits, before Reset sets it back to 9.
        Put(256);
        Reset();
      }
      Prefix = C;
    }
    Put(Prefix);
    Put(257);
    if (Bits_) Block_.push_back(static_cast<uint8_t>(Acc_));
    Flush(true);
  }

private:
  // Pending bits and bytes are kept, because the bit stream runs on across a clear code.
  void Reset() {
    std::fill(Child_.begin(), Child_.end(), int16_t(-1));
    Next_ = 258;
    Width_ = 9;
  }
  // Packs codes lowest bit first. At most 7 bits wait between calls, so 12 more fit in Acc_. The
  // 9-bit code 256 sends out a zero byte and leaves a single 1 bit waiting.
  void Put(int32_t Code) {
    Acc_ |= static_cast<uint32_t>(Code) << Bits_;
    Bits_ += Width_;
    while (Bits_ >= 8) {
      Block_.push_back(static_cast<uint8_t>(Acc_));
      Acc_ >>= 8;
      Bits_ -= 8;
      Flush(false);
    }
  }
  // A GIF data sub-block has one length byte, hence the limit of 255. Without All only full blocks
  // leave; with it the rest follows, then the zero length that ends the image data.
  void Flush(bool All) {
    while (Block_.size() >= 255 || (All && !Block_.empty())) {
      const size_t N = std::min<size_t>(Block_.size(), 255);
      Out_.push_back(static_cast<uint8_t>(N));
      Out_.insert(Out_.end(), Block_.begin(), Block_.begin() + static_cast<long>(N));
      Block_.erase(Block_.begin(), Block_.begin() + static_cast<long>(N));
    }
    if (All) Out_.push_back(0);
  }
  std::vector<uint8_t>& Out_;
  std::vector<uint8_t> Block_;
  std::vector<int16_t> Child_ = std::vector<int16_t>(4096 * 256); // string table as a trie
  int32_t Next_ = 258, Width_ = 9, Bits_ = 0;
  uint32_t Acc_ = 0;
};

std::vector<uint8_t> MakeAnimation(int W, int H, int Frames) {
  std::vector<uint8_t> G = {'G', 'I', 'F', '8', '9', 'a'};
  auto U16 = [&](int V) {
    G.push_back(static_cast<uint8_t>(V)), G.push_back(static_cast<uint8_t>(V >> 8));
  };
  U16(W), U16(H);
  G.insert(G.end(), {0xF7, 0, 0}); // global table of 256 entries
  for (int I = 0; I < 256; ++I)
    G.insert(G.end(),
             {static_cast<uint8_t>(I), static_cast<uint8_t>(255 - I), static_cast<uint8_t>(I * 7)});
  G.insert(G.end(),
           {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
  std::vector<uint8_t> Px(static_cast<size_t>(W) * H);
  uint32_t S = 7;
  for (int F = 0; F < Frames; ++F) {
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X) {
        S = S * 1103515245u + 12345u;
        // About one pixel in 32 gets noise of 0 to 7, taken from bits above the five that are
        // tested.
        const int Noise = ((S >> 16) & 31) == 0 ? static_cast<int>((S >> 21) & 7) : 0;
        Px[static_cast<size_t>(Y) * W + X] = static_cast<uint8_t>(
            (((X + 3 * F) >> 3) + ((Y * Y) >> 8) + ((X * Y) >> 10) + Noise) & 127);
      }
    G.insert(G.end(), {0x21, 0xF9, 4, 0x04, 5, 0, 0, 0}); // delay 5, keep
    G.push_back(0x2C);
    U16(0), U16(0), U16(W), U16(H);
    G.push_back(0);
    TLzwWriter(G).Encode(Px.data(), Px.size());
  }
  G.push_back(0x3B);
  return G;
}

TFiles::TFiles() {
  // The process id keeps two runs at the same time out of each other's directory.
  Dir = fs::temp_directory_path() / ("zud_image_bench_" + std::to_string(getpid()));
  fs::create_directories(Dir);
  const fs::path Ppm = Dir / "big.ppm";
  Jpeg = Dir / "big.jpg";
  WritePpm(Ppm, 4000, 3000);
  const std::string Cmd =
      "/usr/bin/cjpeg -quality 85 -outfile " + Jpeg.string() + " " + Ppm.string();
  if (std::system(Cmd.c_str()) == 0) JpegData = ReadAll(Jpeg);
  fs::remove(Ppm);
}

TFiles& Files() {
  static TFiles F;
  return F;
}

void BM_DecodeJpeg4000x3000(benchmark::State& State) {
  const std::vector<uint8_t>& J = Files().JpegData;
  if (J.empty()) {
    State.SkipWithError("cjpeg could not make the picture");
    return;
  }
  // The output block is made once: a fresh 36 MB block costs its page faults
  // on every pass, which measures the allocator rather than the decoder
  // (djpeg streams its rows and never holds the whole picture).
  std::vector<uint8_t> Out(
      static_cast<size_t>(DecodeJpegToDib(J.data(), static_cast<int32_t>(J.size()), nullptr, 0)));
  for (auto _ : State) {
    // The size query belongs to the timed pass, so each pass is one query and one decode.
    const int32_t Size = DecodeJpegToDib(J.data(), static_cast<int32_t>(J.size()), nullptr, 0);
    if (static_cast<size_t>(Size) != Out.size()) State.SkipWithError("size changed");
    benchmark::DoNotOptimize(
        DecodeJpegToDib(J.data(), static_cast<int32_t>(J.size()), Out.data(), 0));
  }
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(J.size()));
}
// Wall time is reported because djpeg, the peer below, works in a child process whose CPU time
// would not show in this one's.
BENCHMARK(BM_DecodeJpeg4000x3000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The outside peer on the same file, with the same IDCT and upsampling,
// writing its PPM output to /dev/null; includes its process start.
void BM_Djpeg4000x3000(benchmark::State& State) {
  if (Files().JpegData.empty()) {
    State.SkipWithError("cjpeg could not make the picture");
    return;
  }
  const std::string Cmd =
      "/usr/bin/djpeg -dct int -nosmooth -outfile /dev/null " + Files().Jpeg.string();
  for (auto _ : State)
    if (std::system(Cmd.c_str()) != 0) State.SkipWithError("djpeg failed");
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(Files().JpegData.size()));
}
BENCHMARK(BM_Djpeg4000x3000)->Unit(benchmark::kMillisecond)->UseRealTime();

class TCountSink : public TGifFrameSink {
public:
  void SetImageFlags(uint32_t) override {}
  void SetLoopCount(int32_t) override {}
  void SetBackColour(uint32_t) override {}
  // Reads one byte from the middle of the frame, so BitsSize must not be 0, and returns the
  // frame's index counted from 0.
  int32_t AddFrame(int32_t, const TGifFrame& F) override {
    Sum += F.Bits[F.BitsSize / 2];
    return Count++;
  }
  int32_t Count = 0;
  uint32_t Sum = 0;
};

void BM_DecodeGif200Frames(benchmark::State& State) {
  std::vector<uint8_t>& G = Files().GifData;
  // The library may call this function several times to settle the iteration count; G refers to
  // the shared object, so the animation is built once.
  if (G.empty()) G = MakeAnimation(320, 240, 200);
  for (auto _ : State) {
    TCountSink Sink;
    const int32_t R = ReadGifImage(G.data(), static_cast<int32_t>(G.size()), 0, -1, &Sink);
    // The upper 16 bits of the result carry the frame count.
    if ((R >> 16) != 200) State.SkipWithError("frames missing");
    benchmark::DoNotOptimize(Sink.Sum);
  }
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(G.size()));
  State.counters["frames/s"] = benchmark::Counter(200.0 * static_cast<double>(State.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeGif200Frames)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
