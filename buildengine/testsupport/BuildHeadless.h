#pragma once
// Test support, never shipped: a headless host that records every message
// and the log and answers each question from a table. A question the table
// does not list is recorded as a failure.
#include <map>
#include <string>
#include <vector>

#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_Compress.h"

struct THeadlessBuild {
  std::map<TBuildQuestion, bool> Answers;
  Str ProductName = Str("Fixture Product");
  std::vector<std::string> Messages; // "title|text", questions included
  std::vector<std::string> Unlisted; // questions without an answer
  std::vector<std::string> LogLines; // the log as shown
  std::map<TBuildQuestion, int> Asked;
  int32_t CancelAfterItems = -1;     // Cancel pressed when item n is reported
  int32_t ItemsReported = 0;
  std::string CancelAtLine;          // Cancel pressed when a log line starts so
  int32_t CancelAfterBlocks = -1;    // Cancel pressed at compression report n
  int32_t BlocksReported = 0;
  bool UninstallSupport = false;

  // Installs itself as the build's host and progress window.
  THeadlessBuild();
  ~THeadlessBuild();
  // The standard answers: overwrite Yes, enable uninstall support Ok,
  // missing default texts Discard, missing source Ok, per-user key Ok,
  // items without group Skip all.
  void StandardAnswers();
  // Question names of the answer overrides: overwrite, uninstall, texts,
  // source, peruser, nogroup.
  static bool QuestionByName(const std::string& Name, TBuildQuestion& Q);
  bool HasMessage(const std::string& Part) const;
};
