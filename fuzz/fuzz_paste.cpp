// Pasted text saved by the import editor and opened again: single-file mode, or list
// mode when the input holds a NUL byte (the list before it, the data after it); then an
// X-Y diagram of the first two element columns is drawn when the data set allows it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_shell_support.h"

using geo::ControlId;
using geo::MenuId;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const geo::fuzz::FuzzFolder folder;
  const std::string text(reinterpret_cast<const char*>(data), size);
  folder.Reset();
  geo::fuzz::FuzzHost host;
  geo::Shell shell(folder.folder(), host);
  shell.Start();
  const std::size_t nul = text.find('\0');
  if (nul == std::string::npos) {
    shell.ChooseMenu(MenuId::mnSingleFile);
    host.SetClipboard(text);
    shell.Click(ControlId::btnPaste);
    shell.Click(ControlId::btnSavLXY);
  } else {
    shell.ChooseMenu(MenuId::mnListFiles);
    host.SetClipboard(text.substr(0, nul));
    shell.Click(ControlId::btnPaste);
    shell.Click(ControlId::btnSavLis);
    host.SetClipboard(text.substr(nul + 1));
    shell.Click(ControlId::btnPaste);
    shell.Click(ControlId::btnSavDat);
  }
  shell.CloseModal();
  if (shell.ChooseMenu(MenuId::mnXY)) {
    shell.ClickItem(ControlId::ListBoxX, 1);
    shell.ClickItem(ControlId::ListBoxY, 2);
    shell.Click(ControlId::btnDraw);
  }
  if (shell.ChooseMenu(MenuId::mnSpider)) {
    shell.ClickItem(ControlId::lisBoxSpd, 1);
    shell.Click(ControlId::btnRead);
    shell.Click(ControlId::btnDraw);
  }
  shell.TakeMessages();
  return 0;
}
