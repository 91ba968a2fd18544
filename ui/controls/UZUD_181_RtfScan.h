// A look at outside RTF before a rich edit gets it: project texts, loaded
// files and gallery texts may be damaged or made to hurt. The scan walks
// the bytes once, bounds group depth and binary runs, and refuses what a
// rich edit should never be handed (objects, stray binary bytes, texts
// cut short or unbalanced). Also the escaping of plain names put into RTF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "text/strings.h"

enum class TRtfScanResult : uint8_t {
  Ok,
  NotRtf,      // does not begin with "{\rtf"
  TooLarge,    // more bytes than the limit
  TooDeep,     // groups nested deeper than the limit
  Unbalanced,  // a "}" without its "{", or text after the last group
  Truncated,   // ends inside a group or a control word
  BinaryBytes, // control bytes outside a \bin run
  BinTooLarge, // a \bin run longer than the limit or than what is left
  Object,      // an embedded or linked object
};

struct TRtfScanLimits {
  int32_t MaxDepth = 128;
  int64_t MaxBin = 1 << 20;
  int64_t MaxSize = 8 << 20;
};

TRtfScanResult RtfPreScan(const void* Data, size_t Size, const TRtfScanLimits& Limits = {});
inline TRtfScanResult RtfPreScan(const Str& Text, const TRtfScanLimits& Limits = {}) {
  return RtfPreScan(Text.Ptr(), static_cast<size_t>(Text.Length()), Limits);
}
// What the field tells the user about a refused text.
const char* RtfScanMessage(TRtfScanResult Result);

// The plain text of RTF the scan refused, for those that need its words
// rather than its formats (an imported file, a converted text): read by
// the project model's own reader, never by a rich edit, in one pass over
// the bytes; control bytes other than tab, CR and LF become "?".
void RefusedRtfToPlainText(const Str& Rtf, Str& Text);

// A plain name as RTF text: "\", "{" and "}" escaped, bytes from 0x80 and
// control bytes as \'hh, so that a name never opens a group or a control
// word of its own.
Str RtfEscapeText(std::string_view Text);

// Rewrites the indents of every paragraph written by a writer that puts
// the offset under \li and the first-line start under \fi (the reverse
// of what readers take: \li the left indent, \fi the first line relative
// to it). Only the run of control words right after each \pard changes.
Str RtfFixSwappedIndents(const Str& Rtf);

// The structure page of an exported text: one line per language (display
// name, and " (" section ")" when the section is not empty), in the page's
// fixed frame; empty when there are no languages.
Str BuildLanguageListRtf(const std::vector<std::pair<Str, Str>>& Languages);
