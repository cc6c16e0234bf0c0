/*
 * Builds a small form once for each language and checks that one caption table gives its children
 * their texts. ApplyCaptions matches rows to children by object name, so the names are set before
 * the call. The language lasts for one pass of the loop and has to be in force by then.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "app/ui/Captions.h"
#include "tests/support/form/ScopedLanguage.h"

namespace {

// Each row holds an object name, the Japanese text and the English text. The last two rows must do
// no harm: one names a line edit, whose text stays, and the other names no child.
constexpr Caption kRows[] = {
    {"gbBox", "枠", "Box"},     {"lblName", "名前", "Name"}, {"btnOK", "了解", "OK"},
    {"cbKeep", "保持", "Keep"}, {"edtText", "文字", "Text"}, {"noSuchChild", "無し", "None"},
};

TEST(ApplyCaptions, EachKindOfChildTakesTheTextOfTheLanguage) {
    struct Case {
        const char* language;
        const char* box;
        const char* label;
        const char* button;
        const char* check;
    };
    const Case cases[] = {{"ja", "枠", "名前", "了解", "保持"},
                          {"en", "Box", "Name", "OK", "Keep"}};
    for (const Case& c : cases) {
        const ScopedLanguage language(c.language);
        QWidget form;
        auto* box = new QGroupBox(&form);
        box->setObjectName("gbBox");
        auto* label = new QLabel(box);  // a grandchild is found too
        label->setObjectName("lblName");
        auto* button = new QPushButton(&form);
        button->setObjectName("btnOK");
        auto* check = new QCheckBox(&form);
        check->setObjectName("cbKeep");
        auto* edit = new QLineEdit("typed", &form);
        edit->setObjectName("edtText");

        ApplyCaptions(&form, kRows);
        EXPECT_EQ(box->title(), QString::fromUtf8(c.box)) << c.language;
        EXPECT_EQ(label->text(), QString::fromUtf8(c.label)) << c.language;
        EXPECT_EQ(button->text(), QString::fromUtf8(c.button)) << c.language;
        EXPECT_EQ(check->text(), QString::fromUtf8(c.check)) << c.language;
        // An edit's text is the user's, never a caption.
        EXPECT_EQ(edit->text(), "typed") << c.language;
        // TextOf picks the language in the same way without a form.
        EXPECT_EQ(TextOf(kRows[0].text), QString::fromUtf8(c.box)) << c.language;
    }
}

}  // namespace
