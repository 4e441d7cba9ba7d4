#include "TestSupport.h"

#include "core/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

QString FixturePath(const QString& name)
{
    return QStringLiteral(LUMETRA_FIXTURES_DIR) + QLatin1Char('/') + name;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

ScriptedMsgBox::ScriptedMsgBox(std::vector<int> answers)
    : answers_(std::move(answers))
{
    previous_ = SetMsgBoxHandler([this](QObject*, const QString& caption, int flags,
                                        const QString& text) {
        shown_.push_back({caption, text, flags});
        if (next_ < answers_.size())
            return answers_[next_++];
        // Unscripted: the first button of the set.
        switch (flags & 15) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return int(IDYES);
        case MB_RETRYCANCEL:
            return int(IDRETRY);
        case MB_ABORTRETRYIGNORE:
            return int(IDABORT);
        default:
            return int(IDOK);
        }
    });
}

ScriptedMsgBox::~ScriptedMsgBox()
{
    SetMsgBoxHandler(std::move(previous_));
}

} // namespace testsupport
