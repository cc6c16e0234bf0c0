// The file dialog window itself, answered as a user would: the type list, the type chosen last,
// the default suffix and the answer's type.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include "app/ui/FileDialog.h"
#include "tests/support/FormatFiles.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/Screenshot.h"

namespace {

// A save request whose folder comes from the caller; the second test turns it into an open
// request.
FileDialogRequest ExportRequest(const QString& folder) {
    FileDialogRequest r;
    r.mode = FileDialogMode::Save;
    r.title = "Export Track Data";
    r.folder = folder;
    // Captions and patterns alternate between the bars, and the third type has two patterns joined
    // by a semicolon.
    r.filters = ParseFileFilters(
        "POT file (*.pot)|*.pot|MapServerScript(*.mps)|*.mps|Plorix file|*.zub;*.px2|All "
        "files|*.*|");
    // Counts from 1, so 3 is the Plorix type.
    r.filterIndex = 3;
    r.fileName = "trip";
    r.defaultSuffix = "px2";
    r.overwritePrompt = true;
    return r;
}

TEST(FileDialogWindow, ShowsTheTypesAndAnswersThePathAndTypeChosen) {
    formatfiles::TempDir dir;
    const QString folder = QString::fromStdString(dir.Path(""));
    // Queued first, since ShowFileDialogWindow returns only after the modal dialog has been
    // closed.
    AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Export Track Data");
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // Each type becomes one Qt name filter: semicolons turn into spaces, a pattern already in
        // the caption is not repeated, and *.* becomes *.
        EXPECT_EQ(dialog->nameFilters(),
                  (QStringList{"POT file (*.pot)", "MapServerScript (*.mps)",
                               "Plorix file (*.zub *.px2)", "All files (*)"}));
        EXPECT_EQ(dialog->selectedNameFilter(), "Plorix file (*.zub *.px2)");
        EXPECT_EQ(dialog->defaultSuffix(), "px2");
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "trip");
        SaveScreenshot(dialog, "FileDialog-export");
        dialog->selectNameFilter("MapServerScript (*.mps)");
        name->setText("day2");
        // Return accepts the dialog, which ends ShowFileDialogWindow below.
        QTest::keyClick(name, Qt::Key_Return);  // as a user confirms the name
    });
    const FileDialogAnswer answer = ShowFileDialogWindow(ExportRequest(folder));
    EXPECT_TRUE(answer.accepted);
    // The default suffix stays px2 though the MapServerScript type was chosen, so "day2" becomes
    // "day2.px2"; the type is answered apart, as index 2.
    EXPECT_EQ(answer.path, folder + "day2.px2");
    EXPECT_EQ(answer.filterIndex, 2);
}

TEST(FileDialogWindow, CancelAnswersNothingAndAnOpenWantsAnExistingFile) {
    formatfiles::TempDir dir;
    FileDialogRequest request = ExportRequest(QString::fromStdString(dir.Path("")));
    // The rest of the save request stays as it was, so the open request also carries a default
    // suffix and the overwrite flag.
    request.mode = FileDialogMode::Open;
    request.fileName = "*.pot";
    request.filterIndex = 9;  // past the list: the first type
    AnswerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->selectedNameFilter(), "POT file (*.pot)");
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->text().isEmpty());  // a pattern is no name to propose
        dialog->reject();
    });
    EXPECT_FALSE(ShowFileDialogWindow(request).accepted);
}

}  // namespace
