// One item command at a time. Adding files, folder imports, drops, list
// refreshes and checks hold a TItemRunScope for their whole run, also
// while they process messages without a wait box; the form then refuses
// table-changing commands (RefuseDuringItemCommand) and keeps a close for
// the end.
#pragma once

class TFormMain;

class TItemRunScope {
public:
  explicit TItemRunScope(TFormMain& Form);
  ~TItemRunScope();
  TItemRunScope(const TItemRunScope&) = delete;
  TItemRunScope& operator=(const TItemRunScope&) = delete;

private:
  TFormMain& FForm;
};
