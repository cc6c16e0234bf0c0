// File dialogs: one open or save request, answered by the current answerer. The default answerer
// shows Qt's own (non-native) file dialog, so it looks the same on every desktop; a test
// installs an answerer that returns a path at once, so no test ever waits on a window.
//
// FileDialog keeps a dialog's state between uses as a window's open and save dialogs do: the
// file name and the filter index chosen last stay, so the next use starts from them.
// UI thread only.
#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

// One entry of a dialog's type list: its caption as shown ("POT file (*.pot)") and its patterns
// ("*.pot", or several joined by ';').
struct FileFilter {
    QString caption;
    QString pattern;
};

enum class FileDialogMode { Open, Save };

struct FileDialogRequest {
    FileDialogMode mode = FileDialogMode::Open;
    QWidget* parent = nullptr;
    QString title;
    QString folder;  // initial folder; empty for the current one
    // The proposed name. A pattern ("*.pot", "*.zub;*.px2") names no file: the window lists
    // what it matches at first, under the type of the same patterns or else under a type of its
    // own before the others (a file chosen there answers the first type that names it).
    QString fileName;
    std::vector<FileFilter> filters;
    int filterIndex = 1;    // from 1, within filters
    QString defaultSuffix;  // without the dot; added to a chosen name without one
    bool overwritePrompt = false;
};

struct FileDialogAnswer {
    bool accepted = false;
    QString path;         // with '/' separators
    int filterIndex = 1;  // the type chosen, from 1
};

using FileDialogAnswerer = std::function<FileDialogAnswer(const FileDialogRequest&)>;

// Hands the request to the current answerer.
FileDialogAnswer RunFileDialog(const FileDialogRequest& request);
// The answerer that shows QFileDialog.
FileDialogAnswer ShowFileDialogWindow(const FileDialogRequest& request);
// Installs `answerer` (an empty one restores the window) and returns the previous one.
FileDialogAnswerer SetFileDialogAnswerer(FileDialogAnswerer answerer);

class ScopedFileDialogAnswerer {
  public:
    explicit ScopedFileDialogAnswerer(FileDialogAnswerer answerer)
        : previous_(SetFileDialogAnswerer(std::move(answerer))) {}
    ~ScopedFileDialogAnswerer() { SetFileDialogAnswerer(std::move(previous_)); }
    ScopedFileDialogAnswerer(const ScopedFileDialogAnswerer&) = delete;
    ScopedFileDialogAnswerer& operator=(const ScopedFileDialogAnswerer&) = delete;

  private:
    FileDialogAnswerer previous_;
};

// "Caption|pattern|Caption|pattern|..." (a trailing '|' allowed) as a list of entries.
std::vector<FileFilter> ParseFileFilters(const QString& filter);

// A window's open or save dialog. Set its fields, then Execute.
class FileDialog {
  public:
    explicit FileDialog(FileDialogMode mode) : mode_(mode) {}

    QString Title;
    QString InitialDir;
    QString FileName;  // the proposed name before Execute, the chosen path after it
    std::vector<FileFilter> Filter;
    int FilterIndex = 1;
    QString DefaultExt;  // without the dot; a save adds it to a name without one
    bool OverwritePrompt = false;

    // Shows the dialog (through the answerer). True when a file was chosen: FileName and
    // FilterIndex then hold the choice. A filter index outside the list starts from the first.
    bool Execute(QWidget* parent);

    FileDialogMode Mode() const { return mode_; }

  private:
    FileDialogMode mode_;
};

// The folder part of a path up to and including its last separator ('/', or '\' in a path
// from older settings); empty when it has none.
QString FolderOfPath(const QString& path);
// The name part after the last separator.
QString NameOfPath(const QString& path);
// A folder as a dialog starts in: '\' read as '/'.
QString FolderForDialog(const QString& folder);
