#include "app/ui/FileDialog.h"

#include <QFileDialog>
#include <QRegularExpression>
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

// The patterns of "*.pot" or "*.zub;*.px2" as Qt reads them; "*.*" would miss names without a
// dot here, "*" does not.
QStringList PatternsOf(const QString& text) {
    QStringList patterns = text.split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) {
        p = p.trimmed();
        if (p == "*.*") p = "*";
    }
    patterns.removeAll(QString());
    return patterns;
}

// Qt reads a filter's patterns from the parentheses at its end, so every entry gets them from
// its pattern.
QString QtFilter(const FileFilter& filter) {
    QString caption = filter.caption.trimmed();
    const qsizetype open = caption.lastIndexOf('(');
    if (caption.endsWith(')') && open > 0) caption = caption.left(open).trimmed();
    return caption + " (" + PatternsOf(filter.pattern).join(' ') + ")";
}

// Whether a pattern other than the catch-all names the file.
bool NamesFile(const QStringList& patterns, const QString& name) {
    for (const QString& p : patterns)
        if (p != "*" &&
            QRegularExpression::fromWildcard(p, Qt::CaseInsensitive).match(name).hasMatch())
            return true;
    return false;
}

// What the list shows first. A proposed name that is a pattern lists what it matches, as the
// name box of a Windows dialog does: the type of the same patterns when there is one (the one
// chosen last, when it is), else a type of the pattern's own put before the others.
struct FirstListing {
    QStringList shown;   // the types as Qt shows them
    int selected = 0;    // within shown
    int chosenLast = 0;  // the request's type, from 0, within its list
    bool ownType = false;
};

FirstListing ListingOf(const FileDialogRequest& request) {
    FirstListing listing;
    for (const FileFilter& f : request.filters) listing.shown << QtFilter(f);
    const int count = static_cast<int>(request.filters.size());
    const int index = request.filterIndex;
    listing.chosenLast = index >= 1 && index <= count ? index - 1 : 0;
    listing.selected = listing.chosenLast;
    if (!IsPattern(request.fileName)) return listing;
    const QStringList proposed = PatternsOf(request.fileName);
    if (proposed.isEmpty()) return listing;
    auto same = [&](int i) { return PatternsOf(request.filters[size_t(i)].pattern) == proposed; };
    if (count > 0 && same(listing.selected)) return listing;
    for (int i = 0; i < count; ++i) {
        if (!same(i)) continue;
        listing.selected = i;
        return listing;
    }
    listing.shown.prepend(proposed.join(' '));
    listing.selected = 0;
    listing.ownType = true;
    return listing;
}

// The type (from 1) a file chosen under the pattern's own type answers: the first type that
// names it, from the one chosen last on; that one when none does.
int TypeOfFile(const FileDialogRequest& request, int chosenLast, const QString& path) {
    const QString name = NameOfPath(path);
    const int count = static_cast<int>(request.filters.size());
    for (int k = 0; k < count; ++k) {
        const int i = (chosenLast + k) % count;
        if (NamesFile(PatternsOf(request.filters[size_t(i)].pattern), name)) return i + 1;
    }
    return chosenLast + 1;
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
    const FirstListing listing = ListingOf(request);
    if (!listing.shown.isEmpty()) {
        dialog.setNameFilters(listing.shown);
        dialog.selectNameFilter(listing.shown[listing.selected]);
    }
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty() && !IsPattern(request.fileName))
        dialog.selectFile(request.fileName);

    FileDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return answer;
    answer.accepted = true;
    answer.path = dialog.selectedFiles().front();
    int chosen = static_cast<int>(listing.shown.indexOf(dialog.selectedNameFilter()));
    if (listing.ownType)
        chosen =
            chosen == 0 ? TypeOfFile(request, listing.chosenLast, answer.path) - 1 : chosen - 1;
    answer.filterIndex = std::max(chosen, 0) + 1;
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
