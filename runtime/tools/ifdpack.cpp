// ifdpack: writes the builder's data file from the runtime images.
//
//   ifdpack <machine> <output> NAME=IMAGE ...
//
// <machine> is "i386" or "amd64": every image must be a PE program of that
// machine (PE32 with a 224-byte optional header, or PE32+ with 240), so a
// preset never ships another preset's images. Each image is deflated at
// level 9 into one block; the blocks follow in the order given. The file is
// written beside the output and renamed over it, so a failed run leaves
// the old file in place.
//
// This runs on the build machine while the programs are cross-compiled, so
// it is one self-contained file built with the host compiler and the
// host's zlib (see runtime/CMakeLists.txt); it needs nothing of lib/. Its
// block list is the layout stated in ../DataFileLayout.h, and the data-file
// tests read its output with the foundation's container reader.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

bool ReadFile(const std::string& path, Bytes& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

uint32_t U16(const Bytes& b, size_t at) {
  return at + 2 <= b.size() ? uint32_t(b[at] | b[at + 1] << 8) : 0;
}
uint32_t U32(const Bytes& b, size_t at) {
  return at + 4 <= b.size() ? U16(b, at) | U16(b, at + 2) << 16 : 0;
}

// Empty when the image is a PE program of the machine, else why not.
std::string CheckImage(const Bytes& img, const std::string& machine) {
  if (img.size() < 64 || img[0] != 'M' || img[1] != 'Z') return "not an MZ image";
  size_t pe = U32(img, 60);
  if (pe + 24 > img.size() || std::memcmp(&img[pe], "PE\0\0", 4) != 0) return "no PE header";
  const bool x64 = machine == "amd64";
  if (U16(img, pe + 4) != (x64 ? 0x8664u : 0x14Cu)) return "wrong machine";
  const uint32_t optSize = U16(img, pe + 20);
  if (optSize != (x64 ? 240u : 224u)) return "unexpected optional header size";
  if (pe + 24 + optSize > img.size()) return "optional header cut";
  if (U16(img, pe + 24) != (x64 ? 0x20Bu : 0x10Bu)) return "wrong optional header magic";
  if (U16(img, pe + 22) & 0x2000) return "a DLL, not a program";
  return {};
}

void Put32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

bool AddBlock(Bytes& out, const std::string& name, const Bytes& data) {
  uLongf packed = compressBound(uLong(data.size()));
  Bytes z(packed);
  if (compress2(z.data(), &packed, data.data(), uLong(data.size()), 9) != Z_OK) return false;
  if (packed > 0x7FFFFFFF || name.empty()) return false;
  Put32(out, uint32_t(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  Put32(out, uint32_t(packed));
  out.insert(out.end(), z.begin(), z.begin() + long(packed));
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (std::string(argv[1]) != "i386" && std::string(argv[1]) != "amd64")) {
    std::fprintf(stderr, "usage: ifdpack i386|amd64 <output> NAME=IMAGE ...\n");
    return 2;
  }
  const std::string machine = argv[1], output = argv[2];
  Bytes file;
  for (int i = 3; i < argc; ++i) {
    std::string arg = argv[i];
    size_t eq = arg.find('=');
    if (eq == 0 || eq == std::string::npos) {
      std::fprintf(stderr, "ifdpack: expected NAME=IMAGE, got %s\n", argv[i]);
      return 2;
    }
    std::string name = arg.substr(0, eq), path = arg.substr(eq + 1);
    Bytes img;
    if (!ReadFile(path, img)) {
      std::fprintf(stderr, "ifdpack: cannot read %s\n", path.c_str());
      return 1;
    }
    std::string why = CheckImage(img, machine);
    if (!why.empty()) {
      std::fprintf(stderr, "ifdpack: %s: %s (%s expected)\n", path.c_str(), why.c_str(),
                   machine.c_str());
      return 1;
    }
    if (!AddBlock(file, name, img)) {
      std::fprintf(stderr, "ifdpack: cannot pack %s\n", path.c_str());
      return 1;
    }
  }
  Put32(file, 0);

  const std::string temp = output + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f && std::fwrite(file.data(), 1, file.size(), f) == file.size();
  if (f) ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(temp.c_str(), output.c_str()) != 0) {
    std::remove(temp.c_str());
    std::fprintf(stderr, "ifdpack: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
