// The editor's options start as the settings give them on a first run.
#include "editor/Editor.h"
#include "shell/Composition.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorTest, OptionsStartAtTheirSettingDefaults)
{
    const ComposedEditor ed;
    EXPECT_TRUE(ed.EquivalentStyle);
    EXPECT_TRUE(ed.LrcBlankLine);
    EXPECT_TRUE(ed.LrcMultiTags);
    EXPECT_EQ(ed.UseEnFontName, 1033);
    EXPECT_TRUE(ed.OpenCheckStyle);
    EXPECT_TRUE(ed.OpenCheckAnnex);
    EXPECT_FALSE(ed.SaveCheckStyle);
    EXPECT_FALSE(ed.SaveCheckAnnex);
    EXPECT_FALSE(ed.BatchAnnex);
    EXPECT_EQ(ed.LrcTagsCode,
              QStringLiteral("{\\fad(200,200)\\bord5\\be10\\shad0\\3a&H50&\\an5\\1c&H4080FF&\\2c&HFFB56A&}"));
    EXPECT_EQ(ed.Doc.CRType, 0);
}

} // namespace
