// File > "Record Session..." and "Stop Recording": the session written as a script of
// the driver while the user works.
#include "shell/commands.h"
#include "shell/shell.h"

namespace geo {

void ShowRecordingMenus(Session& s) {
  const bool on = s.recording.Active();
  s[MenuId::mnRecordSession].visible = !on;
  s[MenuId::mnStopRecording].visible = on;
}

void RecordSessionCommand(Session& s) {
  FileDialogRequest request;
  request.kind = FileDialogKind::Save;
  request.title = "Record Session";
  request.filters = {{"geodraw-script sessions", {"*.gds"}}, {"All files", {}}};
  request.suggestedName = s.shell.programFolder + "session.gds";
  const std::optional<std::string> path = s.frontEnd.AskFileName(request);
  if (!path) return;
  if (auto error = s.recording.Start(*path, s.shell.programFolder)) s.ShowMessage(*error);
  ShowRecordingMenus(s);
}

void StopRecordingCommand(Session& s) {
  if (auto error = s.recording.Stop()) s.ShowMessage(*error);
  ShowRecordingMenus(s);
}

}  // namespace geo
