// A private desktop for association tests: the XDG variables point at a
// temporary folder for the life of the object and are restored after.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <iterator>

namespace testsupport {

class PrivateDesktop {
public:
    PrivateDesktop()
    {
        for (const char* name : kNames) {
            saved_.append(qgetenv(name));
            had_.append(qEnvironmentVariableIsSet(name));
        }
        qputenv("XDG_DATA_HOME", QFile::encodeName(Path("data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path("config")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(Path("system")));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Path("etc")));
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
    ~PrivateDesktop()
    {
        for (int i = 0; i < int(std::size(kNames)); ++i) {
            if (had_.at(i))
                qputenv(kNames[i], saved_.at(i));
            else
                qunsetenv(kNames[i]);
        }
    }
    QString Path(const char* Relative) const { return dir_.path() + u'/' + QLatin1String(Relative); }

private:
    static constexpr const char* kNames[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS",
                                             "XDG_CURRENT_DESKTOP"};
    QTemporaryDir dir_;
    QList<QByteArray> saved_;
    QList<bool> had_;
};

} // namespace testsupport
