// Small helpers shared by the test programs.
#pragma once

#include "core/FileProperties.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>
#include <vector>

// Readable test failures: texts print as text, not as lists of characters.
inline void PrintTo(const QString& S, std::ostream* os)
{
    *os << '"' << S.toStdString() << '"';
}
// File kinds and encodings print as their stored numbers.
inline void PrintTo(SubtitleKind K, std::ostream* os)
{
    *os << int(K);
}
inline void PrintTo(TextEncoding E, std::ostream* os)
{
    *os << int(E);
}

namespace testsupport {

// How long a test waits for an event that a machine busy with other work may
// hold up (a process starting or answering, a film opening, a frame reaching
// the screen). A passing test never waits it out, so it is long.
inline constexpr int kPatientWaitMs = 60000;

// Folder with the committed fixture files.
QString FixturePath(const QString& name);

// Writes bytes to a file (creating folders); returns false on failure.
bool WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);

// What a user may pick that no reader of a picked file reads, made in
// Folder: a named pipe nobody writes into, a socket, an endless device and
// a regular file of TooLarge bytes (sparse: it takes no room). A name is
// empty where it could not be made.
struct PickedFile {
    const char* what;
    QString name;
};
std::vector<PickedFile> FilesNotToRead(const QString& Folder, qint64 TooLarge);

// Installs a MsgBox handler that answers from a script and records every box.
// Restores the previous handler on destruction.
class ScriptedMsgBox {
public:
    struct Shown {
        QString caption;
        QString text;
        int flags = 0;
    };
    explicit ScriptedMsgBox(std::vector<int> answers = {});
    ~ScriptedMsgBox();
    ScriptedMsgBox(const ScriptedMsgBox&) = delete;
    ScriptedMsgBox& operator=(const ScriptedMsgBox&) = delete;

    void push(int answer) { answers_.push_back(answer); }
    const std::vector<Shown>& shown() const { return shown_; }

private:
    std::vector<int> answers_;
    std::size_t next_ = 0;
    std::vector<Shown> shown_;
    std::function<int(QObject*, const QString&, int, const QString&)> previous_;
};

} // namespace testsupport
