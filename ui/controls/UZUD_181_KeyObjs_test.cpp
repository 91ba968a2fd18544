// The key bindings' whole-section and whole-visual-property texts on the
// project's installer text.
#include <gtest/gtest.h>

#include <string>

#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/vcl/VclTest.h"

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

class KeyObjsTest : public ::testing::Test {
protected:
  void SetUp() override {
    VclTest::InitTests();
    GridTest::RegisterGrids();
    PrjInfoText = Str("[PAGE_A]\r\nTitle=one\r\nText=two\r\n[PAGE_B]\r\nTitle=three\r\n");
  }
  void TearDown() override {
    PrjInfoText = Str();
    GridTest::ResetGridWorld();
  }
  TCellKeyBinding Binding(const Str& Section, const Str& Key) {
    TCellKeyBinding B;
    B.SectionRef = &Section;
    B.KeyRef = &Key;
    return B;
  }
};

} // namespace

// A section read and written whole: its body only, the neighbours kept; a
// section not there yet is added.
TEST_F(KeyObjsTest, SectionTextsWhole) {
  static const Str A("PAGE_A"), B("PAGE_B"), C("PAGE_C"), None;
  const TCellKeyBinding InA = Binding(A, None), InC = Binding(C, None);
  const std::string Body = S(ReadSectionText(nullptr, InA));
  EXPECT_EQ(Body.find("Title=one\r\nText=two"), 0u) << Body;
  EXPECT_EQ(Body.find("PAGE_B"), std::string::npos) << "the body only";
  EXPECT_EQ(S(ReadSectionText(nullptr, InC)), "") << "no such section";
  WriteSectionText(nullptr, InA, Str("Title=new\r\n"));
  EXPECT_EQ(S(ReadInfoTextNeutral(A, Str("Title"))), "new");
  EXPECT_EQ(S(ReadInfoTextNeutral(A, Str("Text"))), "") << "the whole body replaced";
  EXPECT_EQ(S(ReadInfoTextNeutral(B, Str("Title"))), "three") << "the next section kept";
  WriteSectionText(nullptr, InC, Str("Key=x\r\n"));
  EXPECT_EQ(S(ReadInfoTextNeutral(C, Str("Key"))), "x");
  EXPECT_EQ(S(ReadInfoTextNeutral(B, Str("Title"))), "three");
}

// A key's visual property replaced whole; a binding without one is left
// alone.
TEST_F(KeyObjsTest, VisualValueWhole) {
  static const Str A("PAGE_A"), Key("Title");
  const TCellKeyBinding B = Binding(A, Key);
  WriteVisualValue(&B, Str("Tahoma 9"));
  EXPECT_EQ(S(ReadInfoVisualKey(A, Key)), "Tahoma 9");
  const Str Before = PrjInfoText;
  WriteVisualValue(nullptr, Str("x"));
  EXPECT_EQ(S(PrjInfoText), S(Before));
}
