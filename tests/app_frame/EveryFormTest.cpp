// Every window of the program as a screen reader, an automation tool and a reader of the other
// language meet it: tool buttons named by their hints, every field found by its label, and
// captions in the program's language only.
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

#include "FrameFixture.h"
#include "app/altitude/AltView.h"
#include "app/dialogs/AboutBox.h"
#include "app/dialogs/CalMap.h"
#include "app/dialogs/InpWaypoint.h"
#include "app/dialogs/InpWaypointUTM.h"
#include "app/dialogs/Message.h"
#include "app/dialogs/Preference.h"
#include "app/dialogs/SelWaypoint.h"
#include "app/editors/EditRoute.h"
#include "app/editors/EditTrack.h"
#include "app/editors/EditWaypoint.h"
#include "app/editors/SelRoute.h"
#include "app/editors/SelSmbl.h"
#include "app/resources/Pictures.h"
#include "app/transfer/ModelID.h"
#include "app/transfer/SelPID.h"
#include "app/transfer/TransferControl.h"
#include "app/transfer/TransferStatus.h"
#include "app/ui/ErrorMessage.h"
#include "tests/support/form/FormWalk.h"
#include "tests/support/form/LookAlike.h"
#include "tests/support/form/ScopedLanguage.h"

using namespace frametest;

