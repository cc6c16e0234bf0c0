// What a file dialog window shows a user: the files its list holds in the folder it shows, and
// choosing a name as a user types it.
#pragma once

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <ostream>

// Names in a failed expectation read as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// How long a test gives a file dialog's answer: the list may take up to kListingMs to fill.
inline constexpr int kListingMs = 10000;
inline constexpr int kFileDialogAnswerMs = 2 * kListingMs;

// The names of the files (not folders) the dialog lists, sorted.
inline QStringList FilesListed(const QFileDialog& dialog) {
    QStringList names;
    const auto* view = dialog.findChild<QAbstractItemView*>("listView");
    if (!view || !view->model()) return names;
    const QAbstractItemModel& model = *view->model();
    const QModelIndex root = view->rootIndex();
    const QDir folder = dialog.directory();
    for (int row = 0; row < model.rowCount(root); ++row) {
        const QModelIndex item = model.index(row, 0, root);
        if (!(model.flags(item) & Qt::ItemIsEnabled)) continue;
        const QString name = item.data().toString();
        if (!QFileInfo(folder.filePath(name)).isDir()) names << name;
    }
    names.sort();
    return names;
}

// The files listed once all of `expected` are among them; the list fills from another thread,
// so this waits for them (up to `timeoutMs`) and answers what is listed then, whatever it is.
inline QStringList FilesListedOnceShown(const QFileDialog& dialog, const QStringList& expected,
                                        int timeoutMs = kListingMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    QStringList listed = FilesListed(dialog);
    auto all = [&] {
        return std::all_of(expected.begin(), expected.end(),
                           [&](const QString& name) { return listed.contains(name); });
    };
    while (!all() && std::chrono::steady_clock::now() < end) {
        QTest::qWait(20);
        listed = FilesListed(dialog);
    }
    return listed;
}

// Types `name` into the dialog's name box and confirms it with Enter, as a user does.
inline void ChooseName(QFileDialog& dialog, const QString& name) {
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    if (!edit) {
        dialog.reject();
        return;
    }
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}
