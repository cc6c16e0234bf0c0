/*
 * Lists the control's waypoint symbol names in a modal dialog and returns the picked one, as
 * Shift-JIS text or as a code. Both entry points use RunPicker, which sets the names and the start
 * index before exec, because showing the dialog places the caret. A click, a key that moves the
 * caret, or Enter ends the dialog at once.
 */
#include "app/editors/SelSmbl.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/host/ZelnikHost.h"
#include "app/ui/SjisText.h"

namespace {

// Shared by all pickers while the program runs. It is a position, not a name, so it may lie past
// the end of a shorter table, and its users check for that.
int g_rememberedIndex = 0;

QStringList SymbolNames(TZelnik* zelnik) {
    QStringList names;
    // Without a created control the list is empty; the dialog still opens, and Enter then cancels.
    if (!zelnik || !zelnik->IsCreated()) return names;
    const int32_t count = zelnik->GetWaypointSymbolCount();
    for (int32_t i = 0; i < count; ++i)
        names << QString::fromStdU16String(zelnik->GetWaypointSymbolName(i));
    return names;
}

// The picker over `names`; its result with the picked name.
std::optional<QString> RunPicker(QWidget* owner, const QStringList& names, int startIndex) {
    TfrmSelSmbl picker(owner);
    picker.lbSmblList->addItems(names);
    picker.SetStartIndex(startIndex);
    if (picker.exec() != TfrmSelSmbl::kResultOK) return std::nullopt;
    return picker.SelectedSymbolName();
}

}  // namespace

void SymbolListBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter and Esc are reported as characters and not handed to the base class, so the dialog
        // alone decides how to end.
        emit KeyPressed(QChar(13));
        return;
    }
    if (key == Qt::Key_Escape) {
        emit KeyPressed(QChar(27));
        return;
    }
    // The row is compared around the base call, so a key that moves nothing, such as Up on the
    // first name, does not end the dialog.
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before && currentRow() >= 0) emit MovedByKey();
}

TfrmSelSmbl::TfrmSelSmbl(QWidget* owner) : QDialog(owner) {
    setObjectName("frmSelSmbl");
    setWindowTitle("Select Symbol");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(223, 320);
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);
    lbSmblList = new SymbolListBox(this);
    lbSmblList->setObjectName("lbSmblList");
    lbSmblList->setUniformItemSizes(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lbSmblList);
    connect(lbSmblList, &QListWidget::itemClicked, this, &TfrmSelSmbl::lbSmblListClick);
    connect(lbSmblList, &SymbolListBox::MovedByKey, this, &TfrmSelSmbl::lbSmblListClick);
    connect(lbSmblList, &SymbolListBox::KeyPressed, this, &TfrmSelSmbl::lbSmblListKeyPress);
    FormCreate();
}

void TfrmSelSmbl::FormCreate() {
    selected_ = "";
}

int TfrmSelSmbl::RememberedIndex() {
    return g_rememberedIndex;
}

void TfrmSelSmbl::SetRememberedIndex(int index) {
    g_rememberedIndex = index;
}

int TfrmSelSmbl::StartIndex() const {
    // A negative start index means that none was given, and the last pick is used.
    return startIndex_ >= 0 ? startIndex_ : g_rememberedIndex;
}

void TfrmSelSmbl::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The caret is placed on showing, not in the constructor, because names and start index arrive
    // in between.
    FormShow();
}

void TfrmSelSmbl::FormShow() {
    const int index = StartIndex();
    QListWidgetItem* item = lbSmblList->item(index);
    lbSmblList->clearSelection();
    if (!item) return;
    // The caret goes there without selecting, so the first key moves on from that name.
    lbSmblList->selectionModel()->setCurrentIndex(lbSmblList->model()->index(index, 0),
                                                  QItemSelectionModel::NoUpdate);
    lbSmblList->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void TfrmSelSmbl::Pick(int index) {
    // An index without an item changes neither the picked name nor the remembered index.
    if (QListWidgetItem* item = lbSmblList->item(index)) {
        selected_ = item->text();
        g_rememberedIndex = index;
    }
}

void TfrmSelSmbl::lbSmblListClick() {
    // The selection goes first and the caret is the fallback. With neither, the dialog still ends
    // with OK but the name stays empty, which RunSymbolPicker answers with -1.
    const QList<QListWidgetItem*> chosen = lbSmblList->selectedItems();
    if (!chosen.isEmpty())
        Pick(lbSmblList->row(chosen.front()));
    else if (lbSmblList->currentRow() >= 0)
        Pick(lbSmblList->currentRow());
    done(kResultOK);
}

void TfrmSelSmbl::lbSmblListKeyPress(QChar key) {
    if (key.unicode() == 27) {
        done(kResultCancel);
        return;
    }
    if (key.unicode() != 13) return;
    // Enter can rely on the start index because any caret move has already closed the dialog:
    // opened at 5, Enter picks 5.
    const int index = StartIndex();
    // No name at that index (an empty list, or a shorter table than at the last pick): nothing
    // is picked.
    if (!lbSmblList->item(index)) {
        done(kResultCancel);
        return;
    }
    Pick(index);
    done(kResultOK);
}

std::optional<std::string> PickSymbolName(QWidget* owner, TZelnik* zelnik) {
    const std::optional<QString> name = RunPicker(owner, SymbolNames(zelnik), -1);
    if (!name) return std::nullopt;
    return QStringToSjis(*name);
}

int RunSymbolPicker(QWidget* parent, int currentSymbol, TZelnik* zelnik) {
    const QStringList names = SymbolNames(zelnik);
    int start = -1;
    // A non-empty list also proves that the control exists and is created, so the calls below may
    // use it.
    if (currentSymbol >= 0 && !names.isEmpty()) {
        const QString current =
            QString::fromStdU16String(zelnik->toWaypointSymbolName(currentSymbol));
        // This is a position in the list, which need not equal the symbol code, so the code is
        // asked for separately.
        const int found = static_cast<int>(names.indexOf(current));
        // The control names codes it does not know after its default symbol.
        if (found >= 0 && zelnik->toWaypointSymbolNo(current.toStdU16String()) == currentSymbol)
            start = found;
    }
    const std::optional<QString> name = RunPicker(parent, names, start);
    if (!name || name->isEmpty()) return -1;
    // A non-empty name can only come from a filled list, so the control is not null here.
    return zelnik->toWaypointSymbolNo(name->toStdU16String());
}

void TfrmSelSmbl::reject() {
    // The close box ends the same way as Esc in the list.
    done(kResultCancel);
}
