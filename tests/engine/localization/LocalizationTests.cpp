/*
 * Checks translated text at three levels: a term table parsed from CSV, the service that picks a
 * language and falls back, and a component that writes the result into the Text on its object. The
 * service tests take the service from a fresh TestWorld, and the label tests then read the Text
 * back without running a frame. The parser tests use a bare table and also count the problems it
 * reports.
 */
#include <gtest/gtest.h>

#include "engine/localization/Localization.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/Graphic.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

Text* label(World& w, const char* name = "Label") {
    GameObject* o = w.createObject(name);
    return o->addComponent<Text>();
}

// OnlyEnglish leaves the other languages empty to exercise the fallback; Quoted holds a comma,
// doubled quotes and a line break inside its cells.
const char* kTable =
    "Key,한국어,영어,일본어,터키어,대만어\n"
    "Wave,웨이브 {TAG}/{TAG1},Wave {TAG}/{TAG1},ウェーブ {TAG}/{TAG1},Dalga {TAG}/{TAG1},波次 {TAG}/{TAG1}\n"
    "OnlyEnglish,,Only English,,,\n"
    "Quoted,\"하나, 둘\",\"One, \"\"two\"\"\nthree\",,,\n";

}  // namespace

TEST(Localization, TheGameTableShowsATermWithItsParameterInTheChosenLanguage) {
    TestWorld w;
    auto& loc = w->service<Localization>();
    Text* text = label(*w);
    auto& l = LocalizedText::ensure(*text->gameObject());
    // No table is loaded first, so Item must come from what the service already holds.
    ASSERT_TRUE(loc.setLanguage("한국어"));
    l.setTerm("Item");
    l.setParameter("TAG", "<color=#00FF00>2</color>");
    EXPECT_EQ(text->text(), "아이템 <color=#00FF00>2</color>");  // read back in the same call
    loc.setLanguage("일본어");
    EXPECT_EQ(text->text(), "アイテム <color=#00FF00>2</color>");
    for (const char* lang : {"한국어", "영어", "일본어", "터키어", "대만어"}) EXPECT_TRUE(loc.table().hasLanguage(lang));
}

TEST(Localization, FallsBackToEnglishThenToTheKey) {
    TestWorld w;
    auto& loc = w->service<Localization>();
    loc.loadTableText(kTable);
    loc.setLanguage("일본어");
    EXPECT_EQ(loc.translate("OnlyEnglish"), "Only English");  // empty cell
    // A refused language still changes the current one: Wave would read ウェーブ below if Japanese had
    // stayed.
    EXPECT_FALSE(loc.setLanguage("Klingon"));                   // no such column: English
    EXPECT_EQ(loc.translate("Wave"), "Wave {TAG}/{TAG1}");
    EXPECT_EQ(loc.translate("NoSuchTerm"), "NoSuchTerm");

    Text* text = label(*w);
    auto& l = LocalizedText::ensure(*text->gameObject());
    l.setTerm("스테이지타이틀3");
    EXPECT_EQ(text->text(), "스테이지타이틀3");
}

TEST(Localization, ParametersAreReplacedOnceAndUnknownPlaceholdersStay) {
    // The value put in for TAG is itself {TAG1}; it must stay literal, while the template's own
    // {TAG1} becomes 3.
    EXPECT_EQ(formatTerm("Wave {TAG}/{TAG1} {X}", {{"TAG", "{TAG1}"}, {"TAG1", "3"}}), "Wave {TAG1}/3 {X}");
    EXPECT_EQ(formatTerm("{TAG", {{"TAG", "1"}}), "{TAG");

    TestWorld w;
    auto& loc = w->service<Localization>();
    loc.loadTableText(kTable);
    loc.setLanguage("대만어");
    Text* text = label(*w);
    auto& l = LocalizedText::ensure(*text->gameObject());
    // Parameters may come before the term.
    l.setParameters({{"TAG", "2"}, {"TAG1", "10"}});
    l.setTerm("Wave");
    EXPECT_EQ(text->text(), "波次 2/10");
    // Inactive labels follow a language change too; they show it when they open.
    text->gameObject()->setActive(false);
    loc.setLanguage("터키어");
    EXPECT_EQ(text->text(), "Dalga 2/10");
}

TEST(Localization, QuotedCellsAndMalformedRowsKeepWhatCanBeRead) {
    TermTable t;
    // The blank line and the row without a key add neither a term nor a problem, which leaves four
    // terms.
    auto problems = t.parse(std::string(kTable) + "OnlyEnglish,dup,dup,,,\nToo,1,2,3,4,5,6\n\n,orphan\n");
    EXPECT_EQ(t.find("Quoted", "한국어"), "하나, 둘");
    EXPECT_EQ(t.find("Quoted", "영어"), "One, \"two\"\nthree");
    EXPECT_EQ(t.find("OnlyEnglish", "영어"), "Only English");  // first row of a duplicate wins
    EXPECT_EQ(t.find("Too", "대만어"), "5");
    EXPECT_EQ(t.size(), 4u);
    EXPECT_EQ(problems.size(), 2u);  // the duplicate and the extra cell

    problems = t.parse("\xEF\xBB\xBFKey,영어\r\nA,\"never closed\r\nB,b\r\n");
    EXPECT_EQ(t.languages(), std::vector<std::string>{"영어"});
    EXPECT_EQ(t.find("A", "영어"), "never closed\r\nB,b\r\n");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("line 2"), std::string::npos);
}

TEST(Localization, AFeatureTableAddsItsTermsByLanguageNameAndKeepsEarlierRows) {
    TermTable t;
    t.parse("Key,한국어,영어\nA,가,a\n");
    // columns in another order, one language the main table lacks, and a term that is already there
    auto problems = t.add("Key,영어,일본어,한국어\nB,b,び,나\nA,other,,다\n");
    EXPECT_EQ(t.find("B", "한국어"), "나");
    EXPECT_EQ(t.find("B", "영어"), "b");
    // Unlike translate, find does not fall back to the English cell.
    EXPECT_EQ(t.find("B", "일본어"), std::nullopt);
    EXPECT_EQ(t.find("A", "영어"), "a");
    ASSERT_EQ(problems.size(), 1u);
}
