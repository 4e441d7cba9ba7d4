// The root of the program's own failures. Each kind (reading, detection,
// conversion, settings, regular expressions) derives from it, so a command's
// entry point can catch them all in one place and report the message.
#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

class ProgramError : public std::runtime_error {
public:
    explicit ProgramError(const QString& Message)
        : std::runtime_error(Message.toStdString())
        , message_(Message)
    {
    }
    // The message for the user, as it was given.
    QString Message() const { return message_; }

private:
    QString message_;
};

// The message of a failure caught as Failure: a ProgramError's own message,
// another exception's text, or "未知错误". For the one place a command
// starts, inside its catch (...).
inline QString FailureMessage(std::exception_ptr Failure)
{
    try {
        std::rethrow_exception(Failure);
    } catch (const ProgramError& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}
