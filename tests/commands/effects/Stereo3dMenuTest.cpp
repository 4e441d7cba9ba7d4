// The 3D sub-menu as it opens follows whether the document is a 3D one.
#include "commands/effects/Stereo3dMenu.h"
#include "shell/Composition.h"

#include "common/TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the sub-menu's click handler on one document whose two entries are replaced between rounds,
// then reads the caption and enabled state from the action table. The same text at x 96 and 288
// counts as 3D, while two different texts at one place do not.
TEST(Stereo3dMenuTest, CaptionAndRevertFollowThe3dState)
{
    QTemporaryDir tmp;
    ComposedEditor ed(tmp.path());
    ed.Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Srt;
    const QString t = QStringLiteral("00:00:01,000 --> 00:00:02,000");
    const QString d = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");
    const QStringList flat = {"{\\fscx50\\pos(96,250)}Hi", "{\\fscx50\\pos(96,250)}Ho"};
    // The cases go flat, pair, flat, so the last round proves that the state also switches back.
    const QStringList pair = {"{\\fscx50\\pos(96,250)}Hi", "{\\fscx50\\pos(288,250)}Hi"};
    const struct {
        QStringList texts;
        const char* caption;
        bool revert;
    } cases[] = {{flat, "生成3D字幕...", false}, {pair, "编辑3D字幕...", true}, {flat, "生成3D字幕...", false}};
    QSignalSpy changed(&ed.Actions, &ActionTable::ActionChanged);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(ed.Doc.SetEntries(c.texts, {t, t}, {d, d}));
        // Cleared after the entries are set, so the signals counted come from the click alone.
        changed.clear();
        M3DSubClick(ed);
        EXPECT_EQ(ed.Actions.CaptionOf(ActionId::Action_3DSub), QString::fromUtf8(c.caption));
        EXPECT_EQ(ed.Actions.Find(ActionId::Action_2DSub)->Enabled, c.revert);
        // The window hears of each change.
        EXPECT_FALSE(changed.isEmpty());
    }
}

} // namespace