namespace {

// The frame with its first map window, the forms made with it, and one of each form the
// program makes for one use, all built in the language chosen before.
class EveryForm : public FrameTest {
  protected:
    // Fills forms twice over: first with the frame and the forms it already holds, then with those
    // made here. The ASSERT leaves only this method, so without a map window the caller goes on
    // with an empty list, and the recorded failure is what fails the test.
    void Build() {
        MakeFrame();
        TMDIChild* window = frame->ActiveMapWindow();
        ASSERT_NE(window, nullptr);
        const MapWindowForms& made = frame->Forms();
        forms = {frame.get(),       frame->AboutBox,      frame->frmModelID,
                 frame->frmMessage, made.editWaypoint,    made.editWaypointUTM,
                 made.editRoute,    made.editTrack,       made.altView,
                 made.calMap,       made.transferControl, made.transferStatus};
        // Made for one use; they go before the frame and its settings.
        oneUse.emplace_back(new TfrmPreference(frame->Settings(), frame.get()));
        oneUse.emplace_back(new TfrmInpWaypoint(window));
        oneUse.emplace_back(new TfrmInpWaypointUTM(window));
        oneUse.emplace_back(new TfrmSelPID(frame.get()));
        oneUse.emplace_back(new TfrmSelRoute(frame.get()));
        oneUse.emplace_back(new TfrmSelWaypoint(frame.get()));
        oneUse.emplace_back(new TfrmSelSmbl(frame.get()));
        // forms only borrows. The widgets are on the heap, so these pointers stay good when oneUse
        // grows, but not after Drop.
        for (const auto& form : oneUse) forms.push_back(form.get());
    }
    // Empties the borrowed list first, then destroys the one-use forms while the frame, window and
    // settings they were built with still exist. A second call finds everything empty and does
    // nothing, so a test may call it itself before TearDown does.
    void Drop() {
        forms.clear();
        oneUse.clear();
        frame.reset();
    }
    // Drop has to come before the base class, whose TearDown resets the frame at once and would
    // leave the one-use forms behind it.
    void TearDown() override {
        Drop();
        FrameTest::TearDown();
    }
    // Looks a form up by its object name. An unknown name records a failure and gives null, so
    // callers assert on the result before using it.
    QWidget* Form(const char* name) const {
        for (QWidget* form : forms)
            if (form->objectName() == name) return form;
        ADD_FAILURE() << "no form " << name;
        return nullptr;
    }
    std::vector<QWidget*> forms;
    std::vector<std::unique_ptr<QWidget>> oneUse;
};

// Reports all faults of a form in one failure and lets the test go on to the next form. The last
// argument is only a tag for the message: the picture test passes a tool bar's name there.
void ExpectNone(const QStringList& faults, const QWidget* form, const char* language) {
    EXPECT_TRUE(faults.isEmpty()) << language << " " << form->objectName().toStdString() << ":\n"
                                  << faults.join('\n').toStdString();
}

TEST_F(EveryForm, ToolButtonsAreNamedByTheirHintsInTheCaptionLanguage) {
    for (const char* language : {"ja", "en"}) {
        // The language must be chosen before Build, since the forms are checked as they were
        // built; each round therefore makes a new set.
        ScopedLanguage chosen(language);
        Build();
        for (QWidget* form : forms) ExpectNone(ToolButtonNameFaults(form), form, language);
        // The frame's hint "short|long": the short part names the button.
        auto* newButton = frame->ToolBar2->widgetForAction(frame->tbFileNew);
        // widgetForAction gives null when the action is not on that bar.
        ASSERT_NE(newButton, nullptr);
        EXPECT_EQ(newButton->accessibleName(),
                  QString::fromUtf8(*language == 'j' ? "新規" : "New"));
        // Without this the next Build would replace the frame while the first round's one-use
        // forms were still in oneUse. It also runs before the chosen language goes out of scope.
        Drop();
    }
}

// No two tool buttons of a bar show one picture.
TEST_F(EveryForm, EveryToolButtonHasAPictureOfItsOwn) {
    Build();
    // findChildren goes down the whole tree, so a form can also reach bars that sit in another
    // window below it. The window() test leaves those to the form they belong to, and their
    // messages then name the right form.
    for (QWidget* form : forms)
        for (const QToolBar* bar : form->findChildren<QToolBar*>())
            if (bar->window() == form)
                ExpectNone(LookAlikeButtons(bar), form, bar->objectName().toLatin1().constData());
}

// The editors' commands show the pictures drawn for them ("Delete Track" and "Delete Leg" were
// two bins alike, "Merge Leg" an arrow up, Insert and Append Waypoint two arrows).
TEST_F(EveryForm, EditorCommandsShowThePicturesDrawnForThem) {
    Build();
    // The first two are object names, the third is the name given to ToolPicture.
    struct Shown {
        const char* form;
        const char* button;
        const char* picture;
    };
    // The names must match the forms' object names letter for letter, "tbCopyClipblard" included.
    // ROW_APPEND and ROW_DELETE occur in two forms, which is no clash: pictures have to differ
    // only within one bar.
    const Shown cases[] = {
        {"frmEditTrack", "tbUpdate", "EDIT_APPLY"},
        {"frmEditTrack", "tbDiscard", "EDIT_DISCARD"},
        {"frmEditTrack", "tbDeleteTrack", "TRACK_DELETE"},
        {"frmEditTrack", "tbDeleteTrackSegment", "LEG_DELETE"},
        {"frmEditTrack", "tbMerge", "LEG_MERGE"},
        {"frmEditTrack", "tbCopyClipblard", "EDIT_COPY"},
        {"frmEditRoute", "tbInsWaypoint", "ROW_INSERT"},
        {"frmEditRoute", "tbAddWaypoint", "ROW_APPEND"},
        {"frmEditRoute", "tbDelWaypoint", "ROW_DELETE"},
        {"frmEditRoute", "tbAddRoute", "ROUTE_ADD"},
        {"frmEditRoute", "tbDelRoute", "ROUTE_DELETE"},
        {"frmEditWaypoint", "tbAdd", "ROW_APPEND"},
        {"frmEditWaypoint", "tbDelete", "ROW_DELETE"},
        {"frmEditWaypoint", "tbSelectAll", "EDIT_SELECT_ALL"},
        {"frmEditWaypoint", "tbPaste", "EDIT_PASTE"},
    };
    // QIcon has no comparison of its own, so both icons are drawn at 16 by 16 and compared as
    // images.
    auto picture = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    for (const Shown& c : cases) {
        QWidget* form = Form(c.form);
        ASSERT_NE(form, nullptr);
        const auto* button = form->findChild<QToolButton*>(c.button);
        // A wrong name or a widget of another type gives null here; the message names the button,
        // because the row is not visible otherwise.
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(picture(button->icon()), picture(ToolPicture(c.picture)))
            << c.form << " " << c.button;
    }
}

// Checks twice: first the general rule over every form, then a table that pins which label leads
// to which field.
TEST_F(EveryForm, EveryFieldIsFoundByItsLabel) {
    ScopedLanguage english("en");
    Build();
    for (QWidget* form : forms) ExpectNone(UnlabelledFields(form), form, "en");

    struct Labelled {
        const char* form;
        const char* label;
        const char* field;
    };
    // The labels are the English captions, hence the language chosen above. On the UTM form
    // Easting leads to edtLatitude and Northing to edtLongitude, so go by the pair and not by the
    // field's name. The colour labels count from 1 and the panels from 0: "3" leads to
    // pnlSelColor2.
    const Labelled cases[] = {
        {"frmInpWaypoint", "Waypoint ID", "edtWaypointID"},
        {"frmInpWaypoint", "Comment", "edtComment"},
        {"frmInpWaypoint", "Latitude", "edtLatitude"},
        {"frmInpWaypoint", "Longitude", "edtLongitude"},
        {"frmInpWaypoint", "Altitude", "edtAltitude"},
        {"frmInpWaypoint", "Icon", "edtSymbol"},
        {"frmInpWaypoint", "Dspl", "edtDspl"},
        {"frmInpWaypointUTM", "Waypoint ID", "edtWaypointID"},
        {"frmInpWaypointUTM", "Comment", "edtComment"},
        {"frmInpWaypointUTM", "Zone", "edtZone1"},
        {"frmInpWaypointUTM", "Easting", "edtLatitude"},
        {"frmInpWaypointUTM", "Northing", "edtLongitude"},
        {"frmInpWaypointUTM", "Altitude", "edtAltitude"},
        {"frmInpWaypointUTM", "Icon", "edtSymbol"},
        {"frmInpWaypointUTM", "Dspl", "edtDspl"},
        {"frmTransferControl", "Map Datum", "cbMapDatum"},
        {"frmTransferControl", "COM port", "cbCommPort"},
        {"frmTransferControl", "Time Zone Offset [hr]", "edtTimeZoneOffset"},
        {"frmPreference", "Track", "udTrackPenWidth"},
        {"frmPreference", "Route", "udRoutePenWidth"},
        {"frmPreference", "port", "cbCommPort"},
        {"frmPreference", "max speed", "cbMaxBaudrate"},
        {"frmPreference", "1", "pnlSelColor0"},
        {"frmPreference", "2", "pnlSelColor1"},
        {"frmPreference", "3", "pnlSelColor2"},
        {"frmPreference", "4", "pnlSelColor3"},
        {"frmPreference", "5", "pnlSelColor4"},
        {"frmPreference", "6", "pnlSelColor5"},
        {"frmPreference", "7", "pnlSelColor6"},
        {"frmPreference", "8", "pnlSelColor7"},
        {"frmCalMap", "Lon1", "edtP1Lon"},
        {"frmCalMap", "Lat1", "edtP1Lat"},
        {"frmCalMap", "Lon2", "edtP2Lon"},
        {"frmCalMap", "Lat2", "edtP2Lat"},
        {"frmSelRoute", "Select Route", "cbSelRoute"},
        {"frmModelID", "Model ID", "stModelID"},
        {"frmModelID", "Version", "stVersion"},
        {"frmModelID", "Description", "stDescription"},
        {"AboutBox", "Zelnik Version", "stZelnikVer"},
    };
    for (const Labelled& c : cases) {
        QWidget* form = Form(c.form);
        ASSERT_NE(form, nullptr);
        const QWidget* field = FieldByLabel(form, QString::fromUtf8(c.label));
        EXPECT_EQ(field ? field->objectName().toStdString() : "<none>", c.field)
            << c.form << " \"" << c.label << "\"";
    }
}

TEST_F(EveryForm, TheEnglishProgramShowsNoJapanese) {
    ScopedLanguage english("en");
    Build();
    for (QWidget* form : forms)
        for (const ShownText& shown : ShownTexts(form))
            EXPECT_FALSE(HasJapanese(shown.text))
                << form->objectName().toStdString() << " " << shown.where.toStdString() << ": "
                << shown.text.toStdString();
    // The error texts are asked for by code instead of being looked for on a form. The loop takes
    // every integer from the first constant to the last, both included, so a code added outside
    // these bounds is not checked.
    for (int code = ERR_CANT_OPEN_PORT; code <= ERR_CANT_EXPORT; ++code)
        EXPECT_FALSE(HasJapanese(ErrorMessageText(code))) << code;
}

// The texts that stay English on a Japanese system: titles, buttons, headers and names the
// program shows alike in every language.
const char* const kEnglishInEveryLanguage[] = {
    // Window titles.
    "Plorix2", "NONAME1", "About Plorix2", "GPS Model Description", "Message", "Edit Waypoint",
    "Edit Waypoint UTM", "Edit Route", "Edit Track", "Altitude", "Cal Map", "Data Transfer Control",
    "Transfer Status", "Preference", "Input Waypoint", "Input Waypoint UTM", "Select Product ID",
    "Select Route", "Select Waypoint", "Select Symbol",
    // Buttons, boxes and labels.
    "OK", "Cancel", "Model ID", "Version", "Description", "Zelnik Version", "P1", "P2", "X", "Y",
    "Degree", "DM", "DMS", "UTM", "Easting", "Northing", "[m]", "9600",
    "This GPS receiver is not supported.", "Please Select.", "GPS38", "GPS12", "GPS3", "eTrex",
    "GPS76", "GPSmap60Cx", "1", "2", "3", "4", "5", "6", "7", "8", "0",
    // The editors' headers.
    "ID", "Zone", "Z", "Latitude", "Longitude", "Altitude", "Comment", "Symbol", "Display Option",
    "Distance", "Sum[km]",
    // Menu items.
    "Zoom &In", "Zoom &Out", "Zoom In", "Zoom Out"};

// A number, a map window's name or a measure is data, in no language.
bool IsValue(const ShownText& shown) {
    // Static, so the pattern is built once and not for every text. A text without a Latin letter
    // counts as a value, so "0.00" and an empty text both pass.
    static const QRegularExpression letter("[A-Za-z]");
    return !shown.text.contains(letter) || shown.text.contains("NONAME") ||
           shown.where.startsWith("sbPanel");
}

TEST_F(EveryForm, TheJapaneseProgramShowsEnglishOnlyWhereEveryLanguageDoes) {
    ScopedLanguage japanese("ja");
    Build();
    // Lookups need the whole text to match exactly, which is why "Zoom &In" and "Zoom In" are
    // separate entries in the list.
    const QSet<QString> kept = [] {
        QSet<QString> texts;
        for (const char* text : kEnglishInEveryLanguage) texts.insert(QString::fromUtf8(text));
        return texts;
    }();
    for (QWidget* form : forms)
        for (const ShownText& shown : ShownTexts(form, false)) {
            // "Zoom In", a tab and a key name become "Zoom In", which the list holds; a text
            // without a tab stays whole. IsValue below still gets the uncut text.
            const QString text = shown.text.section('\t', 0, 0);  // without a shortcut
            if (HasJapanese(text) || kept.contains(text) || IsValue(shown)) continue;
            // Does not stop the loops, so one run lists every English text left over.
            ADD_FAILURE() << form->objectName().toStdString() << " " << shown.where.toStdString()
                          << ": " << text.toStdString();
        }
}

}  // namespace
