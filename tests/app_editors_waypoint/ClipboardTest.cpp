// Copy and Paste through the real desktop clipboard, and the row text helpers behind them.
#include <QToolButton>

#include "app/editors/GridClipboard.h"
#include "app/ui/ClipboardText.h"
#include "tests/app_editors_waypoint/EditorFixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A line that holds a tab is split at tabs only, so the comma in "Mt. Fuji, summit" stays; a line
// without one is split at commas. An empty cell in the middle is kept, while "A,\n" gives a single
// cell. CR LF ends a line just as LF does, and a blank line gives a row without cells.
TEST(SplitPastedRows, SplitsLinesAndCells) {
    struct Case {
        const char* text;
        Rows rows;
    };
    const Case cases[] = {
        {"", {}},
        {"A\tB\n", {{"A", "B"}}},
        {"A\tB", {{"A", "B"}}},
        {"P1,,139.5\n", {{"P1", "", "139.5"}}},
        {"A,\n", {{"A"}}},
        {"A\tMt. Fuji, summit\t3\n", {{"A", "Mt. Fuji, summit", "3"}}},
        {"A\tB\r\nC\r\n", {{"A", "B"}, {"C"}}},
        {"\n\nX\n", {{}, {}, {"X"}}},
        // 0x95 0x5C and 0x83 0x09 hold separator bytes as their second byte: never split.
        {"\x95\x5C,\x83\x41\n", {{"\x95\x5C", "\x83\x41"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitPastedRows(c.text), c.rows) << c.text;
}

TEST(ClipPasteText, KeepsWholeLinesAndCharactersWithinTheLimit) {
    // Starts as true, so the first call has to clear it for the check to pass.
    bool cut = true;
    EXPECT_EQ(ClipPasteText("ab\ncd\n", 6, cut), "ab\ncd\n");
    EXPECT_FALSE(cut);
    // Five bytes would take in "cd" without its LF, so the second line is dropped whole.
    EXPECT_EQ(ClipPasteText("ab\ncd\n", 5, cut), "ab\n");
    EXPECT_TRUE(cut);
    // One long first line is cut, but never inside a double-byte character.
    EXPECT_EQ(ClipPasteText("a\x82\xA0\x82\xA0", 4, cut), "a\x82\xA0");
    // The limit of four falls between the two bytes of the second double-byte character, hence the
    // three bytes kept above.
    EXPECT_TRUE(cut);
}

class ClipboardTest : public ControlFixture {
  protected:
    void SetUp() override {
        ControlFixture::SetUp();
        options.TextCoordinateFormat = 1;
        editor = std::make_unique<TfrmEditWaypoint>(options, &zelnik);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        // The header and three waypoints make four rows, so an appended row is row 4.
        AddWaypoints(data, {{"A", 1, 2, 3, "one"}, {"B", 4, 5, 6, "two"}, {"C", 7, 8, 9, "three"}});
        editor->LoadWaypoints({}, &data);
    }
    StringGrid& grid() { return *editor->sgEditWaypoint; }

    PlorixFile data;
    std::unique_ptr<TfrmEditWaypoint> editor;
};

TEST_F(ClipboardTest, CopyGivesTabSeparatedRowsWithoutRowNumbers) {
    ClickCell(grid(), 3, 2);
    // The clicks touch only columns 3 and 5, yet rows 2 and 3 are copied whole, in columns 1 to 8.
    ClickCell(grid(), 5, 3, Qt::ShiftModifier);
    Press(editor->tbCopy);
    const QString text = QGuiApplication::clipboard()->text();
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 3);  // two lines, each ended by LF
    EXPECT_EQ(lines[2], "");
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_EQ(lines[0].split('\t').size(), 8);
    // The padding is copied too: the altitude is filled up to six characters.
    EXPECT_EQ(lines[0], "B\t  4.000000\t  5.000000\t6     \ttwo\tWaypoint dot\t3\t0");
    EXPECT_TRUE(lines[1].startsWith("C\t"));
}

TEST_F(ClipboardTest, PasteAppendsRowsOrTakesTheBlankLastRow) {
    // Pasted cells go in as plain text: 139.5 is not brought to the six decimals of a loaded row,
    // and cells the line lacks are blank.
    QGuiApplication::clipboard()->setText("P1,,139.5\n");
    Press(editor->tbPaste);
    ASSERT_EQ(grid().RowCount(), 5);
    EXPECT_EQ(grid().Cells(0, 4), "4");
    EXPECT_EQ(grid().Cells(1, 4), "P1");
    EXPECT_EQ(grid().Cells(2, 4), "");
    EXPECT_EQ(grid().Cells(3, 4), "139.5");
    for (int col = 4; col < 9; ++col) EXPECT_EQ(grid().Cells(col, 4), "") << col;

    // The last row loses its ID: the next paste writes over it, leaving none of its cells.
    grid().SetCells(1, 4, "");
    // Q1 takes row 4, where its "2" replaces the 139.5 of P1, and Q2 is appended as row 5.
    QGuiApplication::clipboard()->setText("Q1\t1\t2\nQ2\n");
    Press(editor->tbPaste);
    ASSERT_EQ(grid().RowCount(), 6);
    EXPECT_EQ(grid().Cells(1, 4), "Q1");
    EXPECT_EQ(grid().Cells(3, 4), "2");
    EXPECT_EQ(grid().Cells(1, 5), "Q2");
    EXPECT_EQ(grid().Cells(2, 5), "");
    EXPECT_EQ(grid().Cells(3, 5), "");
}

// A spreadsheet's rows: TAB-separated, CR LF line ends, Unicode text.
TEST_F(ClipboardTest, PasteFromAnotherProgramDropsCarriageReturns) {
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8("東京\t35.5\t139.5\t10\tタワー\r\nX\t1\t2\r\n"));
    Press(editor->tbPaste);
    ASSERT_EQ(grid().RowCount(), 6);
    EXPECT_EQ(grid().CellText(1, 4), QString::fromUtf8("東京"));
    EXPECT_EQ(grid().CellText(5, 4), QString::fromUtf8("タワー"));
    EXPECT_EQ(grid().Cells(3, 5), "2");
    for (int row = 4; row < 6; ++row)
        for (int col = 1; col < 9; ++col)
            EXPECT_EQ(grid().Cells(col, row).find('\r'), std::string::npos) << col << row;
    // Three loaded and two pasted rows make five waypoints, so index 3 is the first pasted one.
    editor->StoreWaypoints(&data);
    ASSERT_EQ(data.waypointCount, 5);
    EXPECT_EQ(IdOf(data, 3), "\x93\x8C\x8B\x9E");  // Shift-JIS of the pasted name
}

TEST_F(ClipboardTest, EmptyClipboardChangesNothing) {
    // Without its ID the last row is the one a paste would write over, so its surviving latitude
    // shows that nothing was pasted.
    grid().SetCells(1, 3, "");
    QGuiApplication::clipboard()->clear();
    Press(editor->tbPaste);
    QGuiApplication::clipboard()->setText("");
    Press(editor->tbPaste);
    ASSERT_EQ(grid().RowCount(), 4);
    EXPECT_EQ(grid().Cells(2, 3), "  7.000000");
}

// The limit counts the bytes the program holds: 20000 kana are 40000 bytes.
TEST_F(ClipboardTest, PasteTakesAtMostTheLimitInBytesAndSaysSo) {
    RecordingMessageSink sink;
    QString text;
    const QString line = QString("%1\n").arg(QString(99, QChar(0x3042)));  // 199 bytes
    while (text.size() < 20000) text += line;
    // QString::size counts 16-bit units, 100 to a line, so the loop stops at 200 lines, which are
    // 39800 bytes in the grid's encoding.
    QGuiApplication::clipboard()->setText(text);
    Press(editor->tbPaste);
    // Only whole lines are kept, so the integer division gives the number of rows added. The last
    // of them still has its full 99 characters, or 198 bytes.
    const int lines = static_cast<int>(kPasteLimit / 199);
    ASSERT_EQ(grid().RowCount(), 4 + lines);
    EXPECT_EQ(grid().Cells(1, 3 + lines).size(), 198u);
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_EQ(sink.messages()[0].kind, MessageKind::Warning);

    sink.clear();
    QGuiApplication::clipboard()->setText(line);
    Press(editor->tbPaste);
    EXPECT_TRUE(sink.messages().empty());
}

// Copy puts row text on the clipboard that Paste reads back cell for cell, degree signs and
// Japanese names included.
TEST_F(ClipboardTest, CopiedRowsPasteBackUnchanged) {
    options.TextCoordinateFormat = 3;
    PlorixFile named;
    AddWaypoints(named,
                 {{"\x95\x78\x8E\x6D\x8E\x52", 35.360556, 138.7275, 3776, "\x93\xFA\x96\x7B"},
                  {"B", -33.8568, 151.2153, 5, "c,d"}});
    editor->LoadWaypoints({}, &named);
    std::vector<std::string> before;
    for (int col = 1; col < 9; ++col) before.push_back(grid().Cells(col, 1));
    Press(editor->tbSelectAll);
    Press(editor->tbCopy);
    grid().SetCells(1, 2, "");  // pasted over
    Press(editor->tbPaste);
    // The first copied row fills the blanked row 2 and the second is appended as row 3, which
    // makes four rows with the header.
    ASSERT_EQ(grid().RowCount(), 4);
    for (int col = 1; col < 9; ++col)
        EXPECT_EQ(grid().Cells(col, 2), before[static_cast<size_t>(col - 1)]) << col;
    PlorixFile stored;
    // Stored without pressing Apply, which would refuse the ID that rows 1 and 2 now share.
    editor->StoreWaypoints(&stored);
    double lat = 0, lon = 0, alt = 0;
    stored.GetWaypointPosition(1, &lat, &lon, &alt);
    // This format shows hundredths of a second of arc, so rounding costs at most 0.005 seconds;
    // 0.006 / 3600 degrees leaves a little room.
    EXPECT_NEAR(lat, 35.360556, 0.006 / 3600);
    EXPECT_NEAR(lon, 138.7275, 0.006 / 3600);
    char comment[64];
    // The comma survives because the copied line holds tabs and is therefore split at those alone.
    EXPECT_STREQ(stored.GetWaypointComment(2, comment, sizeof comment), "c,d");
    EXPECT_EQ(stored.GetWaypointDspl(2), 3);
}

}  // namespace
