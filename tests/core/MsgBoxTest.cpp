// Batch answers and log lines of MsgBox, and the placement rule.
#include "core/MsgBox.h"

#include <gtest/gtest.h>

namespace {

struct BatchCase {
    int flags;
    int silent;
    int expected;
    QStringList log;
};

void PrintTo(const BatchCase& c, std::ostream* os)
{
    *os << "flags=" << c.flags << " silent=" << c.silent;
}

class MsgBoxBatch : public ::testing::TestWithParam<BatchCase> {};

TEST_P(MsgBoxBatch, AnswersAndLogs)
{
    const BatchCase& c = GetParam();
    QStringList log;
    SetMsgBoxList(&log);
    BatchMode = true;
    const int answer = MsgBox(nullptr, QStringLiteral("提示"), c.flags, QStringLiteral("文本"), c.silent);
    BatchMode = false;
    SetMsgBoxList(nullptr);
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(log, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MsgBoxBatch,
    ::testing::Values(
        BatchCase{MB_OK | MB_ICONINFORMATION, IDYES, IDOK, {QStringLiteral("信息：文本")}},
        BatchCase{MB_YESNOCANCEL, IDYES, IDYES, {QStringLiteral("信息：文本"), QStringLiteral("执行：是")}},
        BatchCase{MB_YESNOCANCEL, IDCANCEL, IDCANCEL, {QStringLiteral("信息：文本"), QStringLiteral("执行：取消")}},
        BatchCase{MB_OKCANCEL, IDYES, IDOK, {QStringLiteral("信息：文本"), QStringLiteral("执行：确定")}},
        BatchCase{MB_YESNO, 3, 3, {QStringLiteral("信息：文本"), QStringLiteral("执行：")}}));

TEST(MsgBoxPlacement, CentresAndClamps)
{
    const QRect work(0, 0, 1000, 800);
    // Centred over the owner, halves truncated.
    EXPECT_EQ(CenterWindowPos(QRect(0, 0, 101, 51), QRect(100, 100, 400, 300), work), QPoint(249, 224));
    // Pushed back inside the left/top edge.
    EXPECT_EQ(CenterWindowPos(QRect(0, 0, 300, 300), QRect(-50, -50, 100, 100), work), QPoint(0, 0));
    // Larger than the work area: the right/bottom clamp wins.
    EXPECT_EQ(CenterWindowPos(QRect(0, 0, 1200, 900), QRect(100, 100, 400, 300), work), QPoint(-200, -100));
    // No owner: centred on the work area.
    EXPECT_EQ(CenterWindowPos(QRect(0, 0, 200, 100), QRect(), work), QPoint(400, 350));
}

} // namespace
