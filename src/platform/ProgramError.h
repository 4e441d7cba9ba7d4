// The root of the program's own failures. Each kind (reading, detection,
// conversion, settings, regular expressions) derives from it, so a command's
// entry point can catch them all in one place and report the message.
#pragma once

#include <QString>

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
