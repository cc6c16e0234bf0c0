/*
 * Turns a request for a file name into an answer through a replaceable function, with a Qt window
 * as the fallback. FileDialog::Execute builds the request from its fields, RunFileDialog passes it
 * on, and an accepted answer is written back to the fields for the next use. The installed
 * function is one slot shared by the whole process. Filter indexes count from 1 and are shifted to
 * Qt's zero-based list only where the window is shown.
 */
#include "app/ui/FileDialog.h"

#include <QFileDialog>
#include <QStringList>

namespace {

FileDialogAnswerer& CurrentAnswerer() {
    // Empty until something is installed, which RunFileDialog takes to mean the window.
    static FileDialogAnswerer answerer;
    return answerer;
}

bool IsPattern(const QString& name) {
    return name.contains('*') || name.contains('?');
}

// Qt reads a filter's patterns from the parentheses at its end, so every entry gets them from
// its pattern; "*.*" would miss names without a dot here, "*" does not.
QString QtFilter(const FileFilter& filter) {
    QString caption = filter.caption.trimmed();
    const qsizetype open = caption.lastIndexOf('(');
    // A caption that already ends in its patterns loses them first, so "POT file (*.pot)" does not
    // show them twice. With open > 0, a caption that is nothing but parentheses stays whole.
    if (caption.endsWith(')') && open > 0) caption = caption.left(open).trimmed();
    QStringList patterns = filter.pattern.split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) {
        p = p.trimmed();
        if (p == "*.*") p = "*";
    }
    return caption + " (" + patterns.join(' ') + ")";
}

}  // namespace

FileDialogAnswer RunFileDialog(const FileDialogRequest& request) {
    const FileDialogAnswerer answerer = CurrentAnswerer();  // a copy: it may replace itself
    return answerer ? answerer(request) : ShowFileDialogWindow(request);
}

FileDialogAnswerer SetFileDialogAnswerer(FileDialogAnswerer answerer) {
    // A moved-from std::function has an unspecified value, so the slot must be filled again before
    // anything reads it.
    FileDialogAnswerer previous = std::move(CurrentAnswerer());
    CurrentAnswerer() = std::move(answerer);
    return previous;
}

FileDialogAnswer ShowFileDialogWindow(const FileDialogRequest& request) {
    QFileDialog dialog(request.parent, request.title, request.folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const bool save = request.mode == FileDialogMode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    QStringList filters;
    for (const FileFilter& f : request.filters) filters << QtFilter(f);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // With three filters, index 3 selects entry 2, while 0 or 4 falls back to entry 0.
        const int index = request.filterIndex;
        dialog.selectNameFilter(
            filters.value(index >= 1 && index <= filters.size() ? index - 1 : 0));
    }
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty() && !IsPattern(request.fileName))
        dialog.selectFile(request.fileName);

    FileDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return answer;
    answer.accepted = true;
    answer.path = dialog.selectedFiles().front();
    // A filter that is not found gives -1, so 0 after the shift, which the next line raises to 1.
    // Of two identical entries the first is reported.
    answer.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (answer.filterIndex < 1) answer.filterIndex = 1;
    return answer;
}

std::vector<FileFilter> ParseFileFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    std::vector<FileFilter> list;
    // "A|*.a|B|*.b|" splits into five parts; the loop takes two pairs and stops before the lone
    // empty fifth.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
        list.push_back({parts[i], parts[i + 1]});
    }
    return list;
}

bool FileDialog::Execute(QWidget* parent) {
    FileDialogRequest request;
    request.mode = mode_;
    request.parent = parent;
    request.title = Title;
    request.folder = InitialDir;
    request.fileName = FileName;
    request.filters = Filter;
    const int count = static_cast<int>(Filter.size());
    request.filterIndex = FilterIndex >= 1 && FilterIndex <= count ? FilterIndex : 1;
    request.defaultSuffix = DefaultExt;
    request.overwritePrompt = OverwritePrompt;

    FileDialogAnswer answer = RunFileDialog(request);
    // A cancelled dialog leaves FileName and FilterIndex as they were.
    if (!answer.accepted || answer.path.isEmpty()) return false;
    QString path = answer.path;
    // Covers an answerer that returns a bare name. Only the name part is searched for a dot, so
    // "/a.b/plan" with "pot" still becomes "/a.b/plan.pot".
    if (mode_ == FileDialogMode::Save && !DefaultExt.isEmpty() && !NameOfPath(path).contains('.'))
        path += '.' + DefaultExt;
    FileName = path;
    FilterIndex = answer.filterIndex;
    return true;
}

QString FolderOfPath(const QString& path) {
    // A missing separator gives -1, so the maximum is the later one of either kind: "a/b\c" is cut
    // at 3 and yields "a/b\".
    const qsizetype cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString NameOfPath(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    // Without a separator cut is -1, and mid(0) is the whole path.
    return path.mid(cut + 1);
}

QString FolderForDialog(const QString& folder) {
    QString f = folder;
    f.replace('\\', '/');
    return f;
}
