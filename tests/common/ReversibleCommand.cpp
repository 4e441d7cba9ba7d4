/*
 * Runs a command, one undo and one redo on an editor's document and compares snapshots of the
 * document taken in between. CaptureState reads each snapshot into a DocumentState, whose
 * defaulted == compares it field by field. When two snapshots differ, Describe turns them into
 * text through PrintTo for the failure message.
 */
#include "common/ReversibleCommand.h"

#include "core/Document.h"
#include "editor/Editor.h"
#include "editor/UndoCommands.h"

#include <gtest/gtest.h>

#include <sstream>

namespace testsupport {

void PrintTo(const DocumentState& S, std::ostream* os)
{
    // A list of "a" and "b" prints as [a | b] after its name, an empty list as [].
    auto list = [&](const char* name, const QStringList& l) {
        *os << "\n  " << name << ": [" << l.join(QStringLiteral(" | ")).toStdString() << "]";
    };
    list("Items", S.Items);
    list("TimeList", S.TimeList);
    list("ScriptDialogList", S.ScriptDialogList);
    list("ScriptHeadList", S.ScriptHeadList);
    list("LrcIDtagsList", S.LrcIDtagsList);
    list("AnnexList", S.AnnexList);
    list("FontsList", S.FontsList);
    list("GraphicsList", S.GraphicsList);
    list("OtherEventsList", S.OtherEventsList);
    *os << "\n  OtherEventsPlaces: [";
    for (int place : S.OtherEventsPlaces)
        *os << place << ' ';
    *os << "]";
    const TFileProperties& fp = S.SubTitleFileProperties;
    *os << "\n  SubTitleFileProperties: {" << int(fp.Subtitles) << ", " << int(fp.Encoding) << ", " << fp.CodePage
        << ", " << fp.SubTitleLines << ", " << fp.SubtitleName.toStdString() << ", "
        << fp.EncodingName.toStdString() << ", " << fp.ExtName.toStdString() << "}";
}

namespace {

std::string Describe(const DocumentState& S)
{
    std::ostringstream os;
    PrintTo(S, &os);
    return os.str();
}

} // namespace

DocumentState CaptureState(const Document& Doc)
{
    // The values go by position, in the order DocumentState declares its members; most are
    // QStringList, so two swapped entries would still compile and mislabel the states.
    return {Doc.Items(),         Doc.TimeList(),      Doc.ScriptDialogList(),
            Doc.ScriptHeadList(), Doc.LrcIDtagsList(), Doc.AnnexList(),
            Doc.FontsList(),      Doc.GraphicsList(),  Doc.OtherEventsList(), Doc.OtherEventsPlaces(),
            Doc.SubTitleFileProperties};
}

DocumentState ExpectReversible(Editor& Ed, const std::function<void()>& Command)
{
    const DocumentState before = CaptureState(Ed.Doc);
    Command();
    const DocumentState after = CaptureState(Ed.Doc);
    // Without this, a command that did nothing could pass the two checks below unnoticed.
    EXPECT_FALSE(after == before) << "the command changed nothing" << Describe(before);

    Action_UndoExecute(Ed);
    const DocumentState undone = CaptureState(Ed.Doc);
    EXPECT_TRUE(undone == before) << "undo did not restore the state before\nexpected:"
                                  << Describe(before) << "\nactual:" << Describe(undone);

    // A failed expectation does not end the run, so redo is tried even after undo gave a wrong
    // state.
    Action_RedoExecute(Ed);
    const DocumentState redone = CaptureState(Ed.Doc);
    EXPECT_TRUE(redone == after) << "redo did not restore the state after\nexpected:"
                                 << Describe(after) << "\nactual:" << Describe(redone);
    return after;
}

} // namespace testsupport
