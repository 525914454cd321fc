/*
 * Joins the shell, which holds the program's state as a model of its controls, to the Qt windows
 * that show it. A user's action reaches a small handler, which passes it to the shell and calls
 * Apply. Apply copies the model into the windows, shows waiting messages and then opens or ends
 * the modal window the shell's state calls for. The front end serves the other direction, giving
 * the shell canvases, clipboard text, file names and figure files. Text changes between CP1252 and
 * QString at this border, while paths keep the file system's own encoding.
 */
#include "app/app_windows.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QStringList>
#include <QTextDocument>

#include "app/cp1252.h"
#include "app/u_cipw.h"
#include "app/figure_writer.h"
#include "app/u_edit.h"
#include "app/u_export.h"
#include "app/u_figure.h"
#include "app/u_plate.h"
#include "app/u_model.h"
#include "app/u_image.h"
#include "app/u_import.h"
#include "app/u_main.h"
#include "app/u_output.h"

namespace geo {

QtFrontEnd::QtFrontEnd() : diagram_(400, 400), legend_(100, 360) {}

Canvas& QtFrontEnd::DiagramCanvas(int width, int height) {
  // Asked again for the same size, the canvas is handed back as it stands, earlier drawing
  // included.
  if (diagram_.width() != width || diagram_.height() != height) diagram_.Resize(width, height);
  return diagram_;
}

Canvas& QtFrontEnd::LegendCanvas() { return legend_; }

std::string QtFrontEnd::ClipboardText() {
  return ToCp1252(QGuiApplication::clipboard()->text());
}

// Gives the chosen path in the file system's encoding, or nothing when the user cancels.
std::optional<std::string> QtFrontEnd::AskFileName(const FileDialogRequest& request) {
  // The modal window comes first, so that the dialog opens over the window the user is working in
  // and not over one behind it.
  QWidget* parent = QApplication::activeModalWidget();
  if (parent == nullptr) parent = QApplication::activeWindow();
  QFileDialog dialog(parent, FromCp1252(request.title));
  dialog.setObjectName("FileDialog");
  // Qt's own dialog: the same on every desktop, and under the offscreen platform.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const bool save = request.kind == FileDialogKind::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  QStringList filters;
  for (const FileFilter& filter : request.filters) {
    QStringList patterns;
    for (const std::string& pattern : filter.patterns) patterns << QFile::decodeName(pattern.c_str());
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    // Qt reads the patterns out of the last brackets, as in "Tables (*.csv *.txt)"; suffixOf below
    // depends on the same form.
    filters << FromCp1252(filter.description) + " (" + patterns.join(' ') + ")";
  }
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (save) {
    // A name typed without an extension takes that of the file type chosen, when the
    // type has a single one.
    const auto suffixOf = [](const QString& filter) {
      // Cutting at the last bracket lets the description hold brackets too: "Drawing (plain)
      // (*.svg)" gives "*.svg" and so "svg". Two patterns have a space between them, and a bare
      // "*" has no dot; both give an empty suffix, so nothing is added to the typed name.
      const QString patterns = filter.section('(', -1).chopped(1);
      return patterns.startsWith("*.") && !patterns.contains(' ') ? patterns.mid(2) : QString();
    };
    // filterSelected comes only when the user picks a file type, so the suffix of the type shown
    // first is set by hand.
    if (!filters.isEmpty()) dialog.setDefaultSuffix(suffixOf(filters.first()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffixOf](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
  }
  if (!request.suggestedName.empty()) {
    const QString suggested = QFile::decodeName(request.suggestedName.c_str());
    const QFileInfo info(suggested);
    // A bare name says nothing about a folder, so the dialog then keeps its own starting
    // directory.
    if (suggested.contains('/')) dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return QFile::encodeName(chosen.first()).toStdString();
}

std::optional<std::string> QtFrontEnd::WriteFigure(const FigureRequest& request, const FigureContent& content,
                                                   AtomicFileWriter& out) {
  return WriteFigureFile(request, content, out);
}

Canvas* QtFrontEnd::FigureMetrics() { return &FigureMetricsCanvas(); }

std::string ProgramFolder() {
  // A path is handed to the file system as it is: in the file system's own encoding.
  std::string folder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
  // Callers can put a file name straight after the folder, as the result ends in a slash.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

void ShowMessageBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                  QMessageBox::Ok, parent);
  box.setObjectName("MessageBox");
  box.exec();
}

// The main window is made first because every other window is given it in its constructor.
AppWindows::AppWindows(Shell& shell, QtFrontEnd& frontEnd) : shell_(shell), frontEnd_(frontEnd) {
  const ControlModel defined = ControlModel::Defined();
  main_ = std::make_unique<TMainForm>(defined, *this);
  output_ = new TOutputForm(defined, *this, main_.get());
  image_ = new TImageForm(defined[WindowId::TImageForm], main_.get());
  symCol_ = new TSymColForm(defined[WindowId::TSymColForm], main_.get());
  edit_ = new TEditForm(defined, *this, main_.get());
  cipw_ = new TCipwForm(defined, *this, main_.get());
  import_ = new TImportForm(defined, *this, main_.get());
  export_ = new TExportForm(defined, *this, main_.get());
  plate_ = new TPlateForm(defined, *this, main_.get());
  figure_ = new TFigureForm(defined[WindowId::TFigureForm], main_.get());
  TFigureForm::Actions figureActions;
  figureActions.tip = [this](QPointF p) {
    const std::optional<SampleIdentity> identity = shell_.IdentifyFigure(p.x(), p.y());
    // An empty string means no tip. The conversion escapes characters such as < and &, so a sample
    // name holding them is shown as written and not taken for markup.
    return identity ? Qt::convertFromPlainText(FromCp1252(IdentityTip(*identity)), Qt::WhiteSpaceNormal) : QString();
  };
  figureActions.click = [this](QPointF p) {
    if (shell_.ClickFigure(p.x(), p.y())) Apply();
  };
  figureActions.zoom = [this](const std::optional<FigureRanges>& r) {
    shell_.ZoomFigure(r);
    Apply();
  };
  figureActions.shown = [this] { return shell_.FigureShown(); };
  figureActions.back = [this] {
    shell_.BackFigureZoom();
    Apply();
  };
  figureActions.apply = [this] {
    shell_.ApplyFigureZoom();
    Apply();
  };
  figureActions.copy = [this] { CopyFigure(); };
  // Only the shell is told here; the other windows are not brought up to date until the next
  // Mirror.
  figureActions.closed = [this] { shell_.CloseFigureWindow(); };
  figure_->SetActions(std::move(figureActions));
  model_ = new TModelForm(defined, *this, main_.get());
  // The pointer over the diagram names the sample under it; a click keeps it in the
  // window's status line.
  image_->SetPointer(
      [this](QPoint p) {
        const std::optional<SampleIdentity> identity = shell_.Identify(p.x(), p.y());
        return identity ? Qt::convertFromPlainText(FromCp1252(IdentityTip(*identity)), Qt::WhiteSpaceNormal)
                        : QString();
      },
      [this](QPoint p) {
        if (shell_.ClickDiagram(p.x(), p.y())) Apply();
      });
  // The diagram and its legend open to the right of the panel, not over it.
  main_->move(20, 20);
  image_->move(330, 20);
  // This place holds only while the diagram is hidden: Mirror sets the legend beside the diagram
  // once that is visible.
  symCol_->move(330 + 560, 20);
  frontEnd_.Work().SetOwner(main_.get());
  // Mirror and not Apply, so that no message box or modal window starts its event loop inside the
  // constructor.
  Mirror();
}

AppWindows::~AppWindows() = default;

// The control model says which window a control belongs to, and that window finds the widget. The
// figure and diagram windows give only their status lines; a control of a window not listed gives
// null.
QWidget* AppWindows::Widget(ControlId id) const {
  switch (ControlModel::Defined()[id].window) {
    case WindowId::TMainForm: return main_->Control(id);
    case WindowId::TOutputForm: return output_->Control(id);
    case WindowId::TEditForm: return edit_->Control(id);
    case WindowId::TExportForm: return export_->Control(id);
    case WindowId::TPlateForm: return plate_->Control(id);
    case WindowId::TFigureForm: return id == ControlId::lbFigureStatus ? figure_->Status() : nullptr;
    case WindowId::TModelForm: return model_->Control(id);
    case WindowId::TImageForm: return id == ControlId::lbDiagramStatus ? image_->Status() : nullptr;
    case WindowId::TCipwForm: return cipw_->Control(id);
    case WindowId::TImportForm: return import_->Control(id);
    default: return nullptr;
  }
}

QWidget* AppWindows::Widget(std::string_view name) const {
  const std::optional<ControlId> id = shell_.FindControl(name);
  return id ? Widget(*id) : nullptr;
}

// Copies one way, from the shell to the windows. It neither shows messages nor touches modal
// loops, so it can be called from within SyncModal.
void AppWindows::Mirror() {
  const ControlModel& model = shell_.Model();
  main_->Apply(model);
  output_->Apply(model);
  edit_->Apply(model);
  cipw_->Apply(model);
  import_->Apply(model);
  export_->Apply(model);
  plate_->Apply(model);
  figure_->Apply(model[WindowId::TFigureForm], model[ControlId::lbFigureStatus], shell_.FigureScene(),
                 shell_.FigureRevision());
  model_->Apply(model);
  image_->Apply(model[WindowId::TImageForm], frontEnd_.Diagram());
  image_->ApplyStatus(model[ControlId::lbDiagramStatus]);
  symCol_->Apply(model[WindowId::TSymColForm], frontEnd_.Legend());
  if (model[WindowId::TImageForm].visible) {
    // Follows the diagram's right edge, window frame included, and keeps the legend's own height
    // on the screen: a frame at 330 that is 520 wide ends at 849, so the legend goes to 859.
    symCol_->move(image_->frameGeometry().right() + 10, symCol_->y());
  }
}

void AppWindows::ShowMessages() {
  for (const std::string& text : shell_.TakeMessages()) {
    ShowMessageBox(main_.get(), FromCp1252(text));
  }
}

// Works at two depths. The outer call runs modal windows one after another; a handler fired inside
// such a window comes here again through Apply and can only end that window's loop.
void AppWindows::SyncModal() {
  if (openModal_ != ModalState::None) {
    // Inside a modal window's loop: the shell has closed it, so end the loop.
    if (shell_.Modal() != openModal_) ModalDialog(openModal_)->done(QDialog::Accepted);
    // The outer call's loop goes on from here: it opens the next modal window if the shell has
    // moved to another state.
    return;
  }
  while (shell_.Modal() != ModalState::None && !shell_.QuitDone()) {
    const ModalState state = shell_.Modal();
    QDialog* dialog = ModalDialog(state);
    // Set before exec, since handlers run during exec and must find the window marked as open;
    // otherwise they would start a second loop for it.
    openModal_ = state;
    dialog->exec();
    openModal_ = ModalState::None;
    // Closed by its close box (or Escape) rather than by the shell: tell the shell,
    // which then runs what the command had left to do.
    if (shell_.Modal() == state) shell_.CloseModal();
    // Apply would call SyncModal again and open a following window one level deeper, so its two
    // display steps are made directly.
    Mirror();
    ShowMessages();
  }
}

QDialog* AppWindows::ModalDialog(ModalState state) const {
  switch (state) {
    case ModalState::OutputOptions: return output_;
    case ModalState::CipwOptions: return cipw_;
    case ModalState::ColumnChooser: return import_;
    case ModalState::ExportOptions: return export_;
    case ModalState::PlateOptions: return plate_;
    case ModalState::ModelCurve: return model_;
    case ModalState::ImportEditor:
    case ModalState::ResultWindow:
    case ModalState::None: break;
  }
  // The import editor and the result window share the edit form. A state missing from the switch
  // would end here too; both callers rule out None beforehand.
  return edit_;
}

void AppWindows::Apply() {
  frontEnd_.Work().EndOfEvent();
  // A message box runs an event loop, so a handler can arrive while the windows are being updated.
  // Its change is already in the shell, but it starts no second update.
  if (applying_) return;
  applying_ = true;
  Mirror();
  ShowMessages();
  // Cleared before SyncModal, which may stay in a modal loop for long: were it still set, clicks
  // in that window would change the shell but never show.
  applying_ = false;
  SyncModal();
  if (shell_.QuitDone()) main_->close();
}

void AppWindows::CopyFigure() {
  const PubScene& scene = shell_.FigureScene();
  // With no figure the clipboard keeps what it had.
  if (scene.Empty()) return;
  FigureContent content;
  content.scene = &scene;
  auto* mime = new QMimeData;
  FigureRequest request;
  request.widthMm = scene.designWidthMm;
  std::string bytes;
  request.format = FigureFormat::svg;
  // An empty result means success, so a format that fails is left out and the others are still
  // offered. QByteArray copies the bytes, which lets the same string serve the next format.
  if (!FigureBytes(request, content, bytes))
    mime->setData("image/svg+xml", QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  request.format = FigureFormat::pdf;
  if (!FigureBytes(request, content, bytes))
    mime->setData("application/pdf", QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  request.format = FigureFormat::png;
  if (!FigureBytes(request, content, bytes)) {
    const QByteArray png(bytes.data(), static_cast<qsizetype>(bytes.size()));
    mime->setData("image/png", png);
    // The same picture is also offered as a plain image, for programs that do not take PNG data by
    // its type.
    mime->setImageData(QImage::fromData(png, "PNG"));
  }
  // The clipboard takes ownership of the data, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(mime);
}

void AppWindows::Menu(MenuId id) {
  // Apply follows whatever the shell answers, so a message from a command that did not go through
  // is still shown.
  shell_.ChooseMenu(id);
  Apply();
}

void AppWindows::Click(ControlId id) {
  shell_.Click(id);
  Apply();
}

void AppWindows::ClickItem(ControlId id, int item) {
  shell_.ClickItem(id, item);
  Apply();
}

void AppWindows::TickItem(ControlId id, int item) {
  shell_.TickItem(id, item);
  Apply();
}

void AppWindows::DropFile(const std::string& path) {
  shell_.DropFile(path);
  Apply();
}

void AppWindows::OpenFile(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  if (!shell_.OpenFile(paths.front())) {
    ShowMessageBox(main_.get(), QFile::decodeName(paths.front().c_str()) +
                                    QStringLiteral(" is neither a data file of the program (.sav, or .txt "
                                                   "beginning with its title line) nor a table (.csv, .tsv, "
                                                   ".txt, .xlsx), and was not opened."));
  }
  // May run the modal windows that opening the file leads to, so the note on the files left over
  // usually waits until they are closed. Given a, b and c, it opens a and then names "b, c.".
  Apply();
  if (paths.size() > 1) {
    QStringList left;
    for (std::size_t i = 1; i < paths.size(); ++i) left << QFile::decodeName(paths[i].c_str());
    ShowMessageBox(main_.get(), QStringLiteral("The program opens one file at a time; these were left: ") +
                                    left.join(QStringLiteral(", ")) + QLatin1Char('.'));
  }
}

void AppWindows::Radio(ControlId id, int item) {
  shell_.ChooseRadio(id, item);
  Apply();
}

void AppWindows::Text(ControlId id, const QString& text) {
  shell_.ChangeText(id, ToCp1252(text));
  Apply();
}

void AppWindows::UpDown(ControlId id, int direction) {
  shell_.PressUpDown(id, direction);
  Apply();
}

void AppWindows::CloseModal() {
  // The shell's state changes first; SyncModal, reached through Apply, then sees that it differs
  // from the open window and ends that window's loop.
  shell_.CloseModal();
  Apply();
}

}  // namespace geo
