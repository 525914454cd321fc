#pragma once
// The five windows of the program over one Shell. After every event it forwards to the
// shell it brings every window up to date from the shell's model, shows the message
// boxes the command left, and opens or closes the modal windows the model names.
#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/control_widgets.h"
#include "app/progress_dialog.h"
#include "app/qt_canvas.h"
#include "shell/shell.h"

class QDialog;

namespace geo {

class TMainForm;
class TOutputForm;
class TImageForm;
class TSymColForm;
class TEditForm;
class TCipwForm;
class TModelForm;
class TImportForm;
class TExportForm;
class TPlateForm;
class TFigureForm;

// The images of the diagram and legend windows and the clipboard, as the shell needs them.
class QtFrontEnd final : public FrontEnd {
 public:
  QtFrontEnd();
  Canvas& DiagramCanvas(int width, int height) override;
  Canvas& LegendCanvas() override;
  std::string ClipboardText() override;
  // A Qt file dialog (object name "FileDialog"), modal over the active window.
  std::optional<std::string> AskFileName(const FileDialogRequest& request) override;
  // The progress dialog of long work.
  Progress& WorkProgress() override { return progress_; }
  QtWorkProgress& Work() { return progress_; }
  // A PDF, SVG or PNG figure (WriteFigureFile).
  std::optional<std::string> WriteFigure(const FigureRequest& request, const FigureContent& content,
                                         AtomicFileWriter& out) override;
  Canvas* FigureMetrics() override;

  const QtCanvas& Diagram() const { return diagram_; }
  const QtCanvas& Legend() const { return legend_; }

 private:
  QtCanvas diagram_;
  QtCanvas legend_;
  QtWorkProgress progress_;
};

// The program folder of the running program: the folder of its file, ending with "/".
std::string ProgramFolder();

class AppWindows final : public EventSink {
 public:
  // The shell must have been started. Creates the windows in the order of the program's
  // definition (main window, output options, diagram, legend, import editor) and brings
  // them up to date; none is shown yet.
  AppWindows(Shell& shell, QtFrontEnd& frontEnd);
  ~AppWindows() override;
  AppWindows(const AppWindows&) = delete;
  AppWindows& operator=(const AppWindows&) = delete;

  TMainForm& Main() const { return *main_; }
  TOutputForm& Output() const { return *output_; }
  TImageForm& Image() const { return *image_; }
  TSymColForm& SymCol() const { return *symCol_; }
  TEditForm& Edit() const { return *edit_; }
  TCipwForm& Cipw() const { return *cipw_; }
  TImportForm& Import() const { return *import_; }
  TExportForm& Export() const { return *export_; }
  TPlateForm& Plate() const { return *plate_; }
  TFigureForm& Figure() const { return *figure_; }

  // The widget of a control, whichever window holds it.
  QWidget* Widget(ControlId id) const;
  // The widget a control name means now: the open modal window's before the others'
  // (Shell::FindControl); nullptr for an unknown name.
  QWidget* Widget(std::string_view name) const;

  // Mirrors the model, shows pending message boxes, opens or closes modal windows, and
  // closes the main window once Quit has run.
  void Apply();

  void Menu(MenuId id) override;
  void Click(ControlId id) override;
  void ClickItem(ControlId id, int item) override;
  void TickItem(ControlId id, int item) override;
  void Radio(ControlId id, int item) override;
  void Text(ControlId id, const QString& text) override;
  void UpDown(ControlId id, int direction) override;
  void CloseModal() override;
  void DropFile(const std::string& path) override;
  // The files given to the program to open (its command line): the first opens as
  // Shell::OpenFile takes it, and a message names the others, which are left.
  void OpenFile(const std::vector<std::string>& paths);

 private:
  void Mirror();
  void ShowMessages();
  void SyncModal();
  // The dialog that shows a modal state.
  QDialog* ModalDialog(ModalState state) const;

  Shell& shell_;
  QtFrontEnd& frontEnd_;
  std::unique_ptr<TMainForm> main_;
  TOutputForm* output_ = nullptr;  // owned by main_
  TImageForm* image_ = nullptr;
  TSymColForm* symCol_ = nullptr;
  TEditForm* edit_ = nullptr;
  TCipwForm* cipw_ = nullptr;
  TModelForm* model_ = nullptr;
  TImportForm* import_ = nullptr;
  TExportForm* export_ = nullptr;
  TPlateForm* plate_ = nullptr;
  TFigureForm* figure_ = nullptr;
  // Puts the Figure window's figure on the clipboard as SVG, PDF and PNG.
  void CopyFigure();
  ModalState openModal_ = ModalState::None;  // the modal window whose loop is running
  bool applying_ = false;
};

// Shows one message box, modal, as the shell's messages and the start-up credit are.
void ShowMessageBox(QWidget* parent, const QString& text);

}  // namespace geo
